// Fuzz target of the authored catalogues the game reads from its assets: the first byte chooses the kind
// (daily rewards, packs, reminders, themes, wheel, a tile set), the rest is the text, read with
// eng::readJson as the game reads each (its JsonError is the reader's refusal, which the game logs). A
// catalogue read holds finite numbers only and is whole: written as the game writes records and read again,
// it gives the same text and replaces nothing.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/PathMap.h"
#include "board/ThemePreviewAsset.h"
#include "board/TileSet.h"
#include "platform/core/Log.h"
#include "progression/LuckyWheel.h"
#include "progression/RewardGame.h"
#include "services/LocalPushManager.h"

namespace {

void check(bool ok, const char* what, const std::string& detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "catalogue: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool finite(float f) {
    return std::isfinite(f);
}

void checkRanges(const RewardData&) {}
void checkRanges(const PathMap&) {}
void checkRanges(const ThemePreviewAsset&) {}

void checkRanges(const LocalPushCatalogue& c) {
    for (const LocalPushData& d : c.listData) check(finite(d.time), "a reminder's time is not a number");
}

void checkRanges(const LuckyWheelData& w) {
    for (const LuckyWheelPiece& p : w.pieces)
        check(finite(p.chance), "a wheel piece's chance is not a number");
}

void checkRanges(const TileSetData& t) {
    check(finite(t.Base.shadowAlpha) && finite(t.Base.cornerRadius) && finite(t.Base.edgeDepth),
          "a card body's share is not a number");
}

template <class T>
void readAs(std::string_view text, const char* source) {
    eng::Log log;
    log.setEcho(false);
    T first;
    try {
        first = eng::readJson<T>(text, source, log);
    } catch (const eng::JsonError&) {
        return;
    }
    checkRanges(first);
    const std::string saved = eng::writeJson(first);
    eng::JsonIssues issues;
    T second;
    try {
        second = eng::readJson<T>(saved, &issues);
    } catch (const eng::JsonError& e) {
        check(false, "a catalogue read cannot be read again", saved + "\n" + e.what());
    }
    check(issues.empty(), "a catalogue read reads again with issues", saved + "\n" + issues.line(source));
    check(eng::writeJson(second) == saved, "a catalogue read reads again different", saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6) {
        case 0:
            readAs<RewardData>(text, "catalogue/daily_rewards");
            break;
        case 1:
            readAs<PathMap>(text, "catalogue/packs");
            break;
        case 2:
            readAs<LocalPushCatalogue>(text, "catalogue/reminders");
            break;
        case 3:
            readAs<ThemePreviewAsset>(text, "catalogue/themes");
            break;
        case 4:
            readAs<LuckyWheelData>(text, "catalogue/wheel");
            break;
        default:
            readAs<TileSetData>(text, "tileset/1");
    }
    return 0;
}
