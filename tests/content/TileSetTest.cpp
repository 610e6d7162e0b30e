#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "ContentSupport.h"
#include "board/CardArt.h"
#include "board/ResourceHelper.h"
#include "board/TileSet.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"

namespace {

using contenttest::AssetDir;

// Every tile set of the asset folder, by the number of its file.
std::map<int, TileSetData> AllTileSets() {
    std::map<int, TileSetData> sets;
    for (const auto& entry : std::filesystem::directory_iterator(AssetDir() / "tileset")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json") continue;
        sets.emplace(std::stoi(stem), contenttest::ReadRecord<TileSetData>("tileset/" + stem + ".json"));
    }
    return sets;
}

// Random dealing uses faces 0 to 17.
constexpr std::size_t kDealtFaces = 18;

TEST(TileSets, SevenSetsOfAtLeastEighteenDistinctFacesNamedAfterTheirFile) {
    const auto sets = AllTileSets();
    ASSERT_GE(sets.size(), 7u);
    for (const auto& [id, set] : sets) {
        SCOPED_TRACE("tileset/" + std::to_string(id));
        EXPECT_EQ(set.Id, id);
        EXPECT_FALSE(set.name.empty());
        EXPECT_GE(set.cards.size(), kDealtFaces);
        const std::set<std::string> distinct(set.cards.begin(), set.cards.end());
        EXPECT_EQ(distinct.size(), set.cards.size()) << "a face appears twice";
    }
}

TEST(TileSets, EveryBodyColourReadsAndEverySetHasABodyOfItsOwn) {
    std::set<std::pair<std::string, std::string>> bodies;
    for (const auto& [id, set] : AllTileSets()) {
        SCOPED_TRACE("tileset/" + std::to_string(id));
        for (const std::string& colour :
             {set.Base.face, set.Base.faceShade, set.Base.edge, set.Base.outline, set.Base.shadow})
            EXPECT_TRUE(CardArt::ParseColor(colour).has_value()) << colour;
        EXPECT_GT(set.Base.cornerRadius, 0.0f);
        EXPECT_LE(set.Base.cornerRadius, 0.5f);
        EXPECT_TRUE(bodies.emplace(set.Base.face, set.Base.edge).second)
            << "same face and edge as another set";
    }
}

// The game loads the sets through ResourceHelper and draws every face as a colour emoji: a face the font
// lacks would be the magenta placeholder, and a sequence of several code points (a variation selector, a
// joiner) would be drawn as a row of glyphs instead of one.
TEST(TileSets, EveryFaceLoadsThroughTheGameAsOneColourGlyph) {
    eng::Engine e;
    e.log.setEcho(false);
    e.assets = std::make_shared<eng::AssetStore>(AssetDir(), &e.log);
    e.renderer = eng::makeSdlOffscreenRenderer(64, 64, &e.log);
    auto* helper = e.scenes.createScene("First")->createChild("ResourceHelper")->add<ResourceHelper>();
    for (const auto& [id, data] : AllTileSets()) {
        SCOPED_TRACE("tileset/" + std::to_string(id));
        std::shared_ptr<const TileSet> set;
        helper->LoadTileSet(id, [&](const std::shared_ptr<const TileSet>& s) { set = s; });
        ASSERT_TRUE(set);
        EXPECT_EQ(set->Id, id);
        ASSERT_EQ(set->cards.size(), data.cards.size());
        ASSERT_TRUE(set->Base);
        for (std::size_t i = 0; i < set->cards.size(); ++i) {
            const eng::TexturePtr& face = set->cards[i];
            ASSERT_TRUE(face) << "face " << i;
            EXPECT_FALSE(face->placeholder()) << "face " << i << " " << data.cards[i];
            EXPECT_LE(face->width(), face->height() * 13 / 10) << "face " << i << " " << data.cards[i];
        }
    }
    EXPECT_FALSE(e.log.contains("falls back to tile set 1"));
    EXPECT_FALSE(e.log.contains("unreadable"));
}

}  // namespace
