#include <gtest/gtest.h>

#include "BoardHarness.h"
#include "platform/ui/Label.h"

namespace {

using namespace boardtest;

std::string LevelLabel(test::Harness& h) {
    return h.node("UICanvas/GamePlayUI/Hud/LevelPlate/txtLevel").get<eng::Label>()->text;
}

TEST(MapLoading, AMissingLevelPlaysLevelOnesBoardAndStillShowsItsOwnNumber) {
    Assets assets;
    assets.map(1, FlatMap(1, 27));
    const Profile profile = Profile::At(7);
    auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "7"} + profile.args());
    EXPECT_TRUE(h->logged("load aest null 7Load Default mapdata/map_1"));
    const Json g = Game(*h);
    EXPECT_EQ(g["CurrentMapId"], 1);
    EXPECT_EQ(g["numberTiles"], 27);
    EXPECT_EQ(LevelLabel(*h), "7");
    EXPECT_EQ(h->dump()["profile"]["LevelSelected"], 7);
}

TEST(MapLoading, AnInvalidMapIsRejectedWithItsFaultAndLevelOneIsPlayed) {
    struct Case {
        const char* fault;
        MapData map;
        std::vector<std::string> lines;  // each logged
    };
    MapData group = FlatMap(3, 6);
    for (int i = 0; i < 4; ++i) group.Positions[i].view = 1;
    MapData count = FlatMap(3, 4);
    MapData range = FlatMap(3, 6);
    range.Positions[5].z = 8;  // the layout has eight layer offsets
    MapData gap = FlatMap(3, 6);
    for (int i = 3; i < 6; ++i) gap.Positions[i].z = 2;
    const Case cases[] = {
        {"a group", group, {"level 3: map rejected: dealing group 1 holds 4 cards, not a multiple of 3"}},
        {"the count",
         count,
         {"số tile phải chia hết cho 3 4 map 3",
          "level 3: map rejected: số tile phải chia hết cho 3 4 map 3"}},
        {"a layer", range, {"level 3: map rejected: card 5 lies on layer 8, outside 0..7"}},
        {"a gap", gap, {"level 3: map rejected: layer 1 has no card under layer 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Assets assets;
        assets.map(1, FlatMap(1, 27));
        assets.map(3, c.map);
        const Profile profile = Profile::At(3);
        auto h = Start(std::vector<std::string>{"--assets", assets.path(), "--level", "3"} + profile.args());
        for (const std::string& line : c.lines) EXPECT_TRUE(h->logged(line)) << line;
        EXPECT_TRUE(h->logged("level 3 falls back to level 1"));
        const Json d = h->dump();
        EXPECT_EQ(d["screen"], "play");
        EXPECT_EQ(d["game"]["CurrentMapId"], 1);
        EXPECT_EQ(LevelLabel(*h), "3");
    }
}

TEST(MapLoading, WhenLevelOneCannotBePlayedEitherThePlayerIsToldAndStaysHome) {
    struct Case {
        const char* what;
        bool write;
        std::string text;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"not JSON", true, "{\"Positions\": ["},
        {"wrong size", true, rules::WriteMapData(FlatMap(1, 24))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assets assets;
        if (c.write) assets.text("mapdata/map_1.json", c.text);
        auto h = Start({"--assets", assets.path(), "--level", "1"});
        const Json d = h->dump();
        EXPECT_EQ(d["screen"], "home");
        EXPECT_EQ(d["panels"], Json::array({"MessageInfor"}));
        EXPECT_EQ(h->node("UICanvas/MessageInfor/Body/txtContent").get<eng::Label>()->text,
                  "Could not load the level");
        EXPECT_TRUE(h->logged("level 1 could not be loaded; back to the home page"));
        h->run("click UICanvas/MessageInfor/Body/btnYes");
        EXPECT_TRUE(h->dump()["panels"].empty());
        h->run("click UICanvas/Home/btnPlay");  // still nothing to play, still no crash
        EXPECT_EQ(h->dump()["screen"], "home");
    }
}

}  // namespace
