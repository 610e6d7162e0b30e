/*
 * Checks how an asset store turns names without extensions, relative to one folder, into files on
 * disk. Each test gets its own fixture, which lays a small tree in a temporary folder before the
 * body runs and points the store and its log there. Reading, resolving and existence are asked of
 * the same tree, so the laid names decide which extension wins, what counts as missing and what is
 * refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/storage/AssetStore.h"
#include "support/TempDir.h"

namespace {

using test::TempDir;

using eng::AssetStore;

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // An output stream does not create missing folders, so the parents have to exist before the
    // file is opened.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        writeFile(dir / "assets/mapdata/map_7.json", R"({"MapId":7})");
        writeFile(dir / "assets/mapdata/map_8.txt", "eight");
        writeFile(dir / "assets/mapdata/map_9.json", "nine as json");
        writeFile(dir / "assets/mapdata/map_9.txt", "nine as text");
        writeFile(dir / "assets/mapdata/empty.txt", "");
        writeFile(dir / "assets/tileset/1.png", "png");
        writeFile(dir / "assets/tileset/1.jpg", "jpg");
        writeFile(dir / "assets/fonts/DejaVuSans.ttf", "ttf");
        // Outside the asset folder: a path that escaped would find it.
        writeFile(dir / "secret.json", "secret");
    }
    // Members are built in declaration order, and the store's initialiser uses both the folder and
    // the log, so it has to stay last.
    TempDir dir;
    eng::Log log;
    AssetStore store{dir / "assets", &log};
};

TEST_F(Assets, TextIsReadFromJsonFirstThenTxt) {
    EXPECT_EQ(store.readText("mapdata/map_7"), R"({"MapId":7})");
    EXPECT_EQ(store.readText("mapdata/map_8"), "eight");
    EXPECT_EQ(store.readText("mapdata/map_9"), "nine as json");
    // An empty file answers an empty string, which keeps it distinct from the nullopt of a missing
    // one.
    EXPECT_EQ(store.readText("mapdata/empty"), "");
    EXPECT_EQ(store.readText("mapdata/map_10"), std::nullopt);
    EXPECT_EQ(store.readText("tileset/1"), std::nullopt);  // an image is not text
}

TEST_F(Assets, ResolveTriesTheExtensionsInTheOrderGiven) {
    EXPECT_EQ(store.resolve("tileset/1", AssetStore::kImage), dir / "assets/tileset/1.png");
    // Both images exist, so reversing the list changes the answer from the png to the jpg.
    EXPECT_EQ(store.resolve("tileset/1", {".jpg", ".png"}), dir / "assets/tileset/1.jpg");
    EXPECT_EQ(store.resolve("fonts/DejaVuSans", AssetStore::kFont), dir / "assets/fonts/DejaVuSans.ttf");
    EXPECT_EQ(store.resolve("fonts/DejaVuSans", AssetStore::kImage), std::nullopt);
    // A folder is not an asset.
    EXPECT_EQ(store.resolve("mapdata", {""}), std::nullopt);
}

TEST_F(Assets, ExistsFindsAnyKindOfAsset) {
    EXPECT_TRUE(store.exists("mapdata/map_8"));
    EXPECT_TRUE(store.exists("tileset/1"));
    EXPECT_TRUE(store.exists("fonts/DejaVuSans"));
    EXPECT_FALSE(store.exists("tileset/2"));
    EXPECT_FALSE(store.exists("mapdata"));
}

TEST_F(Assets, PathsThatLeaveTheAssetFolderAreRefusedAndLogged) {
    const std::string escapes[] = {
        "../secret",
        "mapdata/../../secret",
        "/etc/passwd",
        (dir / "secret").string(),
        "..\\secret",
        "C:secret",
        "",
    };
    for (const auto& path : escapes) {
        // A fresh log for each path keeps an earlier refusal from satisfying the check below.
        // Assigning in place keeps the address the store was given, and echo has to be turned off
        // again on the new value.
        log = eng::Log();
        log.setEcho(false);
        EXPECT_EQ(store.readText(path), std::nullopt) << path;
        EXPECT_FALSE(store.exists(path)) << path;
        EXPECT_TRUE(log.contains("asset path refused")) << path;
    }
    // A dot-dot inside a name is an ordinary name.
    writeFile(dir / "assets/mapdata/a..b.txt", "dots");
    EXPECT_EQ(store.readText("mapdata/a..b"), "dots");
}

}  // namespace
