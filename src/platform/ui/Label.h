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
// that types itself; -1 shows all.
//
// The text fits its rectangle. With wordWrap, a label whose rectangle holds two lines at its font size wraps
// (a message, a tip) and then shrinks its font until the lines fit the height (and a word longer than a
// line fits the width); any other label is one line (a caption, a button, a number) and shrinks until it
// fits the width and the height. The font goes down to minFontScale of fontSize, no further: what still
// does not fit is drawn over the edges. A label on a control (one on its own node or its parent's) keeps
// kControlMargin of the font size it is drawn at free inside its left and right edges, so its text never
// touches the control's rim. The fit is worked out once for a text, font size, rectangle and screen, and
// kept.
class Label : public Graphic {
public:
    static constexpr float kControlMargin = 0.3f;

    std::string text;
    float fontSize = 48;
    float minFontScale = 0.6f;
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
    // The size the text takes at fontSize at the current screen, in canvas units, wrapped at `width`
    // (<= 0: no wrap).
    Vec2 preferredSize(float width = 0) const;
    // The font size the text is drawn at in the label's rectangle at the current screen: fontSize, or less
    // so that it fits.
    float fittedSize() const;
    // Where the drawn lines lie in the label's rectangle at the current screen, in the label's own units.
    Rect textRect() const;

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
    // The lines broken and measured, before any texture is made.
    struct Measured;
    Measured measure(int pixelSize, float boxWidth, bool wrap, bool wholeText) const;
    Lines layoutLines(int pixelSize, float boxWidth, bool wrap) const;
    const std::string& fontFor(bool boldRun) const;

    // How the text fits a rectangle: the font size and margin in canvas units, and whether it wraps.
    struct Fitted {
        float size = 0;
        float margin = 0;
        bool wrap = false;
    };
    // The fit in a rectangle of that size (own units) at a screen of that scale, kept until one of the
    // things it was worked out from changes.
    const Fitted& fitFor(Vec2 rectSize, float scale) const;
    Fitted workOutFit(Vec2 rectSize, float scale) const;

    struct Cache {
        // What the fit was worked out from.
        std::string text, font;
        float fontSize = 0, minScale = 0, spacing = 0, scale = 0;
        Vec2 rect;
        bool rich = true, bold = false, wrapOn = true;
        bool fitValid = false;
        Fitted fit;
        // What the lines were laid out for.
        int pixelSize = 0;
        float box = 0;
        int visible = -1;
        HAlign align = HAlign::Center;
        Color color;
        Lines lines;
        bool linesValid = false;
    };
    mutable Cache cache_;
};

// Sets the text of the label on `node`; nothing without a node or without a label on it.
void setLabelText(Node* node, std::string text);

}  // namespace eng
