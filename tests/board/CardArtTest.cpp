// The pictures drawn by code are worked out for one half (or quarter) and mirrored: at odd and even sizes
// the two halves must match and the middle column and row must be painted like the rest.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "board/CardArt.h"
#include "board/TileSet.h"

namespace {

Uint8 Alpha(const eng::Texture& t, int x, int y) {
    const SDL_Surface* s = t.surface();
    return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

Uint32 Pixel(const eng::Texture& t, int x, int y) {
    const SDL_Surface* s = t.surface();
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

struct Picture {
    std::string name;
    std::function<eng::TexturePtr(int)> make;
    // Opaque: the middle row and column are fully opaque away from the rim. Densest: a soft shape whose
    // middle is where it is densest. Lit: a ring whose middle is faint but not empty.
    enum class Middle { Opaque, Densest, Lit } middle;
};

const eng::Color kTop{0.9f, 0.8f, 0.6f, 1}, kBottom{0.5f, 0.4f, 0.3f, 1}, kRim{0.2f, 0.1f, 0.1f, 1};

const Picture kPictures[] = {
    {"body", [](int p) { return CardArt::Body(CardBodyStyle{}, p); }, Picture::Middle::Opaque},
    {"shadow", [](int p) { return CardArt::Shadow(CardBodyStyle{}, p); }, Picture::Middle::Densest},
    {"highlight", [](int p) { return CardArt::Highlight(CardBodyStyle{}, p); }, Picture::Middle::Opaque},
    {"glow", [](int p) { return CardArt::Glow(p); }, Picture::Middle::Lit},
    {"panel", [](int p) { return CardArt::Panel(p, p + 3, p * 0.2f, kTop, kBottom, kRim, 2); },
     Picture::Middle::Opaque},
    {"backdrop",
     [](int p) {
         return CardArt::Backdrop(p + 1, p, kTop, kBottom, eng::Color{1, 1, 1, 0.5f});
     },
     Picture::Middle::Opaque},
};

TEST(CardArt, PicturesAreMirroredAndWholeAtOddAndEvenSizes) {
    for (const Picture& picture : kPictures)
        for (int pixels : {9, 10, 31, 64}) {
            SCOPED_TRACE(picture.name + " at " + std::to_string(pixels));
            const eng::TexturePtr t = picture.make(pixels);
            const int w = t->width(), h = t->height();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w / 2; ++x)
                    ASSERT_EQ(Pixel(*t, x, y), Pixel(*t, w - 1 - x, y)) << x << "," << y;
            switch (picture.middle) {
                case Picture::Middle::Opaque:
                    for (int x = 2; x < w - 2; ++x)
                        EXPECT_EQ(Alpha(*t, x, h / 2), 255) << "middle row, x " << x;
                    for (int y = 2; y < h / 2; ++y)
                        EXPECT_EQ(Alpha(*t, w / 2, y), 255) << "middle column, y " << y;
                    break;
                case Picture::Middle::Densest: {
                    Uint8 densest = 0;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) densest = std::max(densest, Alpha(*t, x, y));
                    EXPECT_EQ(Alpha(*t, w / 2, h / 2), densest);
                    EXPECT_EQ(Alpha(*t, (w - 1) / 2, (h - 1) / 2), densest);
                    break;
                }
                case Picture::Middle::Lit:
                    EXPECT_GT(Alpha(*t, w / 2, h / 2), 0);
                    EXPECT_GT(Alpha(*t, (w - 1) / 2, (h - 1) / 2), 0);
                    break;
            }
        }
}

// Top and bottom of the shadow and highlight mirror each other as well (they are copied row for row).
TEST(CardArt, ShadowAndHighlightMirrorTopAndBottom) {
    for (int pixels : {9, 10, 31, 64})
        for (const eng::TexturePtr& t :
             {CardArt::Shadow(CardBodyStyle{}, pixels), CardArt::Highlight(CardBodyStyle{}, pixels)}) {
            SCOPED_TRACE(t->name() + " at " + std::to_string(pixels));
            for (int y = 0; y < t->height(); ++y)
                for (int x = 0; x < t->width(); ++x)
                    ASSERT_EQ(Pixel(*t, x, y), Pixel(*t, x, t->height() - 1 - y)) << x << "," << y;
        }
}

}  // namespace
