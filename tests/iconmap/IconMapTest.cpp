// The level icon renderer on small hand-made maps, through its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "iconmap/Command.h"
#include "iconmap/IconMap.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string err;
};

Outcome RunIconMap(std::vector<std::string> args) {
    args.insert(args.begin(), "iconmap");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = iconmap::Main(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStdout();
    return {status, testing::internal::GetCapturedStderr()};
}

// A plain board layout: one world unit per card (two grid units), cards 0.9 wide with a shadow of the same
// size right under them, and no shift between layers, so where a card lands in the icon is easy to tell.
constexpr const char* kLayout = R"({"cardView": {"size": {"x": 0.9, "y": 0.9}, "faceSize": 0.6,
    "faceOffset": {"x": 0, "y": 0}, "shadowSize": {"x": 0.9, "y": 0.9}, "shadowOffset": {"x": 0, "y": 0},
    "spriteOrder": [{"part": "shadow", "zOrder": 0.003, "order": 0}, {"part": "baseView", "zOrder": 0.002, "order": 1},
                    {"part": "view", "zOrder": 0.001, "order": 2}, {"part": "fade", "zOrder": 0, "order": 3}]},
  "offset": {"x": 2, "y": 2}, "layerOffset": [{"x": 0, "y": 0}, {"x": 0, "y": 0}, {"x": 0, "y": 0}]})";

// Two rows of three cards on layer 0, two card rows apart: world x 0, 1, 2 at y 0 and -3.
constexpr const char* kTwoRows =
    R"({"MapId": 2, "Positions": [{"x": 0, "y": 0, "z": 0}, {"x": 2, "y": 0, "z": 0}, {"x": 4, "y": 0, "z": 0},
                                 {"x": 0, "y": 6, "z": 0}, {"x": 2, "y": 6, "z": 0}, {"x": 4, "y": 6, "z": 0}]})";
// A pyramid on one row: three cards at world x 0, 1, 2, two over them at 0.5 and 1.5, one on top at 1.
constexpr const char* kStack =
    R"({"MapId": 3, "Positions": [{"x": 0, "y": 0, "z": 0}, {"x": 2, "y": 0, "z": 0}, {"x": 4, "y": 0, "z": 0},
                                 {"x": 1, "y": 0, "z": 1}, {"x": 3, "y": 0, "z": 1}, {"x": 2, "y": 0, "z": 2}]})";

// An asset folder with that layout, the game's first tile set, and the maps.
class IconMapTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {"layout", "tileset", "mapdata"}) fs::create_directories(assets_ / dir);
        assets_.write("layout/GameViewAsset.json", kLayout);
        fs::copy_file(fs::path(LARKSPIRE_SOURCE_ASSETS) / "tileset/1.json", assets_ / "tileset/1.json");
        Map(2, kTwoRows);
        Map(3, kStack);
    }

    void Map(int level, const std::string& text) {
        assets_.write("mapdata/map_" + std::to_string(level) + ".json", text);
    }

    // Draws the levels into a new folder and answers it.
    fs::path Draw(const std::string& levels, const std::string& size = "64") {
        const fs::path out = files_ / ("out" + std::to_string(runs_++));
        fs::create_directories(out);
        const Outcome run = RunIconMap(
            {"--assets", assets_.path().string(), "--out", out.string(), "--levels", levels, "--size", size});
        EXPECT_EQ(run.status, 0) << run.err;
        return out;
    }

    test::TempDir assets_, files_;
    int runs_ = 0;
};

// The pixel at a world point of a board centred on `centre` and fitted into `side` world units.
const std::uint8_t* At(const iconmap::Image& icon, float x, float y, float cx, float cy, float side) {
    const int px = static_cast<int>((0.5f + (x - cx) / side) * icon.width);
    const int py = static_cast<int>((0.5f - (y - cy) / side) * icon.height);
    return icon.at(px, py);
}

// Both boards are under four cards on either side, so each is fitted as a four-card board with the margin.
const float kSide = 4 / (1 - 2 * LevelIcon::kMargin);

TEST_F(IconMapTest, CardsAreOpaqueAndTheGapsAroundAndBetweenThemTransparent) {
    const iconmap::Image icon = iconmap::ReadPng(Draw("2") / "2.png");
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    const float cx = 1, cy = -1.5f;  // the middle of the board's extent
    for (float x : {0.0f, 1.0f, 2.0f})
        for (float y : {0.0f, -3.0f}) EXPECT_EQ(At(icon, x, y, cx, cy, kSide)[3], 255) << x << ", " << y;
    EXPECT_EQ(At(icon, 1, -1.5f, cx, cy, kSide)[3], 0);  // between the rows
    EXPECT_EQ(At(icon, -0.7f, 0, cx, cy, kSide)[3], 0);  // beside them
    EXPECT_EQ(At(icon, 2.7f, -3, cx, cy, kSide)[3], 0);
    for (int x : {0, 63})
        for (int y : {0, 63}) EXPECT_EQ(icon.at(x, y)[3], 0) << x << ", " << y;
}

