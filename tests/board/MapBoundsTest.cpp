#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BoardHarness.h"
#include "board/GameViewAsset.h"
#include "lib/MapFiles.h"

namespace {

using namespace boardtest;

// The largest map the game takes: kMaxMapCards cards on all eight layers, each layer 15 x 10 cards spread
// over the whole grid up to its last column and row (126), stacked so that only the top layer is free.
MapData LargestMap(int mapId) {
    MapData map;
    map.MapId = mapId;
    for (int i = 0; i < rules::kMaxMapCards; ++i) {
        const int k = i % 150;
        map.Positions.push_back({9 * (k % 15), 14 * (k / 15), i / 150, i / 3});
    }
    return map;
}

TEST(MapBounds, TheLargestMapAllowedIsDealtAndPlayed) {
    Assets assets;
    assets.map(1, FlatMap(1, 27));
    assets.map(3, LargestMap(3));
    const Profile profile = Profile::At(3);
    auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "3"} + profile.args());
    EXPECT_EQ(CountLogged(*h, "map rejected"), 0u);
    const Json g = Game(*h);
    EXPECT_EQ(g["CurrentMapId"], 3);
    EXPECT_EQ(g["numberTiles"], 1200);
    EXPECT_EQ(g["cardViews"].size(), 1200u);
    const Json& cards = g["listCard"];
    for (int id : {0, 1049, 1050, 1199}) EXPECT_EQ(cards[id]["canClick"], id >= 1050) << "card " << id;
    h->run("tapcard 1199");
    h->wait(1);
    EXPECT_EQ(Ints(Game(*h)["collectionTank"]["listSeleted"]), std::vector<int>{1199});
}

// The content tools check maps against constants of their own: they must be the layout's, so a map a tool
// accepts is one the game plays.
TEST(MapBounds, TheToolsCheckMapsAgainstTheGamesLayout) {
    std::ifstream in(std::filesystem::path(LARKSPIRE_SOURCE_ASSETS) / "layout/GameViewAsset.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const GameViewAsset layout = eng::readJson<GameViewAsset>(text);
    EXPECT_EQ(static_cast<int>(layout.layerOffset.size()), content::kLayerCount);
    EXPECT_EQ(layout.grid.columns, content::kGrid.columns);
    EXPECT_EQ(layout.grid.rows, content::kGrid.rows);
}

}  // namespace
