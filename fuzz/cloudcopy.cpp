// Fuzz target of a downloaded cloud copy: ReadCloudCopy, then the merge into a local profile as the game
// makes it (the copy held within the playable ranges, then PlayerUser::MergeCloud). The first byte picks the
// local profile: a fresh one, one in mid-game or one far along. The reader answers a profile or a reason; the
// merge never lowers a count, a level's result or an unlocked id of the local profile; the merged profile is
// saved and read back as the same one.
#include "profile/CloudCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Aborts on the first failed check, which the fuzzer records as a crash with its input. The detail
// argument is built at each call, whether the check holds or not.
void check(bool ok, const char* what, const std::string& detail = {}) {
    if (ok) return;
    std::fprintf(stderr, "cloud copy: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Each level below maxLevel gets a result and maxLevel itself gets none, so 41 gives 40 results.
// The stars cycle with the level: level 1 has 2, level 2 has 3, level 3 has 1, which lets a cloud
// result be better or worse than the local one.
PlayerUser playedTo(int maxLevel, int coins, std::vector<int> tiles, std::vector<int> backgrounds) {
    PlayerUser p;
    p.PlayerName = "Local";
    p.IsFinishTutorial = true;
    p.MaxLevelUnlockted = maxLevel;
    p.LevelSelected = maxLevel;
    p.coint = coins;
    p.hintCount = 3;
    p.shufflecount = 0;
    p.undoCount = 12;
    for (int level = 1; level < maxLevel; ++level) p.listResult.push_back({level, 1 + level % 3, 30.5f, 800});
    p.listTileUnlock = std::move(tiles);
    p.listbackgroundUnlock = std::move(backgrounds);
    return p;
}

PlayerUser localProfile(std::uint8_t pick) {
    switch (pick % 3) {
        case 0:
            return PlayerUser{};
        case 1:
            return playedTo(41, 850, {1, 2}, {0});
        default:
            return playedTo(560, 120000, {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4});
    }
}

// The set drops repeats, so the sizes agree only when there were none: {1, 2, 1} gives 2 against
// 3. An empty list passes.
bool distinct(const std::vector<int>& ids) {
    return std::set<int>(ids.begin(), ids.end()).size() == ids.size();
}

// Order and extra ids in list do not matter, and empty ids always pass.
bool holdsAll(const std::vector<int>& list, const std::vector<int>& ids) {
    return std::all_of(ids.begin(), ids.end(),
                       [&](int id) { return std::find(list.begin(), list.end(), id) != list.end(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The pick byte must exist before data[0] is read. An input of one byte goes on, with an empty
    // text.
    if (size == 0) return 0;
    const PlayerUser local = localProfile(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const CloudCopy copy = ReadCloudCopy(text);
    // Exactly one of the two must hold: a profile with a reason compares true with true and fails,
    // and neither compares false with false and fails too.
    check(copy.player.has_value() != !copy.refused.empty(), "neither a profile nor a reason, or both");
    if (!copy.player) return 0;
    check(text.size() <= CloudCopy::kMaxBytes, "a text beyond the bound was read");
    const PlayerUser& read = *copy.player;
    std::set<int> levels;
    // insert answers false in second when the set already has this mapID.
    for (const ResultPlaying& r : read.listResult)
        check(levels.insert(r.mapID).second, "a level counted twice");
    for (const std::vector<int>* ids : {&read.listTileUnlock, &read.listbackgroundUnlock}) {
        check(ids->size() <= CloudCopy::kMaxUnlocks && distinct(*ids), "unlocked ids repeated or too many");
        check(std::none_of(ids->begin(), ids->end(), [](int id) { return id < 0; }),
              "a negative unlocked id");
    }

    // The checks above look at the profile as it was read, so the clamping works on a copy. What
    // it replaces is not a failure here, and clamped is not looked at.
    PlayerUser cloud = read;
    eng::JsonIssues clamped;
    cloud.ClampToRanges(clamped);
    PlayerUser merged = local;
    std::vector<int> toldTiles, toldBackgrounds;
    merged.MergeCloud(
        cloud, [&](int id) { toldTiles.push_back(id); }, [&](int id) { toldBackgrounds.push_back(id); });

    // Written before the checks so that each failure below can print the merged profile.
    const std::string saved = eng::writeJson(merged);
    check(merged.coint >= local.coint && merged.hintCount >= local.hintCount &&
              merged.shufflecount >= local.shufflecount && merged.undoCount >= local.undoCount,
          "the merge lowered a count", saved);
    check(merged.MaxLevelUnlockted >= local.MaxLevelUnlockted, "the merge lowered the open level", saved);
    check(merged.IsFinishTutorial || !local.IsFinishTutorial, "the merge undid the tutorial", saved);
    // Looked up by level, so the merged list may hold its results in another order.
    for (const ResultPlaying& r : local.listResult)
        check(merged.GetStartByLevel(r.mapID) >= r.star, "the merge lowered a level's result", saved);
    check(holdsAll(merged.listTileUnlock, local.listTileUnlock) &&
              holdsAll(merged.listbackgroundUnlock, local.listbackgroundUnlock),
          "the merge lost an unlocked id", saved);
    // Each id told must be held and told once per list. An id gained without being told does not
    // fail here.
    check(holdsAll(merged.listTileUnlock, toldTiles) &&
              holdsAll(merged.listbackgroundUnlock, toldBackgrounds) && distinct(toldTiles) &&
              distinct(toldBackgrounds),
          "a catalogue was told of an id the profile does not hold, or twice", saved);

    eng::JsonIssues again;
    PlayerUser back;
    try {
        back = ReadPlayerUser(saved, again);
    } catch (const eng::JsonError& e) {
        // check aborts here, so back is compared below only after a complete read.
        check(false, "a merged profile cannot be read back", saved + "\n" + e.what());
    }
    check(back == merged, "a merged profile reads back different", saved + "\n" + eng::writeJson(back));
    check(again.empty(), "a merged profile reads back with issues", saved + "\n" + again.line("DataPlayer"));
    return 0;
}
