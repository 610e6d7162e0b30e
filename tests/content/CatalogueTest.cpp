#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ContentSupport.h"
#include "board/PathMap.h"
#include "board/ResourceHelper.h"
#include "board/ThemePreviewAsset.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"
#include "profile/PlayerUser.h"

namespace {

using contenttest::AssetDir;

constexpr int kLevels = 600;

ThemePreviewAsset Themes() {
    return contenttest::ReadRecord<ThemePreviewAsset>("catalogue/themes.json");
}
PathMap Packs() {
    return contenttest::ReadRecord<PathMap>("catalogue/packs.json");
}

// The image an asset path names loads as a picture (a missing or unreadable file is the placeholder).
class Images {
public:
    Images() : assets_(AssetDir()) {}
    void expectPicture(const std::string& path) {
        SCOPED_TRACE(path);
        const auto file = assets_.resolve(path, eng::AssetStore::kImage);
        ASSERT_TRUE(file.has_value()) << "no image at " << path;
        const eng::TexturePtr t = store_.image(*file);
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->placeholder());
    }
    eng::TexturePtr load(const std::string& path) {
        const auto file = assets_.resolve(path, eng::AssetStore::kImage);
        return file ? store_.image(*file) : nullptr;
    }

private:
    eng::AssetStore assets_;
    eng::TextureStore store_;
};

const ThemePreviewItem* Entry(const std::vector<ThemePreviewItem>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const ThemePreviewItem& i) { return i.id == id; });
    return it == list.end() ? nullptr : &*it;
}

TEST(ThemeCatalogue, TheGameReadsItAndANewPlayerStartsWithATileSetAndABackground) {
    eng::Engine e;
    e.log.setEcho(false);
    e.assets = std::make_shared<eng::AssetStore>(AssetDir(), &e.log);
    auto* helper = e.scenes.createScene("First")->createChild("ResourceHelper")->add<ResourceHelper>();
    const ThemePreviewAsset themes = Themes();
    EXPECT_EQ(helper->themeAsset.tileSetPreview, themes.tileSetPreview);
    EXPECT_EQ(helper->themeAsset.bgPreview, themes.bgPreview);
    EXPECT_GE(themes.tileSetPreview.size(), 7u);
    EXPECT_GE(themes.bgPreview.size(), 8u);

    // The profile's first selections must be entries that are open at level 1.
    const PlayerUser fresh;
    const ThemePreviewItem* tiles = Entry(themes.tileSetPreview, fresh.tilesID);
    const ThemePreviewItem* background = Entry(themes.bgPreview, fresh.backGroundID);
    ASSERT_TRUE(tiles);
    ASSERT_TRUE(background);
    EXPECT_LE(tiles->levelunlock, fresh.MaxLevelUnlockted);
    EXPECT_LE(background->levelunlock, fresh.MaxLevelUnlockted);
    EXPECT_EQ(background->starrequire, 0);
    ASSERT_TRUE(Entry(themes.tileSetPreview, 1));
    EXPECT_EQ(Entry(themes.tileSetPreview, 1)->levelunlock, 1);
}

TEST(ThemeCatalogue, EveryEntryNamesAssetsThatExist) {
    const ThemePreviewAsset themes = Themes();
    Images images;
    for (const ThemePreviewItem& item : themes.tileSetPreview) {
        SCOPED_TRACE("tile set " + std::to_string(item.id));
        EXPECT_TRUE(std::filesystem::exists(AssetDir() / ("tileset/" + std::to_string(item.id) + ".json")));
        images.expectPicture(item.previewSprite);
    }
    for (const ThemePreviewItem& item : themes.bgPreview) {
        SCOPED_TRACE("background " + std::to_string(item.id));
        images.expectPicture("background/BG_" + std::to_string(item.id));
        images.expectPicture(item.previewSprite);
    }
}

// The inventory's rules make some values meaningless or harmful; the catalogue avoids them.
TEST(ThemeCatalogue, EveryLockedEntryHasAWayToBeOpened) {
    const ThemePreviewAsset themes = Themes();
    for (const auto* list : {&themes.tileSetPreview, &themes.bgPreview}) {
        std::set<int> ids;
        for (const ThemePreviewItem& item : *list) {
            SCOPED_TRACE("id " + std::to_string(item.id));
            EXPECT_TRUE(ids.insert(item.id).second) << "listed twice";
            EXPECT_GE(item.levelunlock, 1);
            EXPECT_LE(item.levelunlock, kLevels);
            EXPECT_GE(item.prices, 0);
        }
    }
    int previousLevel = 0;
    for (const ThemePreviewItem& item : themes.tileSetPreview) {
        SCOPED_TRACE("tile set " + std::to_string(item.id));
        // On a tile set a star requirement only shows and disables the buy button.
        EXPECT_EQ(item.starrequire, 0);
        // A locked set without a price would offer its buy button for 0 coins.
        if (item.levelunlock > 1) {
            EXPECT_GT(item.prices, 0);
        }
        EXPECT_GE(item.levelunlock, previousLevel) << "the list shows sets in the order they open";
        previousLevel = item.levelunlock;
    }
    int previousStars = 0;
    for (const ThemePreviewItem& item : themes.bgPreview) {
        SCOPED_TRACE("background " + std::to_string(item.id));
        // A background without a star requirement opens as soon as the tab is shown, whatever its level.
        if (item.starrequire == 0) {
            EXPECT_EQ(item.levelunlock, 1);
        }
        // With a star requirement the buy button is disabled, so a price could never be paid.
        if (item.starrequire > 0) {
            EXPECT_EQ(item.prices, 0);
        }
        EXPECT_LE(item.starrequire, kLevels * 3);
        // The win panel grants the first listed background whose stars are reached: easier ones first.
        EXPECT_GE(item.starrequire, previousStars);
        previousStars = item.starrequire;
    }
}

TEST(PackCatalogue, TenPacksInLevelOrderWithNamesAndPictures) {
    const PathMap packs = Packs();
    ASSERT_EQ(packs.listMaps.size(), static_cast<std::size_t>(kLevels / 60));
    Images images;
    std::set<std::string> names;
    for (std::size_t i = 0; i < packs.listMaps.size(); ++i) {
        const PathInfor& p = packs.listMaps[i];
        SCOPED_TRACE("pack " + std::to_string(i));
        EXPECT_EQ(p.pacckID, static_cast<int>(i)) << "a pack's place in the list is its id";
        EXPECT_EQ(p.numberMap, 60);
        EXPECT_FALSE(p.packName.empty());
        EXPECT_TRUE(names.insert(p.packName).second) << "two packs named " << p.packName;
        images.expectPicture(p.imgBackground);
    }
}

TEST(Avatars, TwelveSquarePicturesNumberedFromZero) {
    Images images;
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE("avatar " + std::to_string(n));
        const eng::TexturePtr t = images.load("avatar/" + std::to_string(n));
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->placeholder());
        EXPECT_EQ(t->width(), t->height());
    }
}

}  // namespace
