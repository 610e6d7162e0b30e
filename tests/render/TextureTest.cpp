/*
 * Checks the texture store: colour emoji, image files, assets and rendered text. Most checks
 * compare shared pointers, so equal means the very same texture came from the cache and unequal
 * means another one was made. Tests that need only pixels or sizes use a bare TextureStore, while
 * those that look for log lines go through a Stage, whose renderer writes to the engine's log.
 * What cannot be loaded gives a magenta placeholder for images and emoji, but null for text.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

namespace {
// Whether some opaque pixel of the texture is neither grey nor a pure channel: r, g and b all differ.
bool hasColour(const Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Color c = texel(t, x, y);
            // A pure red (1, 0, 0) fails because g equals b, while (0.8, 0.2, 0.1) passes; the
            // alpha bound leaves out faint edge pixels.
            if (c.a > 0.8f && c.r != c.g && c.g != c.b && c.r != c.b) return true;
        }
    return false;
}
}  // namespace

TEST(Emoji, GlyphRendersInColourAndIsCached) {
    TextureStore store;
    auto apple = store.emoji("\xF0\x9F\x8D\x8E");  // red apple
    ASSERT_TRUE(apple);
    EXPECT_FALSE(apple->placeholder());
    EXPECT_GT(apple->width(), 64);
    EXPECT_TRUE(hasColour(*apple));
    EXPECT_EQ(store.emoji("\xF0\x9F\x8D\x8E"), apple);
}

TEST(Emoji, GlyphTheFontLacksGivesThePlaceholderAndOneLogLine) {
    Stage stage(100, 100, Stage::Back::Null);
    auto t = stage.renderer().textures().emoji("\xEE\x80\x80");  // a private-use code point
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->placeholder());
    // Asked for a second time so that the count below shows the failure is logged once, not on
    // each request.
    stage.renderer().textures().emoji("\xEE\x80\x80");
    int lines = 0;
    for (const auto& l : stage.engine.log.lines())
        lines += l.find("emoji cannot be drawn") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(Images, MissingFileIsLoggedAndDrawnAsAMagentaSquare) {
    Stage stage(100, 100);
    stage.camera(1)->background = kBlue;
    Sprite* s = stage.sprite("Broken", kWhite, 0, {0, 0, 0});
    s->texture = stage.renderer().textures().image("/no/such/image.png");
    EXPECT_TRUE(s->texture->placeholder());
    EXPECT_TRUE(stage.engine.log.contains("image cannot be read: /no/such/image.png"));
    const auto shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 50, 50), Color{1, 0, 1, 1}));
}

TEST(Images, MissingAssetWithoutAStoreIsAPlaceholder) {
    Stage stage(100, 100, Stage::Back::Null);
    EXPECT_TRUE(stage.renderer().textures().asset("background/BG_99")->placeholder());
    EXPECT_TRUE(stage.engine.log.contains("image asset not found: background/BG_99"));
}

TEST(Images, FileIsReadOnceWhileUsedAndKeepsItsPixels) {
    Stage stage(64, 32);
    stage.camera(1)->background = kGreen;
    const auto file = std::filesystem::temp_directory_path() / "larkspire-texture-test.png";
    // The test makes its own input: with nothing but the background in the scene, the screenshot
    // is a plain green 64 by 32 PNG.
    ASSERT_TRUE(stage.renderer().screenshot(file.string()));
    auto& store = stage.renderer().textures();
    auto a = store.image(file);
    EXPECT_EQ(a->width(), 64);
    EXPECT_EQ(a->height(), 32);
    EXPECT_EQ(texel(*a, 3, 3), kGreen);
    EXPECT_EQ(store.image(file), a);
    // Kept only while it is used: once every holder let it go, its pixels go too.
    const std::weak_ptr<const Texture> held = a;
    // This was the last owner, so the weak pointer expires only if the store holds no owning
    // reference itself.
    a.reset();
    EXPECT_TRUE(held.expired());
    // Reads the file from disk again, which is why it is removed only after this.
    auto again = store.image(file);
    EXPECT_EQ(texel(*again, 3, 3), kGreen);
    std::filesystem::remove(file);
}

TEST(Text, WhiteGlyphsCachedByFontSizeAndText) {
    TextureStore store;
    auto a = store.text(fonts::kText, 40, "Hello");
    ASSERT_TRUE(a);
    EXPECT_EQ(store.text(fonts::kText, 40, "Hello"), a);
    EXPECT_NE(store.text(fonts::kText, 41, "Hello"), a);
    EXPECT_NE(store.text(fonts::kBold, 40, "Hello"), a);
    // Empty text has no texture at all, so a caller must be ready for null.
    EXPECT_EQ(store.text(fonts::kText, 40, ""), nullptr);
    EXPECT_EQ(store.measure(fonts::kText, 40, "Hello"), a->size());
    // Two words and a space should be over twice as wide as one word; 1.9 leaves slack for
    // rounding.
    EXPECT_GT(store.measure(fonts::kText, 40, "Hello Hello").x, a->size().x * 1.9f);
}

TEST(Text, MissingFontGivesNoTextAndALogLine) {
    Stage stage(100, 100, Stage::Back::Null);
    EXPECT_EQ(stage.renderer().textures().text("/no/font.ttf", 30, "Hi"), nullptr);
    EXPECT_EQ(stage.renderer().textures().measure("/no/font.ttf", 30, "Hi"), Vec2());
    EXPECT_TRUE(stage.engine.log.contains("font cannot be opened: /no/font.ttf"));
}

TEST(Text, TextsNotAskedForAreLetGo) {
    TextureStore store;
    // Holding this pointer keeps the first texture alive, so the one made at the end cannot reuse
    // its address and pass for the same.
    const auto old = store.text(fonts::kText, 20, "0");
    for (int i = 1; i < 600; ++i) store.text(fonts::kText, 20, std::to_string(i));
    const auto kept = store.text(fonts::kText, 20, "kept");
    for (int frame = 0; frame < 400; ++frame) {
        // Asked for before each endFrame, so this text never goes a frame unused, while the
        // numbers go unused for all 400.
        store.text(fonts::kText, 20, "kept");
        store.endFrame();
    }
    EXPECT_EQ(store.text(fonts::kText, 20, "kept"), kept);
    EXPECT_NE(store.text(fonts::kText, 20, "0"), old);  // made again: the first was let go
}
