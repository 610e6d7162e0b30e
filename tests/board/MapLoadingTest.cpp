/*
 * Checks what happens when a level's map is missing, unreadable or against the layout's rules.
 * Each test writes its map files, starts the game straight on the level and compares the log, the
 * state and the texts on screen. A bad level is replaced by the board of level 1 but keeps its own
 * number, and if level 1 fails as well the player gets a message on the home page. The log lines
 * are matched word for word, so rewording one in the game breaks these tests.
 */
#include <gtest/gtest.h>

#include "BoardHarness.h"
#include "platform/ui/Label.h"

namespace {

using namespace boardtest;

// The number the player sees. It is separate from CurrentMapId, which names the board really in
// play, and the two differ after a fallback.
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
    // The fallback leaves the profile alone: the player is still on level 7 and not sent back to
    // 1.
    EXPECT_EQ(h->dump()["profile"]["LevelSelected"], 7);
}

TEST(MapLoading, AnInvalidMapIsRejectedWithItsFaultAndLevelOneIsPlayed) {
    struct Case {
        const char* fault;
        std::string text;
        std::vector<std::string> lines;  // each logged
    };
    MapData group = FlatMap(3, 6);
    // Four of the six cards go to group 1. The total still divides by three, so only the check of
    // the single groups can find this fault.
    for (int i = 0; i < 4; ++i) group.Positions[i].view = 1;
    MapData count = FlatMap(3, 4);
    MapData range = FlatMap(3, 6);
    range.Positions[5].z = 8;  // the layout has eight layer offsets
    MapData gap = FlatMap(3, 6);
    for (int i = 3; i < 6; ++i) gap.Positions[i].z = 2;
    MapData far = FlatMap(3, 6);
    far.Positions[4].x = 2000000000;  // drawn billions of pixels away
    MapData negative = FlatMap(3, 6);
    negative.Positions[2].y = -2;
    MapData edge = FlatMap(3, 6);
    // A card at 126 ends at 128, the edge of the grid, so 127 is the first column that fails.
    edge.Positions[1].x = 127;  // the layout's grid is 128 units wide, a card two
    const std::string six = rules::WriteMapData(FlatMap(3, 6));
    // Edits the written text, because values such as 1e400 cannot be stored in a MapData at all.
    // It changes the first occurrence, which for "x":2 is card 1. The text searched for must be
    // there: otherwise find returns npos and replace throws.
    const auto replaced = [&six](const std::string& from, const std::string& to) {
        std::string text = six;
        return text.replace(text.find(from), from.size(), to);
    };
    // The wording tells two stages apart. "It cannot be read" comes from reading the file, for bad
    // numbers and for too many cards; the other faults come from checking a map that was read. The
    // wrong count is logged twice, once plain and once with the level in front.
    const Case cases[] = {
        {"a group",
         rules::WriteMapData(group),
         {"level 3: map rejected: dealing group 1 holds 4 cards, not a multiple of 3"}},
        {"the count",
         rules::WriteMapData(count),
         {"số tile phải chia hết cho 3 4 map 3",
          "level 3: map rejected: số tile phải chia hết cho 3 4 map 3"}},
        {"a layer",
         rules::WriteMapData(range),
         {"level 3: map rejected: card 5 lies on layer 8, outside 0..7"}},
        {"a gap", rules::WriteMapData(gap), {"level 3: map rejected: layer 1 has no card under layer 2"}},
        {"a number beyond a double",
         replaced(R"("x":2,)", R"("x":1e400,)"),
         {"level 3: map rejected, it cannot be read: Positions[1].x: expected an integer, got number"}},
        {"an integer beyond an int",
         replaced(R"("WinRate":90)", R"("WinRate":-9223372036854775808)"),
         {"level 3: map rejected, it cannot be read: WinRate: integer out of range"}},
        {"coordinates in the billions",
         rules::WriteMapData(far),
         {"level 3: map rejected: card 4 at (2000000000, 0) lies outside the grid of 128 x 128 units"}},
        {"a negative row",
         rules::WriteMapData(negative),
         {"level 3: map rejected: card 2 at (4, -2) lies outside the grid of 128 x 128 units"}},
        {"past the last column",
         rules::WriteMapData(edge),
         {"level 3: map rejected: card 1 at (127, 0) lies outside the grid of 128 x 128 units"}},
        {"too many cards",
         rules::WriteMapData(FlatMap(3, 30000)),
         {"level 3: map rejected, it cannot be read: Positions: 30000 cards, more than the 1200 a map may "
          "hold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Assets assets;
        // Level 1 is valid in every case, so the fallback always has a board to play.
        assets.map(1, FlatMap(1, 27));
        assets.text("mapdata/map_3.json", c.text);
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
    MapData wide = FlatMap(1, 27);
    wide.Positions[0].x = 130;
    // Two sizes are chosen to break a single rule each. 24 cards divide by three but are not the
    // 27 that level 1 needs, and 1203 also divide by three but are just over the limit of 1200.
    const Case cases[] = {
        {"missing", false, ""},
        {"not JSON", true, "{\"Positions\": ["},
        {"wrong size", true, rules::WriteMapData(FlatMap(1, 24))},
        {"a number beyond a double", true, R"({"MapId": 1, "Positions": [{"x": 1e400}]})"},
        {"outside the grid", true, rules::WriteMapData(wide)},
        {"too many cards", true, rules::WriteMapData(FlatMap(1, 1203))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assets assets;
        // In the "missing" case nothing is written, so the folder holds no map for level 1.
        if (c.write) assets.text("mapdata/map_1.json", c.text);
        auto h = Start({"--assets", assets.path(), "--level", "1"});
        const Json d = h->dump();
        // The run asked for level 1 directly, yet it has to end on the home page and not on an
        // empty board.
        EXPECT_EQ(d["screen"], "home");
        EXPECT_EQ(d["panels"], Json::array({"MessageInfor"}));
        EXPECT_EQ(h->node("UICanvas/MessageInfor/Body/txtContent").get<eng::Label>()->text,
                  "Could not load the level");
        EXPECT_TRUE(h->logged("level 1 could not be loaded; back to the home page"));
        h->run("click UICanvas/MessageInfor/Body/btnYes\nwait 0.6");
        EXPECT_TRUE(h->dump()["panels"].empty());
        // Tries again after the message is closed, since the failed load must not leave the home
        // page in a state where a second attempt breaks.
        h->run("click UICanvas/Home/btnPlay");  // still nothing to play, still no crash
        EXPECT_EQ(h->dump()["screen"], "home");
    }
}

}  // namespace
