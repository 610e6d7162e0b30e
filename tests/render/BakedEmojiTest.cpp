// The emoji look-up's baked pictures and the fonts found under the assets: what a browser's data package,
// which has neither the colour font nor the system's fonts, is drawn from.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Png.h"
#include "platform/storage/AssetStore.h"
#include "render/Stage.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

const char* const kApple = "\xF0\x9F\x8D\x8E";  // 1f34e
const char* const kLemon = "\xF0\x9F\x8D\x8B";  // 1f34b

// A plain square picture written as a PNG.
void writeSquare(const std::filesystem::path& file, int side, Uint8 r, Uint8 g, Uint8 b) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    ASSERT_EQ(savePng(s, file.string()), "");
    SDL_FreeSurface(s);
}

// A stage whose engine reads its assets from a temporary folder.
struct AssetStage {
    test::TempDir assets;
    Stage stage{100, 100, Stage::Back::Null};
    AssetStage() { stage.engine.assets = std::make_shared<AssetStore>(assets.path(), &stage.engine.log); }
    TextureStore& store() { return stage.renderer().textures(); }
    bool logged(std::string_view text) const { return stage.engine.log.contains(text); }
};

TEST(BakedEmoji, TheFileNameIsTheGlyphsCodePointsInHexadecimal) {
    const struct {
        const char* utf8;
        const char* name;
    } cases[] = {
        {kApple, "1f34e"},
        {"\xE2\x86\xA9\xEF\xB8\x8F", "21a9-fe0f"},  // leftwards arrow with hook and its emoji selector
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "1f44d-1f3fd"},  // a thumb with a skin tone
        {"A", "41"},
        {"", ""},
        {"\xF0\x9F\x8D", ""},  // cut short
        {"\x8D", ""},          // a continuation byte alone
        {"\xC3(", ""},         // a lead byte followed by no continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(bakedEmojiName(c.utf8), c.name) << c.name;
}

TEST(BakedEmoji, ABakedPictureIsDrawnInsteadOfTheFontAndAGlyphMissingFromItIsLoggedAndDrawnFromTheFont) {
    AssetStage a;
    writeSquare(a.assets / "emoji/1f34e.png", 6, 0, 255, 0);
    const TexturePtr apple = a.store().emoji(kApple);
    ASSERT_TRUE(apple);
    EXPECT_FALSE(apple->placeholder());
    EXPECT_EQ(apple->size(), (Vec2{6, 6}));
    EXPECT_EQ(texel(*apple, 2, 2), kGreen);
    EXPECT_EQ(apple->name(), std::string("emoji:") + kApple);
    EXPECT_EQ(a.store().emoji(kApple), apple);

    const TexturePtr lemon = a.store().emoji(kLemon);
    EXPECT_FALSE(lemon->placeholder());
    EXPECT_GT(lemon->width(), 64) << "not drawn from the font";
    EXPECT_TRUE(a.logged("emoji not baked: " + std::string(kLemon) + " (1f34b)"));
    EXPECT_FALSE(a.logged("emoji not baked: " + std::string(kApple)));
}

TEST(BakedEmoji, AssetsWithoutBakedPicturesDrawFromTheFontWithoutComplaint) {
    AssetStage a;
    const TexturePtr lemon = a.store().emoji(kLemon);
    EXPECT_GT(lemon->width(), 64);
    EXPECT_FALSE(a.logged("emoji not baked"));
}

TEST(BakedEmoji, ADamagedBakedPictureIsLoggedAndTheFontDrawsTheGlyph) {
    AssetStage a;
    std::filesystem::create_directories(a.assets / "emoji");
    a.assets.write("emoji/1f34e.png", "not a picture");
    const TexturePtr apple = a.store().emoji(kApple);
    EXPECT_FALSE(apple->placeholder());
    EXPECT_GT(apple->width(), 64);
    EXPECT_TRUE(a.logged("baked emoji cannot be read: "));
}

// A font named by a system path that does not exist (a browser has no /usr/share/fonts) opens from the
// assets' fonts folder, by file name; the assets' copy wins over the system's when both exist.
TEST(AssetFonts, AFontOpensFromTheAssetsFontsFolderByItsFileName) {
    const std::string kGone = "/no/such/fonts/DejaVuSans.ttf";
    TextureStore plain;
    const Vec2 regular = plain.measure(fonts::kText, 40, "Wide Words");
    const Vec2 bold = plain.measure(fonts::kBold, 40, "Wide Words");
    ASSERT_GT(regular.x, 0);
    ASSERT_NE(regular.x, bold.x);
    {
        AssetStage a;
        EXPECT_EQ(a.store().lineHeight(kGone, 40), 0);
        EXPECT_TRUE(a.logged("font cannot be opened: " + kGone));
    }
    AssetStage a;
    std::filesystem::create_directories(a.assets / "fonts");
    // The bold face under the regular face's name, so which file was opened shows in the widths.
    std::filesystem::copy_file(fonts::kBold, a.assets / "fonts/DejaVuSans.ttf");
    EXPECT_EQ(a.store().measure(kGone, 40, "Wide Words"), bold);
    EXPECT_EQ(a.store().measure(fonts::kText, 40, "Wide Words"), bold);
    EXPECT_EQ(a.store().measure(fonts::kBold, 40, "Wide Words"), bold);
    EXPECT_FALSE(a.logged("font cannot be opened"));
}

}  // namespace
