// The glyphs baked for the browser's build (tools/emojibake) are every glyph the game draws: a glyph the
// bake list lacks would be a magenta square there, with no colour font to fall back on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "emojibake/BakeList.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "shell/kit/Glyphs.h"
#include "support/Harness.h"
#include "support/ScreenWalk.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(LARKSPIRE_SOURCE_TREE) / "src";
const fs::path kAssets = fs::path(LARKSPIRE_SOURCE_TREE) / "assets";
constexpr int kBakedSide = 5;  // the stand-in pictures' size, which no glyph of the font has

// A copy of the assets (each folder linked) with an emoji folder of stand-in pictures for these glyphs.
class BakedAssets {
public:
    explicit BakedAssets(const std::vector<std::string>& glyphs) {
        for (const auto& entry : fs::directory_iterator(kAssets))
            fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename().string());
        fs::create_directories(dir_ / eng::kBakedEmojiFolder);
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kBakedSide, kBakedSide, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 200, 90, 255));
        for (const auto& g : glyphs) {
            const fs::path file = dir_ / eng::kBakedEmojiFolder / (eng::bakedEmojiName(g) + ".png");
            EXPECT_EQ(eng::savePng(s, file.string()), "") << file;
        }
        SDL_FreeSurface(s);
    }
    std::string path() const { return dir_.path().string(); }

private:
    test::TempDir dir_;
};

// The run past its start, then the screens walked once (tests/support/ScreenWalk.h): a glyph missing from
// the bake shows in the log afterwards.
void WalkTheScreens(test::Harness& h) {
    h.wait(5.5);
    test::WalkTheScreens(h, [](const eng::Node&, const std::string&) {});
}

TEST(BakedGlyphs, EveryGlyphTheScreensDrawIsBakedAndDrawnFromItsPicture) {
    BakedAssets assets(emojibake::BakeList(kAssets));
    test::Harness h({"--assets", assets.path()});
    WalkTheScreens(h);
    std::ostringstream missing;
    for (const auto& line : h.engine().log.lines())
        if (line.find("emoji not baked") != std::string::npos) missing << "\n  " << line;
    EXPECT_TRUE(missing.str().empty()) << "name them in shell/kit/Glyphs.h:" << missing.str();
    // The pictures shown are the baked ones, not the font's.
    const eng::TexturePtr close = h.node("UICanvas/LuckyWheel/Body/btnClose/Icon").get<eng::Image>()->texture;
    ASSERT_TRUE(close);
    EXPECT_EQ(close->size(), (eng::Vec2{kBakedSide, kBakedSide}));
}

// The walk sees a glyph left out of the bake: the coin, on most screens, and a tile set's face.
TEST(BakedGlyphs, AGlyphLeftOutOfTheBakeIsReportedByTheWalk) {
    std::vector<std::string> glyphs = emojibake::BakeList(kAssets);
    const std::vector<std::string> leftOut{Glyph::kCoin, "\xF0\x9F\x8D\x8E"};  // the coin, the apple
    std::erase_if(glyphs, [&](const std::string& g) { return std::ranges::count(leftOut, g) > 0; });
    BakedAssets assets(glyphs);
    test::Harness h({"--assets", assets.path()});
    WalkTheScreens(h);
    for (const auto& g : leftOut) EXPECT_TRUE(h.logged("emoji not baked: " + g)) << g;
}

// A glyph written as a literal anywhere in the game's sources (a text of emoji alone) is one of the table's,
// so a new one cannot skip the bake on a screen the walk does not reach.
TEST(BakedGlyphs, NoGlyphLiteralOfTheSourcesIsMissingFromTheTable) {
    // Drawn with the text font, as labels: the editor's arrows and the house advertisement's star.
    const std::set<std::string> kText{"\xE2\x97\x80", "\xE2\x96\xB6", "\xE2\x98\x85"};
    std::set<std::string> table;
    for (const char* g : Glyph::kNamed) table.insert(g);
    for (const char* g : Glyph::kAvatars) table.insert(g);
    // A string literal of non-ASCII characters alone, the first from U+2000 on (the symbols, not letters).
    const std::regex literal("\"([\\xe2-\\xf4][\\x80-\\xff]*)\"");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
                const std::string glyph = (*m)[1];
                EXPECT_TRUE(table.contains(glyph) || kText.contains(glyph))
                    << entry.path().lexically_relative(kSources).string() << ":" << number << " draws "
                    << glyph << ", which shell/kit/Glyphs.h does not name";
            }
        }
    }
    EXPECT_GT(files, 100) << "the sources were not found at " << kSources;
}

}  // namespace
