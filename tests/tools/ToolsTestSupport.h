#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/rules/GameModel.h"
#include "board/rules/MapData.h"
#include "board/rules/Random.h"
#include "board/rules/Tank.h"
#include "lib/MapFiles.h"

namespace tools_test {

inline std::filesystem::path MapDataDir() {
    return std::filesystem::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata";
}

inline std::string AssetMapPath(int level) {
    return (MapDataDir() / ("map_" + std::to_string(level) + ".json")).string();
}

inline std::string FixturePath(const std::string& name) {
    return (std::filesystem::path(LARKSPIRE_TEST_FIXTURES) / "tools" / name).string();
}

inline MapData MapOf(std::vector<MapPosition> positions, int mapId = 5) {
    MapData map;
    map.MapId = mapId;
    map.Positions = std::move(positions);
    return map;
}

// The board of a map with these faces, built by the game's own model.
inline GameModel ModelWithFaces(const MapData& map, const std::vector<int>& faces) {
    GameModel model;
    rules::SeededRandom unused(0);
    model.RandomMapData(map, rules::DealMode{true, 2}, unused);
    for (std::size_t i = 0; i < faces.size(); ++i) model.gameBroad.listCard[i].index = faces[i];
    model.gameBroad.RefreshSlot();
    return model;
}

// Taps the cards in order through the game's rules (live cover test, tank insertion, end check, then the
// match of the tapped card once it has settled). Returns the outcome after the last tap, or Lose as soon as
// a tap is refused or the tank overflows.
inline rules::Finish ReplayThroughRules(const MapData& map, const std::vector<int>& faces,
                                        const std::vector<int>& taps) {
    GameModel model = ModelWithFaces(map, faces);
    Tank tank;
    rules::Finish finish = rules::Finish::None;
    for (int id : taps) {
        if (!model.isCanClick(id) || model.gameBroad.listCard[id].isRemoved) return rules::Finish::Lose;
        model.gameBroad.listCard[id].isRemoved = true;
        tank.Insert(id, model.gameBroad);
        finish = rules::CheckFinish(tank, model);
        if (finish == rules::Finish::Lose) return finish;
        tank.CheckMatchAndRemove(id, model.gameBroad);
        model.gameBroad.RefreshSlot();
    }
    return finish;
}

// A slow, plain oracle: tries every order of taps through the game's rules, remembering only the boards
// already found lost. Small maps only.
class RulesOracle {
public:
    bool Solvable(const MapData& map, const std::vector<int>& faces) {
        failed_.clear();
        GameModel model = ModelWithFaces(map, faces);
        return Search(model, Tank{});
    }

private:
    bool Search(const GameModel& model, const Tank& tank) {
        if (model.IsEnd()) return true;
        std::vector<bool> removed;
        for (const CardData& c : model.gameBroad.listCard) removed.push_back(c.isRemoved);
        if (failed_.count(removed)) return false;
        for (const CardData& c : model.gameBroad.listCard) {
            if (c.isRemoved || !model.isCanClick(c.uniqueId)) continue;
            GameModel next = model;
            Tank nextTank = tank;
            next.gameBroad.listCard[c.uniqueId].isRemoved = true;
            nextTank.Insert(c.uniqueId, next.gameBroad);
            const rules::Finish finish = rules::CheckFinish(nextTank, next);
            if (finish == rules::Finish::Win) return true;
            if (finish == rules::Finish::Lose) continue;
            nextTank.CheckMatchAndRemove(c.uniqueId, next.gameBroad);
            if (Search(next, nextTank)) return true;
        }
        failed_.insert(removed);
        return false;
    }

    std::set<std::vector<bool>> failed_;
};

}  // namespace tools_test
