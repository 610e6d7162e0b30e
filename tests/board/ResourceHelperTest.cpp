/*
 * Runs a ResourceHelper over a temporary asset folder and checks what it loads, what it falls back
 * to and which theme entries it marks as unlocked. Each test writes the JSON it needs, calls the
 * helper and reads the outcome from a callback, the helper's lists or the engine's log. The log
 * also serves as the load counter that makes the cache visible. The fixture creates its helper
 * before the test body runs, so a catalogue written in a test takes a newly created helper to be
 * seen.
 */
#include <gtest/gtest.h>

#include "board/ResourceHelper.h"
#include "platform/core/Engine.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"
#include "profile/ControlPlayerUser.h"
#include "support/Harness.h"

namespace {

struct Resources : testing::Test {
    Resources() {
        e.log.setEcho(false);
        e.assets = std::make_shared<eng::AssetStore>(dir.path(), &e.log);
        // The catalogue folder stays empty here, so the helper made below starts without themes.
        for (const char* sub : {"tileset", "mapdata", "catalogue"})
            std::filesystem::create_directories(dir / sub);
        for (int id : {3, 4}) tileSet(id);
        helper = e.scenes.createScene("First")->createChild("ResourceHelper")->add<ResourceHelper>();
    }
    void tileSet(int id) {
        dir.write("tileset/" + std::to_string(id) + ".json",
                  R"({"Id":)" + std::to_string(id) + R"(,"name":"Set","cards":["A","B","C"]})");
    }
    // A cache hit writes no such line, so the count rises only when the file is read again.
    int loads(int id) {
        int n = 0;
        for (const auto& line : e.log.lines())
            n += line.find("tile set tileset/" + std::to_string(id) + " loaded") != std::string::npos;
        return n;
    }
    // The callback writes to a local, so it has to run before LoadTileSet returns; -1 means it did
    // not.
    int load(int id) {
        int got = -1;
        helper->LoadTileSet(id, [&](const std::shared_ptr<const TileSet>& set) { got = set->Id; });
        return got;
    }

    // Declared before the engine, so it is destroyed after it and the folder outlasts the asset
    // store.
    test::TempDir dir;
    eng::Engine e;
    ResourceHelper* helper = nullptr;
};

TEST_F(Resources, TheTileSetCacheHoldsTheLastSetOnly) {
    EXPECT_EQ(load(3), 3);
    EXPECT_EQ(load(3), 3);
    EXPECT_EQ(loads(3), 1);
    // Loading 4 pushes 3 out, so the next request for 3 reads its file a second time.
    EXPECT_EQ(load(4), 4);
    EXPECT_EQ(load(3), 3);
    EXPECT_EQ(loads(3), 2);
    EXPECT_EQ(loads(4), 1);
    helper->LoadTileSet(3, {});  // an empty callback is skipped; the cache still holds 3
    EXPECT_EQ(loads(3), 2);
}

TEST_F(Resources, AMissingTileSetFallsBackToTileSetOne) {
    dir.write("tileset/1.json", R"({"Id":1,"cards":["A","B","C","D"]})");
    std::shared_ptr<const TileSet> got;
    helper->LoadTileSet(9, [&](const std::shared_ptr<const TileSet>& set) { got = set; });
    ASSERT_TRUE(got);
    // The fixture's own sets have three cards, so four can come only from set 1.
    EXPECT_EQ(got->cards.size(), 4u);
    EXPECT_TRUE(e.log.contains("tile set missing: tileset/9"));
    EXPECT_TRUE(e.log.contains("tile set 9 falls back to tile set 1"));
}

TEST_F(Resources, AMissingMapHandsOverLevelOnesText) {
    dir.write("mapdata/map_1.json", "level one");
    dir.write("mapdata/map_12.json", "level twelve");
    std::string text;
    helper->GetMapData(12, [&](const std::string& t) { text = t; });
    EXPECT_EQ(text, "level twelve");
    EXPECT_FALSE(e.log.contains("load aest null"));
    helper->GetMapData(7, [&](const std::string& t) { text = t; });
    // The variable still held level twelve's text, so this also shows that the callback ran again.
    EXPECT_EQ(text, "level one");
    EXPECT_TRUE(e.log.contains("load aest null 7Load Default mapdata/map_1"));
}

TEST_F(Resources, UnlockListsOpenAnEntryByLevelOrByOwnership) {
    dir.write(
        "catalogue/themes.json",
        R"({"tileSetPreview":[{"id":1,"levelunlock":0},{"id":5,"levelunlock":5},{"id":6,"levelunlock":5}],
                  "bgPreview":[{"id":2,"levelunlock":5,"starrequire":9}]})");
    // While the first helper lives, another cannot take over Instance. Destroying it frees the
    // place for a third, which then reads the catalogue written above.
    auto* fresh = e.scenes.scene("First")->createChild("Again")->add<ResourceHelper>();
    EXPECT_NE(ResourceHelper::Instance, fresh) << "a second helper removes itself";
    helper->node()->destroy();
    helper = e.scenes.scene("First")->createChild("Reloaded")->add<ResourceHelper>();
    ASSERT_EQ(ResourceHelper::Instance, helper);

    // The profile has to be in the prefs before ControlPlayerUser is added, as ownership of tile 6
    // comes from it.
    e.prefs = eng::Prefs::openInMemory(&e.log);
    e.prefs->setString("DataPlayer",
                       R"({"MaxLevelUnlockted":4,"listTileUnlock":[6],"listbackgroundUnlock":[]})");
    e.scenes.scene("First")->createChild("ControlPlayerUser")->add<ControlPlayerUser>();
    struct Case {
        int maxLevel;
        std::vector<bool> tiles, backgrounds;
    };
    // At level 4, tile 1 is open (needs 0), tile 5 is locked (needs 5) and tile 6 is open because
    // it is owned. At level 5 all are open, so the bound is inclusive; the background's
    // starrequire of 9 does not hold it back.
    const Case cases[] = {{4, {true, false, true}, {false}}, {5, {true, true, true}, {true}}};
    for (const Case& c : cases) {
        ControlPlayerUser::Instance->player.MaxLevelUnlockted = c.maxLevel;
        helper->InitGamePlay();
        // Still three on the second pass: InitGamePlay rebuilds the list instead of appending to
        // it.
        ASSERT_EQ(helper->listTiles.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(helper->listTiles[i].IsUnlocked, c.tiles[i]) << "level " << c.maxLevel << " tile " << i;
            EXPECT_EQ(helper->listTiles[i].IdBg, helper->listTiles[i].ItemData.id);
            EXPECT_FALSE(helper->listTiles[i].IsNew);
        }
        ASSERT_EQ(helper->listDataBg.size(), 1u);
        EXPECT_EQ(helper->listDataBg[0].IsUnlocked, c.backgrounds[0]);
    }
}

TEST_F(Resources, WithoutACatalogueTheListsStayEmptyAndTheLogSaysSo) {
    EXPECT_TRUE(e.log.contains("no theme catalogue at catalogue/themes"));
    EXPECT_TRUE(helper->themeAsset.tileSetPreview.empty());
    EXPECT_TRUE(helper->themeAsset.bgPreview.empty());
}

}  // namespace
