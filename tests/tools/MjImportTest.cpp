/*
 * Feeds KDE and GNOME layout texts, from fixtures and literals, to content::ImportKde and
 * content::ImportGnome and checks the ImportResult that comes back. Positions are in grid units,
 * where a tile covers 2 x 2 and is named by its top left corner. The expected lists show the
 * layout after repeats are dropped, the tile count is trimmed to a multiple of three, empty layers
 * are closed up and the whole is moved to the origin. Input that can't be used must end in a
 * content::ToolError, whose text is matched by substring.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ToolsTestSupport.h"
#include "lib/MjImport.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The fourth field of MapPosition is set to 0 throughout, so an expected tile is given by column,
// row and layer alone.
MapPosition At(int x, int y, int z) {
    return {x, y, z, 0};
}

std::string Fixture(const std::string& name) {
    return content::ReadTextFile(tools_test::FixturePath(name));
}

TEST(MjImport, KdeLayoutKeepsPositionsAndClosesTheEmptyLayer) {
    const content::ImportResult r = content::ImportKde(Fixture("small.layout"), 12);
    EXPECT_EQ(r.map.MapId, 12);
    // ElementsAre is strict about order: the tiles must come layer by layer, then row by row, then
    // from left to right.
    EXPECT_THAT(r.map.Positions,
                ElementsAre(At(0, 0, 0), At(2, 0, 0), At(4, 0, 0), At(6, 0, 0), At(8, 0, 0), At(0, 2, 0),
                            At(2, 2, 0), At(6, 2, 0), At(8, 2, 0), At(2, 4, 0), At(4, 4, 0), At(6, 4, 0),
                            // the third layer of the file: its second layer is empty
                            At(2, 1, 1), At(4, 1, 1), At(6, 1, 1)));
    // Fifteen tiles already make five threes, so nothing is taken off.
    EXPECT_TRUE(r.trimmed.empty());
    // The size reaches the far edge of the last tile, not its corner: the largest x is 8 and a
    // tile is 2 wide, which gives 10; likewise 4 + 2 = 6 downwards.
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 6);
    EXPECT_TRUE(rules::ValidateMap(r.map, content::kLayerCount, content::kGrid).empty());
}

// Version 1.0: no header lines, 32 x 16 cells a layer.
std::string KdeV10(const std::vector<std::vector<std::string>>& layers) {
    std::string text = "kmahjongg-layout-v1.0\n";
    for (const auto& rows : layers)
        for (int y = 0; y < 16; ++y) {
            std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
            row.resize(32, '.');
            text += row + "\n";
        }
    return text;
}

TEST(MjImport, KdeVersionOneTrimsTheTopTileNearestTheMiddle) {
    // The lower layer has five tiles from column 3 on, the upper one a tile at column 3 and one at
    // column 7. Moved two cells to the left, the upper two stand at x 0 and x 4. The layout is 10
    // wide with its middle at 5, which is the centre of the tile at x 4 (4 + 1), while the other's
    // centre is at 1. Going from 7 tiles to 6 therefore removes the one at x 4.
    const std::string text = KdeV10({{"..1212121212", "..4343434343"}, {"..12..12", "..43..43"}});
    const content::ImportResult r = content::ImportKde(text, 0);
    // Seven tiles: of the two on top, the one over the middle goes, named where the file has its 1 (the
    // second layer's first row is line 18); the layout moves to the origin.
    EXPECT_THAT(r.trimmed, ElementsAre("line 18, column 7 (layer 2)"));
    EXPECT_THAT(r.map.Positions,
                ElementsAre(At(0, 0, 0), At(2, 0, 0), At(4, 0, 0), At(6, 0, 0), At(8, 0, 0), At(0, 0, 1)));
}

TEST(MjImport, GnomeMapOfElementsInTileUnits) {
    const std::string text = Fixture("two_maps.xml");
    EXPECT_THAT(content::GnomeMapNames(text), ElementsAre("Steps", "Flat"));

    // One tile unit is two grid units: x="4" becomes 8, and a half unit becomes 1.
    const content::ImportResult steps = content::ImportGnome(text, "Steps", 3);
    EXPECT_THAT(steps.map.Positions,
                ElementsAre(
                    // <row left="0" right="3" y="0"/> and <column x="4" top="0" bottom="2"/>
                    At(0, 0, 0), At(2, 0, 0), At(4, 0, 0), At(6, 0, 0), At(8, 0, 0),
                    // <block left="0" right="3" top="1" bottom="2"/>, the column's other two
                    At(0, 2, 0), At(2, 2, 0), At(4, 2, 0), At(6, 2, 0), At(8, 2, 0), At(0, 4, 0), At(2, 4, 0),
                    At(4, 4, 0), At(6, 4, 0), At(8, 4, 0),
                    // half units on layer 1, and the tile whose own z="4" becomes layer 2
                    At(1, 1, 1), At(3, 2, 1), At(6, 3, 2)));
    EXPECT_TRUE(steps.trimmed.empty());

    const content::ImportResult flat = content::ImportGnome(text, "Flat", 7);
    EXPECT_EQ(flat.map.MapId, 7);
    // Seven tiles are trimmed to six. Of the two on layer 1, x="2" lands on grid x 4 with its
    // centre at 5, the middle of a layout 10 wide, so it is the one to go.
    EXPECT_THAT(flat.trimmed, ElementsAre("x=\"2\" y=\"0\" z=\"1\" (line 18)"));
    EXPECT_THAT(flat.map.Positions,
                ElementsAre(At(0, 0, 0), At(2, 0, 0), At(4, 0, 0), At(6, 0, 0), At(8, 0, 0), At(1, 0, 1)));
}

TEST(MjImport, RepeatedTilesAreKeptOnce) {
    // The row gives tiles at 0, 1 and 2, and the single tile repeats 1. The second copy is only
    // counted, and the three that stay are just enough for a level.
    const content::ImportResult r = content::ImportGnome(
        R"(<map name="r"><row left="0" right="2" y="0"/><tile x="1" y="0"/></map>)", "", 0);
    EXPECT_EQ(r.duplicates, 1);
    EXPECT_THAT(r.map.Positions, ElementsAre(At(0, 0, 0), At(2, 0, 0), At(4, 0, 0)));
}

// A quarter turn keeps who covers whom: the same layout turned has the same cover pairs, axes swapped.
TEST(MjImport, RotationTurnsTheLayoutAQuarterClockwise) {
    const content::ImportResult flat = content::ImportKde(Fixture("small.layout"), 0);
    const content::ImportResult turned = content::ImportKde(Fixture("small.layout"), 0, true);
    EXPECT_EQ(turned.width, flat.height);
    EXPECT_EQ(turned.height, flat.width);
    std::set<std::tuple<int, int, int>> expected, got;
    // A tile at (x, y) turns to (height - 2 - y, x); the 2 is the tile's own size, as the turned
    // corner is measured from its other edge. In a layout 6 high, (2, 4) becomes (0, 2) and (0, 0)
    // becomes (4, 0). Sets are compared, so the order in which the tiles are listed does not
    // matter.
    for (const MapPosition& p : flat.map.Positions) expected.emplace(flat.height - 2 - p.y, p.x, p.z);
    for (const MapPosition& p : turned.map.Positions) got.emplace(p.x, p.y, p.z);
    EXPECT_EQ(got, expected);
}

// A text that must be refused and a piece of the message it must give; the message may say more
// around it.
struct BadLayout {
    const char* text;
    const char* error;
};

TEST(MjImport, BadKdeLayoutsAreOneLineErrors) {
    const BadLayout cases[] = {
        {"kmahjongg-layout-v2.0\n", "expected kmahjongg-layout-v1.0 or -v1.1"},
        {"kmahjongg-layout-v1.1\nw4\nh2\n1212\n434\n", "line 5: a row of 3 cells, expected 4"},
        {"kmahjongg-layout-v1.1\nw4\nh2\n12x2\n4343\n", "line 4: unexpected character 'x'"},
        // A 1 whose block cannot be read: off the layer, with a hole, or over another tile of its layer.
        {"kmahjongg-layout-v1.1\nw5\nh2\n12121\n43434\n",
         "line 4, column 5: a tile's 1 whose 2 x 2 block runs off the layer of 5 x 2 cells"},
        {"kmahjongg-layout-v1.1\nw6\nh3\n121212\n434343\n1.....\n",
         "line 6, column 1: a tile's 1 whose 2 x 2 block runs off the layer of 6 x 3 cells"},
        {"kmahjongg-layout-v1.1\nw6\nh2\n121212\n43.343\n",
         "line 5, column 3: a '.' where the tile whose 1 is at line 4, column 3 has its 4"},
        {"kmahjongg-layout-v1.1\nw6\nh2\n112212\n443343\n",
         "line 4, column 2: a tile's 1 inside the tile whose 1 is at line 4, column 1: the tiles overlap"},
        {"kmahjongg-layout-v1.1\nw3\nh3\n.12\n143\n43.\n",
         "line 5, column 2: the tile whose 1 is at line 5, column 1 overlaps the tile whose 1 is at line 4, "
         "column 2"},
        {"kmahjongg-layout-v1.1\nw4\nh4\n1212\n4343\n.43.\n....\n",
         "line 6, column 2: a '4' that belongs to no tile"},
        {"kmahjongg-layout-v1.1\nw4\nh2\n.2..\n....\n", "line 4, column 2: a '2' that belongs to no tile"},
        {"kmahjongg-layout-v1.1\nw4\nh2\n1212\n4343\n....\n", "3 rows do not make whole layers of 2"},
        {"kmahjongg-layout-v1.1\nw4\nh2\nd2\n1212\n4343\n", "the header says 2 layers, the rows give 1"},
        {"kmahjongg-layout-v1.1\nw4\nh2\n....\n....\n", "the layout holds no tile"},
        {"kmahjongg-layout-v1.1\nwide\n", "line 2: 'ide' is not an integer"},
        {"kmahjongg-layout-v1.1\nw2\nh2\n12\n43\n", "the layout holds 1 tile, a level needs at least 3"},
        {"kmahjongg-layout-v1.1\nw4\nh2\n1212\n4343\n", "the layout holds 2 tiles, a level needs at least 3"},
    };
    for (const BadLayout& c : cases) {
        try {
            content::ImportKde(c.text, 0);
            // Reached only when nothing was thrown. ADD_FAILURE records the case and lets the loop
            // go on, so one run reports every text that was accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const content::ToolError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error));
            // The whole message must be free of line breaks, not just the part matched above.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

// A wrong digit in the block of a 1, as a few published layouts hold ("12" over "32"): the tile is read from
// its 1, and each wrong cell is named.
TEST(MjImport, KdeTileIsReadFromItsOneAndAWrongDigitIsWarnedAbout) {
    // The digits run clockwise from the 1: 2 to its right, 3 below the 2, 4 below the 1. In the
    // first case the third block reads 12 over 32, so column 5 has a 3 in place of its 4 and
    // column 6 a 2 in place of its 3: two warnings for one tile.
    const struct {
        const char* rows;
        std::vector<std::string> warnings;
    } cases[] = {
        {"121212\n434332\n",
         {"line 5, column 5: a '3' where the tile whose 1 is at line 4, column 5 has its 4",
          "line 5, column 6: a '2' where the tile whose 1 is at line 4, column 5 has its 3"}},
        {"121312\n434343\n",
         {"line 4, column 4: a '3' where the tile whose 1 is at line 4, column 3 has its 2"}},
        {"121212\n434243\n",
         {"line 5, column 4: a '2' where the tile whose 1 is at line 4, column 3 has its 3"}},
        {"121212\n433443\n",
         {"line 5, column 3: a '3' where the tile whose 1 is at line 4, column 3 has its 4",
          "line 5, column 4: a '4' where the tile whose 1 is at line 4, column 3 has its 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const content::ImportResult r =
            content::ImportKde(std::string("kmahjongg-layout-v1.1\nw6\nh2\n") + c.rows, 0);
        // The same three tiles in each case: a wrong digit shows in the warnings and leaves the
        // positions alone.
        EXPECT_THAT(r.map.Positions, ElementsAre(At(0, 0, 0), At(2, 0, 0), At(4, 0, 0)));
        // ASSERT and not EXPECT, because the loop below indexes r.warnings by the expected count.
        ASSERT_EQ(r.warnings.size(), c.warnings.size());
        for (std::size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_THAT(r.warnings[i], testing::StartsWith(c.warnings[i]));
    }
    EXPECT_TRUE(content::ImportKde(Fixture("small.layout"), 0).warnings.empty());
}

// A UTF-8 byte-order mark before the first line changes neither the format found nor what is read.
TEST(MjImport, ByteOrderMarkIsNoPartOfTheLayout) {
    const std::string bom = "\xEF\xBB\xBF";
    // The flag kde is both the answer IsKdeLayout must give and the choice of importer. The second
    // text has blank lines before its header, which must not hide the format either.
    const struct {
        std::string text;
        bool kde;
        const char* map;  // of a GNOME file
    } cases[] = {
        {Fixture("small.layout"), true, ""},
        {"\n\n" + KdeV10({{"121212", "434343"}}), true, ""},
        {"<?xml version=\"1.0\"?>\n<map name=\"a\"><row left=\"0\" right=\"2\" y=\"0\"/></map>\n", false, ""},
        {Fixture("two_maps.xml"), false, "Flat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(content::IsKdeLayout(c.text), c.kde);
        EXPECT_EQ(content::IsKdeLayout(bom + c.text), c.kde);
        // Picks the importer by the expected format, not by asking IsKdeLayout, so detection and
        // reading are checked apart.
        const auto read = [&](const std::string& text) {
            return c.kde ? content::ImportKde(text, 0).map : content::ImportGnome(text, c.map, 0).map;
        };
        EXPECT_EQ(read(bom + c.text), read(c.text));
    }
}

// The summary names a trimmed tile where the file has it, whatever the import did to it: layers renumbered,
// the layout moved to the origin and turned.
TEST(MjImport, TrimmedTilesAreNamedInTheFilesOwnTerms) {
    // Three tiles in a row with one on top: four are trimmed to three and the top one goes. With
    // the two empty columns and the empty layer closed up it would stand at x 2 on layer 1, yet it
    // must be reported as column 5 of layer 3.
    const std::string kde =
        "kmahjongg-layout-v1.1\n# a ring with a step on top\nw8\nh2\n"
        "..121212\n..434343\n"   // layer 1: lines 5 and 6
        "........\n........\n"   // layer 2, empty
        "....12..\n....43..\n";  // layer 3: lines 9 and 10
    // The same shape in tile units, the step half over the row's first two tiles. The move to the
    // origin and the renumbering would make it x 0.5, y 0, layer 1, so none of the reported
    // numbers can come from the finished map.
    const std::string gnome =
        "<map name=\"a\">\n"
        "<layer z=\"2\">\n<row left=\"3\" right=\"5\" y=\"1.5\"/>\n</layer>\n"
        "<layer z=\"6\">\n<tile x=\"3.5\" y=\"1.5\"/>\n</layer>\n</map>\n";
    const struct {
        std::string text;
        bool kde;
        bool rotate;
        const char* trimmed;
    } cases[] = {
        {kde, true, false, "line 9, column 5 (layer 3)"},
        {kde, true, true, "line 9, column 5 (layer 3)"},
        {gnome, false, false, "x=\"3.5\" y=\"1.5\" z=\"6\" (line 6)"},
        {gnome, false, true, "x=\"3.5\" y=\"1.5\" z=\"6\" (line 6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trimmed);
        const content::ImportResult r =
            c.kde ? content::ImportKde(c.text, 0, c.rotate) : content::ImportGnome(c.text, "", 0, c.rotate);
        EXPECT_THAT(r.trimmed, ElementsAre(c.trimmed));
        EXPECT_EQ(r.map.Positions.size(), 3u);
    }
}

TEST(MjImport, KdeLayoutsTallerThanTheBoardsLayersAreRefused) {
    // Nine layers of one tile each: nine tiles are enough for a level and divide by three, so only
    // the number of layers is left to refuse.
    std::vector<std::vector<std::string>> layers(9, {"12", "43"});
    EXPECT_THROW(
        {
            try {
                content::ImportKde(KdeV10(layers), 0);
            } catch (const content::ToolError& e) {
                EXPECT_THAT(e.what(), HasSubstr("the layout has 9 layers, the board shows 8"));
                // Thrown again for EXPECT_THROW, which would otherwise see a statement that ends
                // normally. The inner catch checks the text, the outer macro that the type is
                // ToolError.
                throw;
            }
        },
        content::ToolError);
}

TEST(MjImport, BadGnomeLayoutsAreOneLineErrors) {
    // The limits in the last cases follow from the board: 23 x 53 is 1219 tiles, one more than 3 x
    // 406, so one is trimmed and 1218 are held against 1200. The 131072 places are 128 x 128 grid
    // units times 8 layers.
    const BadLayout cases[] = {
        {"<mahjongg></mahjongg>", "the file holds no <map>"},
        {"<map name=\"a\"/><map name=\"b\"/>", "the file holds 2 maps ('a', 'b'); choose one with --map"},
        {"<map name=\"a\">\n<tile x=\"1\" y=\"1\"/>\n<circle r=\"2\"/></map>",
         "line 3: unknown element <circle>"},
        {"<map name=\"a\"><row left=\"0\" y=\"0\"/></map>", "<row> needs right"},
        {"<map name=\"a\"><tile x=\"0.25\" y=\"0\"/></map>", "x=\"0.25\" is not a whole or half number"},
        {"<map name=\"a\"><row left=\"0\" right=\"1.5\" y=\"0\"/></map>",
         "left..right is not a whole number of tiles"},
        {"<map name=\"a\"><tile x=1 y=\"0\"/></map>", "the value of x is not quoted"},
        {"<map name=\"a\">\n\n<tile x=\"1\" y=\"0\"", "line 3: unterminated <tile>"},
        {"<map name=\"a\"><layer z=\"top\"><tile x=\"1\" y=\"0\"/></layer></map>",
         "z: 'top' is not an integer"},
        {"<!-- open", "unterminated <!--"},
        // Repeats are dropped before the count: these are two tiles.
        {"<map name=\"a\"><tile x=\"0\" y=\"0\"/><tile x=\"0\" y=\"0\"/><tile x=\"1\" y=\"0\"/></map>",
         "the layout holds 2 tiles, a level needs at least 3"},
        // 23 x 53 tiles inside the board grid, 1218 once trimmed: more than a map may hold.
        {"<map name=\"a\"><block left=\"0\" right=\"22\" top=\"0\" bottom=\"52\"/></map>",
         "the layout holds 1218 cards, more than the 1200 a map may hold"},
        // A block of 40001 x 40001 tiles is refused while it is read, not after filling memory.
        {"<map name=\"a\"><block left=\"0\" right=\"40000\" top=\"0\" bottom=\"40000\"/></map>",
         "the layout gives more than 131072 tiles, the places of the board"},
    };
    for (const BadLayout& c : cases) {
        try {
            content::ImportGnome(c.text, "", 0);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const content::ToolError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error));
        }
    }
    // Apart from the table because it asks for a map by name; the error must list the names the
    // file does hold.
    try {
        content::ImportGnome(Fixture("two_maps.xml"), "Turtle", 0);
        ADD_FAILURE() << "found a map that is not there";
    } catch (const content::ToolError& e) {
        EXPECT_THAT(e.what(), HasSubstr("no map named 'Turtle' (the file holds 'Steps', 'Flat')"));
    }
}

}  // namespace
