#pragma once
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Text in its rectangle: font size in canvas units, colour, alignment, word wrap and rich-text tags
// (see parseRichText). `visibleCharacters` shows only the first characters (tags do not count), for text
// that types itself; -1 shows all. Lines that do not fit are drawn anyway (overflow).
class Label : public Graphic {
public:
    std::string text;
    float fontSize = 48;
    Color color = Color::white();
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wordWrap = true;
    bool richText = true;
    bool bold = false;
    std::string font;  // a font file; empty: DejaVu Sans (bold: DejaVu Sans Bold)
    float lineSpacing = 1;
    int visibleCharacters = -1;

    // The text a player reads (tags removed).
    std::string plainText() const;
    // The size the text takes at the current screen, in canvas units, wrapped at `width` (<= 0: no wrap).
    Vec2 preferredSize(float width = 0) const;

    void draw(Painter& painter, const Affine2& toPixels, Rect rect, float alpha, Color tint) override;

    // One laid-out piece: a texture of one run of a line, at a position in pixels of text space.
    struct Piece {
        TexturePtr texture;
        Vec2 offset;
        Color color;
    };
    struct Lines {
        std::vector<Piece> pieces;
        Vec2 size;  // pixels
    };
    // Lays the text out at a pixel size in a box `boxWidth` pixels wide: lines wrap at the box (with
    // wordWrap) and align in it; with boxWidth <= 0 nothing wraps and lines align on the widest.
    Lines layout(int pixelSize, float boxWidth) const;

private:
    const std::string& fontFor(bool boldRun) const;
    struct Cache {
        std::string text;
        int pixelSize = 0;
        float box = 0;
        int visible = -1;
        bool rich = true, bold = false, wrapOn = true;
        HAlign align = HAlign::Center;
        std::string font;
        Color color;
        float spacing = 1;
        Lines lines;
        bool valid = false;
    };
    mutable Cache cache_;
};

}  // namespace eng
