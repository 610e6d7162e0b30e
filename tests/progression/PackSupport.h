#pragma once
// A run on the home page for a player of a given progress, with readers of the pack list, the level list
// and the unlock notice.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BoardHarness.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"

namespace packtest {

using boardtest::Json;
using boardtest::operator+;

constexpr const char* kLevelChip = "UICanvas/Home/rootParrent/homeUI/Level";
constexpr const char* kPacks = "UICanvas/PackSelection";
constexpr const char* kLevels = "UICanvas/MapSelection";
constexpr const char* kNotice = "UICanvas/PopupShowReceive";

// A profile past the tutorial with `max` the highest open level (and the one selected), the daily reward
// claimed on the harness's day, and a result of `stars` for each of the levels given.
inline std::string Progress(int max, const std::vector<int>& won = {}, int stars = 3) {
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (int level : won) results.push_back({{"mapID", level}, {"star", stars}});
    return nlohmann::ordered_json{{"IsFinishTutorial", true},
                                  {"MaxLevelUnlockted", max},
                                  {"LevelSelected", max},
                                  {"listResult", results}}
        .dump();
}

inline std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

struct Player {
    explicit Player(const std::string& profile, std::vector<std::string> more = {})
        : stored(profile),
          h(boardtest::Start(stored.args() + std::vector<std::string>{"--set-pref", "LastReceiveReward=1"} +
                             more)) {}

    Json Dump() { return h->dump(); }
    std::vector<std::string> Panels() { return Dump()["panels"].get<std::vector<std::string>>(); }
    Json State(const std::string& panel) { return Dump()["panelStates"][panel]; }
    std::string Text(const std::string& path) { return h->node(path).get<eng::Label>()->text; }
    bool Shown(const std::string& path) { return h->node(path).activeInHierarchy(); }
    std::size_t Clicks() {
        const auto shots = Dump()["audio"]["oneShots"].get<std::vector<std::string>>();
        return static_cast<std::size_t>(std::count(shots.begin(), shots.end(), "audio/audioSelect"));
    }
    // The pack list from the home page, slid in.
    void OpenPacks() {
        h->click(kLevelChip);
        h->wait(0.6);
    }
    std::string Card(int pack, const std::string& part = {}) {
        return std::string(kPacks) + "/Body/Scroll/Content/PackItem" + std::to_string(pack) +
               (part.empty() ? "" : "/" + part);
    }
    std::string Tile(int index, const std::string& part = {}) {
        return std::string(kLevels) + "/Body/Scroll/Content/MapItem" + std::to_string(index) +
               (part.empty() ? "" : "/" + part);
    }
    // The level list of a pack, through its card.
    void OpenLevels(int pack) {
        OpenPacks();
        h->click(Card(pack));
        h->wait(0.6);
    }

    boardtest::Profile stored;
    std::unique_ptr<test::Harness> h;
};

}  // namespace packtest