TEST_F(IconMapTest, CoveredCardsAreGreyedAsInPlay) {
    const iconmap::Image icon = iconmap::ReadPng(Draw("3", "128") / "3.png");
    // The same spot of two bodies, left of the face: the free card on top, and the bottom-left card, whose
    // left edge sticks out from under the second layer.
    const std::uint8_t* free = At(icon, 1 - 0.38f, 0, 1, 0, kSide);
    const std::uint8_t* covered = At(icon, -0.38f, 0, 1, 0, kSide);
    ASSERT_EQ(free[3], 255);
    ASSERT_EQ(covered[3], 255);
    EXPECT_GT(free[0] + free[1] + free[2], 600);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(covered[c], free[c] * 152 / 255.0, 4) << c;
}

TEST_F(IconMapTest, SameInputSameBytesWhicheverLevelsAreDrawnWithIt) {
    const fs::path first = Draw("2-3"), again = Draw("2-3"), alone = Draw("3");
    for (const char* name : {"2.png", "3.png"})
        EXPECT_EQ(test::readFile(first / name), test::readFile(again / name)) << name;
    EXPECT_EQ(test::readFile(first / "3.png"), test::readFile(alone / "3.png"));
    EXPECT_NE(test::readFile(first / "2.png"), test::readFile(first / "3.png"));
}

TEST_F(IconMapTest, SheetShowsTheLevelsOfTheStep) {
    const auto sheet = [&](const std::string& every) {
        const fs::path file = files_ / ("sheet" + every + ".png");
        const Outcome run = RunIconMap({"--assets", assets_.path().string(), "--levels", "2-3", "--size",
                                        "64", "--sheet", file.string(), "--every", every});
        EXPECT_EQ(run.status, 0) << run.err;
        return file;
    };
    const fs::path two = sheet("2"), three = sheet("3"), both = sheet("1");
    const iconmap::Image onlyTwo = iconmap::ReadPng(two), all = iconmap::ReadPng(both);
    EXPECT_EQ(onlyTwo.width, iconmap::ReadPng(three).width);
    EXPECT_NE(test::readFile(two), test::readFile(three));
    EXPECT_GT(all.width, onlyTwo.width);
    EXPECT_EQ(all.height, onlyTwo.height);
    EXPECT_EQ(all.at(0, 0)[3], 255);
}

TEST_F(IconMapTest, BadInputIsOneClearLineAndANonZeroExit) {
    Map(4, "{\"Positions\": [{\"x\": 0, \"y\": 0, \"z\": 0}]}");
    Map(5, "not json");
    Map(6, R"({"Positions": [{"x": 0, "y": 0, "z": 0}, {"x": 2, "y": 0, "z": 0}, {"x": 4, "y": 0, "z": 0},
                             {"x": 2, "y": 0, "z": 1}, {"x": 2, "y": 0, "z": 2}, {"x": 2, "y": 0, "z": 3}]})");
    const std::string dir = assets_.path().string(), out = files_.path().string();
    const std::string maps = dir + "/mapdata/";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--out", out, "--levels", "7"}, 1, maps + "map_7.json: cannot open the file"},
        {{"--out", out, "--levels", "4"}, 1, maps + "map_4.json: the map holds 1 cards, not a multiple of 3"},
        {{"--out", out, "--levels", "5"}, 1, maps + "map_5.json: "},
        {{"--out", out, "--levels", "6"},
         1,
         maps + "map_6.json: a card on layer 3, but the board layout has 3 layers"},
        {{"--out", out, "--levels", "2-7"}, 1, maps + "map_4.json"},  // stops at the first bad map
        {{"--out", out + "/none"}, 1, out + "/none: no such folder"},
        {{"--size", "8"}, 2, "--size: 8 is outside 32..512"},
        {{"--levels", "3-2"}, 2, "runs backwards"},
        {{"--every", "30"}, 2, "--every needs --sheet"},
        {{"--sheet", out + "/s.png", "--out", out}, 2, "--sheet and --out do not go together"},
        {{"--sheet", out + "/s.png", "--levels", "2-3"}, 2, "no level of 2-3 is a multiple of 30"},
        {{"--frobnicate"}, 2, "unknown argument '--frobnicate'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--assets", dir, "--size", "32"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = RunIconMap(args);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        EXPECT_EQ(run.err.rfind("iconmap: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const Outcome noAssets = RunIconMap({"--assets", dir + "/none"});
    EXPECT_EQ(noAssets.status, 1);
    EXPECT_EQ(noAssets.err, "iconmap: " + dir + "/none: not a folder of assets\n");
}

TEST_F(IconMapTest, MissingLayoutOrTileSetIsNamed) {
    fs::remove(assets_ / "tileset/1.json");
    Outcome run =
        RunIconMap({"--assets", assets_.path().string(), "--out", files_.path().string(), "--levels", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tileset/1.json: cannot open the file"), std::string::npos) << run.err;
    fs::remove(assets_ / "layout/GameViewAsset.json");
    run = RunIconMap({"--assets", assets_.path().string(), "--out", files_.path().string(), "--levels", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("board layout missing: layout/GameViewAsset"), std::string::npos) << run.err;
}

}  // namespace
