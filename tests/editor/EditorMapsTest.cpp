// The editor's map files: which folder, which file of a map, reading a damaged one, writing all or nothing,
// and the number of the last map saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/rules/MapData.h"
#include "editor/EditorMaps.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/EditorFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test::EditorFixture;
using test::TempDir;

// FolderFor compares the folder in use with the source tree's assets. A match gives that folder's
// mapdata; anything else gives mapdata under the data folder, so an editor run on other assets
// saves into its own data.
TEST(EditorMapsFolder, IsTheSourceTreesLevelsWhenTheRunUsesTheSourceTreesAssets) {
    TempDir elsewhere;
    const fs::path data = elsewhere / "data";
    EXPECT_EQ(EditorMaps::FolderFor(LARKSPIRE_SOURCE_ASSETS, data),
              fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata");
    // The same folder written another way is still the source tree's.
    EXPECT_EQ(EditorMaps::FolderFor(fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata" / "..", data),
              fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata");
    fs::create_directories(elsewhere / "assets");
    EXPECT_EQ(EditorMaps::FolderFor(elsewhere / "assets", data), data / "mapdata");
    // A folder that does not exist and an empty path must fall back to the data folder too, not
    // raise an error.
    EXPECT_EQ(EditorMaps::FolderFor(elsewhere / "missing", data), data / "mapdata");
    EXPECT_EQ(EditorMaps::FolderFor({}, data), data / "mapdata");
}

// FileOf builds the json name without looking at the disk, while Existing tries the json file
// before the txt. The txt holds one card and the json none, so the number of cards tells which
// file was read.
TEST(EditorMapsFiles, AMapIsReadFromItsJsonFileOrElseItsTxtFile) {
    TempDir maps;
    EXPECT_EQ(EditorMaps::FileOf(maps.path(), 7), maps / "map_7.json");
    EXPECT_FALSE(EditorMaps::Existing(maps.path(), 7));
    maps.write("map_7.txt", R"({"MapId":7,"Positions":[{"x":1,"y":1,"z":0,"view":0}]})");
    EXPECT_EQ(EditorMaps::Existing(maps.path(), 7), maps / "map_7.txt");
    eng::Log log;
    log.setEcho(false);
    EXPECT_EQ(EditorMaps::Read(maps.path(), 7, log)->Positions.size(), 1u);
    maps.write("map_7.json", R"({"MapId":7,"Positions":[]})");
    EXPECT_EQ(EditorMaps::Existing(maps.path(), 7), maps / "map_7.json");
    EXPECT_TRUE(EditorMaps::Read(maps.path(), 7, log)->Positions.empty());
    // No leading zeros, and a folder of that name is no map.
    EXPECT_FALSE(EditorMaps::Existing(maps.path(), 70));
    fs::create_directories(maps / "map_8.json");
    EXPECT_FALSE(EditorMaps::Existing(maps.path(), 8));
}

// A damaged file still gives a value, equal to a default MapData, so the result alone does not
// tell it from an empty map; the log line does.
TEST(EditorMapsFiles, ADamagedFileReadsAsAnEmptyMapWithALogLine) {
    TempDir maps;
    // Blanks before {} are legal JSON, so the text built from this, kMaxMapTextBytes + 12 bytes
    // long, can be refused for its length alone.
    const std::string huge(rules::kMaxMapTextBytes + 10, ' ');
    // Layers run from 0 to 10, so 11 and -1 are the nearest bad values. The map with layer 11 also
    // has a good card on layer 0, which is dropped too: one bad card empties the whole map.
    for (const std::string& text :
         {std::string("{\"Positions\": [{\"x\": "), std::string("[1, 2]"),
          std::string("{\"Positions\": [{\"x\": \"a\"}]}"), std::string(), std::string("\xff\xfe"),
          huge + "{}",
          // cards on layers the editor has not (its view would fail on them)
          std::string(R"({"Positions":[{"x":0,"y":0,"z":0},{"x":2,"y":0,"z":11}]})"),
          std::string(R"({"Positions":[{"x":0,"y":0,"z":-1}]})")}) {
        SCOPED_TRACE(text.substr(0, 30));
        maps.write("map_3.json", text);
        // Each text gets a new log, or a line from an earlier pass would satisfy the check.
        eng::Log log;
        log.setEcho(false);
        const std::optional<MapData> map = EditorMaps::Read(maps.path(), 3, log);
        ASSERT_TRUE(map);
        EXPECT_EQ(*map, MapData{});
        EXPECT_TRUE(log.contains("damaged"));
    }
}

TEST(EditorMapsFiles, AWriteMakesTheFolderAndReplacesTheFileWhole) {
    TempDir root;
    const fs::path maps = root / "data" / "mapdata";
    MapData map;
    map.MapId = 9;
    map.WinRate = 71;
    map.ViewUnlockPercents.assign(100, 100);
    map.Positions = {{0, 0, 0, 0}, {2, 0, 0, 1}, {4, 0, 1, 0}};
    // Neither data nor mapdata exists yet, so this write has to create both. An empty string means
    // success.
    ASSERT_EQ(EditorMaps::Write(maps, map), "");
    const std::string text = test::readFile(maps / "map_9.json");
    EXPECT_EQ(text, rules::WriteMapData(map)) << "one line, as the committed maps are";
    EXPECT_EQ(rules::ParseMapData(text), map);
    // Two cards make a shorter text than three, so bytes left over from the first write would show
    // up here.
    map.Positions.pop_back();
    ASSERT_EQ(EditorMaps::Write(maps, map), "");
    EXPECT_EQ(rules::ParseMapData(test::readFile(maps / "map_9.json")), map);
    // Nothing but the map file is left in the folder.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(maps)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(EditorMapsFiles, AWriteThatCannotBeMadeSaysWhy) {
    TempDir root;
    root.write("mapdata", "a file where the folder should be");
    MapData map;
    EXPECT_NE(EditorMaps::Write(root / "mapdata", map), "");
}

TEST(EditorMapsLastMapEdit, IsOneUntilAMapIsSaved) {
    const auto prefs = eng::Prefs::openInMemory();
    EXPECT_EQ(EditorMaps::LastMapEdit(*prefs), 1);
    EXPECT_TRUE(EditorMaps::SetLastMapEdit(*prefs, 42));
    EXPECT_EQ(EditorMaps::LastMapEdit(*prefs), 42);
    EXPECT_EQ(prefs->getInt("LastMapEdit"), 42);
    // Cut to 32 bits, 2^40 would become 0, which is a map number, so plain narrowing would open
    // map 0. Both values give 1 instead.
    for (const std::int64_t bad : {std::int64_t{-1}, std::int64_t{1} << 40}) {
        prefs->setInt("LastMapEdit", bad);
        EXPECT_EQ(EditorMaps::LastMapEdit(*prefs), 1) << bad;
    }
}

class EditorMapsOnTheEditor : public EditorFixture {};

TEST_F(EditorMapsOnTheEditor, UsesTheDataFoldersMapsWhenTheAssetsAreElsewhere) {
    CreateMapManager& m = Start();
    EXPECT_EQ(m.mapFolder(), maps());
    m.OnSaveClick();
    EXPECT_TRUE(fs::is_regular_file(maps() / "map_1.json"));
    EXPECT_FALSE(fs::exists(fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata" / "map_0.json"));
}

TEST_F(EditorMapsOnTheEditor, UsesTheSourceTreesLevelsWhenTheAssetsAreTheSourceTrees) {
    // The store is swapped before Start, which loads the last map from the folder the assets lead
    // to. Nothing is saved in this test, since a save would write into the source tree's levels.
    engine_.assets = std::make_shared<eng::AssetStore>(LARKSPIRE_SOURCE_ASSETS, &engine_.log);
    engine_.prefs->setInt(EditorMaps::kLastMapEdit, 2);
    CreateMapManager& m = Start();
    EXPECT_EQ(m.mapFolder(), fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata");
    const MapData level2 =
        rules::ParseMapData(test::readFile(fs::path(LARKSPIRE_SOURCE_ASSETS) / "mapdata/map_2.json"));
    EXPECT_EQ(m.positions, level2.Positions);
    EXPECT_EQ(m.listPrecents, level2.ViewUnlockPercents);
}

TEST_F(EditorMapsOnTheEditor, AMapOnlyInATxtFileIsEditedAndSavedAsJson) {
    fs::create_directories(maps());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Start reads it.
    std::ofstream(maps() / "map_4.txt") << R"({"MapId":4,"Positions":[{"x":0,"y":0,"z":0,"view":0}]})";
    engine_.prefs->setInt(EditorMaps::kLastMapEdit, 4);
    CreateMapManager& m = Start();
    ASSERT_EQ(m.positions.size(), 1u);
    // Loading leaves the layer at -1, where a tap adds nothing. The two taps below bring the count
    // to three, as a save needs a multiple of three.
    m.currentLayer = 0;
    m.OnToggleAddClick(true);
    m.OnClickGrid({2, 0});
    m.OnClickGrid({4, 0});
    m.OnSaveClick();
    EXPECT_EQ(rules::ParseMapData(test::readFile(maps() / "map_4.json")).Positions, m.positions);
}

TEST_F(EditorMapsOnTheEditor, ADamagedMapIsNeverReplacedByAnEmptyOne) {
    fs::create_directories(maps());
    std::ofstream(maps() / "map_5.json") << "{\"Positions\": [";
    engine_.prefs->setInt(EditorMaps::kLastMapEdit, 5);
    CreateMapManager& m = Start();
    EXPECT_TRUE(m.positions.empty());
    EXPECT_EQ(LinesWith("damaged"), 1u);
    // The list is empty because the file could not be read. Saving an empty list over an existing
    // file opens the popup instead, so the damaged text stays byte for byte and can still be
    // repaired by hand.
    m.OnSaveClick();
    EXPECT_TRUE(m.popupShown());
    EXPECT_EQ(test::readFile(maps() / "map_5.json"), "{\"Positions\": [");
}

}  // namespace
