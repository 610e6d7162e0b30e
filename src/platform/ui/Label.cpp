/*
 * Breaks text into lines, finds a font size at which they fit a rectangle, and paints them as one
 * texture per run and line. The fit search calls measure at trial sizes, layoutLines turns a
 * measured text into textures, and preferredSize and textRect need just its size. The fit and the
 * laid-out lines are both kept in cache_, and renewing the fit drops the lines. Fonts are measured
 * at whole pixel sizes while rectangles and margins are in canvas units, so a scale is multiplied
 * in before measure and divided out after it.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichText.h"

namespace eng {

namespace {

Color times(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

// Null without an engine or a renderer; callers then fall back to an empty layout or to the plain
// fontSize.
TextureStore* store() {
    Engine* e = Engine::instance();
    return e && e->renderer ? &e->renderer->textures() : nullptr;
}

struct Token {
    enum class Kind { Word, Space, Break } kind;
    std::string text;
    std::size_t run;
};

// "Hi  you\n" gives Word, Space (both blanks in one), Word, Break. A run's end also ends a token,
// so a word that changes style midway becomes several Word tokens in a row. Splitting by byte is
// sound for UTF-8, as no multi-byte character contains a blank or newline byte.
std::vector<Token> tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> out;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        for (std::size_t i = 0; i < t.size();) {
            if (t[i] == '\n') {
                out.push_back({Token::Kind::Break, {}, r});
                ++i;
                continue;
            }
            const bool space = t[i] == ' ';
            std::size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
            out.push_back({space ? Token::Kind::Space : Token::Kind::Word, t.substr(i, j - i), r});
            i = j;
        }
    }
    return out;
}

// Cuts the runs after n characters.
void keepFirst(std::vector<TextRun>& runs, std::size_t n) {
    // With runs of 5 and 6 characters and n = 7, the first leaves 2 and the second is cut to 2.
    // With n = 0 one empty run stays, whose font still gives the line a height.
    std::size_t left = n;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t len = utf8Length(runs[i].text);
        if (len >= left) {
            runs[i].text = std::string(utf8Prefix(runs[i].text, left));
            runs.resize(i + 1);
            return;
        }
        left -= len;
    }
}

}  // namespace

// A font set on the label serves bold runs too. The defaults are static because a reference is
// returned.
const std::string& Label::fontFor(bool boldRun) const {
    static const std::string kRegular(fonts::kText), kBoldFont(fonts::kBold);
    if (!font.empty()) return font;
    return boldRun ? kBoldFont : kRegular;
}

std::string Label::plainText() const {
    return richText ? stripRichText(text) : text;
}

struct Label::Measured {
    struct Part {
        std::string text;
        // Index into runs below, which are already cut to the visible characters.
        std::size_t run;
        float x;  // pixels from the start of its line
    };
    std::vector<TextRun> runs;
    std::vector<std::vector<Part>> lines;
    std::vector<float> widths;
    Vec2 size;  // pixels: the widest line, and the lines' height
};

// Returns no lines without a texture store, text or a positive size, and at least one line
// otherwise. wholeText ignores visibleCharacters.
Label::Measured Label::measure(int pixelSize, float boxWidth, bool wrap, bool wholeText) const {
    Measured out;
    TextureStore* ts = store();
    if (!ts || text.empty() || pixelSize <= 0) return out;
    out.runs = richText ? parseRichText(text, color, bold) : std::vector<TextRun>{{text, color, bold}};
    std::vector<TextRun>& runs = out.runs;
    if (visibleCharacters >= 0 && !wholeText) keepFirst(runs, static_cast<std::size_t>(visibleCharacters));

    // Greedy lines of tokens.
    std::vector<std::vector<const Token*>> lines(1);
    // The lines hold pointers into this vector, so it must neither change nor go away before the
    // parts are built.
    const std::vector<Token> tokens = tokenize(runs);
    wrap = wrap && boxWidth > 0;
    float x = 0;
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Break) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        const float w = ts->measure(fontFor(runs[t.run].bold), pixelSize, t.text).x;
        // With a box of 100, "aaa" (40), a space (10) and a bold "bb" (30) reach x = 80. A glued
        // piece of 25 would end at 105, so "bb" moves down with it and the new line reaches 55.
        // The test x > 0 lets a word wider than the box stay on a line of its own instead of
        // breaking forever onto empty ones.
        if (t.kind == Token::Kind::Word && wrap && x > 0 && x + w > boxWidth) {
            // A word split over runs ("<b>Wort</b>,") breaks as one: the pieces before this one with no space
            // between go down with it, unless they are all the line holds.
            std::vector<const Token*>& line = lines.back();
            std::size_t glued = line.size();
            while (glued > 0 && line[glued - 1]->kind == Token::Kind::Word) --glued;
            std::vector<const Token*> carried;
            if (glued > 0) carried.assign(line.begin() + static_cast<std::ptrdiff_t>(glued), line.end());
            line.resize(line.size() - carried.size());
            while (!line.empty() && line.back()->kind == Token::Kind::Space) line.pop_back();
            x = 0;
            for (const Token* c : carried) x += ts->measure(fontFor(runs[c->run].bold), pixelSize, c->text).x;
            lines.push_back(std::move(carried));
        }
        // Blanks at the start of a later line are dropped when wrapping, or they would shift its
        // words; the first line keeps its own.
        if (t.kind == Token::Kind::Space && x == 0 && lines.size() > 1 && lines.back().empty() && wrap)
            continue;
        lines.back().push_back(&t);
        x += w;
    }

    int lineHeight = 0;
    for (const TextRun& r : runs)
        lineHeight = std::max(lineHeight, ts->lineHeight(fontFor(r.bold), pixelSize));
    // No runs to take a height from: the label's own font stands in.
    if (lineHeight == 0) lineHeight = ts->lineHeight(fontFor(bold), pixelSize);

    // Each line: parts of consecutive tokens of one run.
    float widest = 0;
    for (const auto& line : lines) {
        std::vector<Measured::Part> parts;
        for (const Token* t : line) {
            if (!parts.empty() && parts.back().run == t->run)
                parts.back().text += t->text;
            else
                parts.push_back({t->text, t->run, 0});
        }
        float lx = 0;
        // The joined text is measured afresh, so offsets and widths match the strings that become
        // textures; the token widths above served just to choose the breaks.
        for (auto& p : parts) {
            p.x = lx;
            lx += ts->measure(fontFor(runs[p.run].bold), pixelSize, p.text).x;
        }
        out.widths.push_back(lx);
        widest = std::max(widest, lx);
        out.lines.push_back(std::move(parts));
    }
    // Three lines of 20 pixels at a spacing of 1.5 make 90.
    out.size = {widest, out.lines.size() * (lineHeight * lineSpacing)};
    return out;
}

Label::Lines Label::layoutLines(int pixelSize, float boxWidth, bool wrap) const {
    Lines out;
    TextureStore* ts = store();
    const Measured m = measure(pixelSize, boxWidth, wrap, false);
    if (!ts || m.lines.empty()) return out;
    const float step = m.size.y / m.lines.size();
    const float box = boxWidth > 0 ? boxWidth : m.size.x;
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        // In a box of 200 a line of 140 has 60 to spare: it starts at 0, 30 or 60. A line wider
        // than the box gives a negative start, so centred text overhangs both sides equally.
        const float slack = box - m.widths[i];
        const float x0 = hAlign == HAlign::Left ? 0 : hAlign == HAlign::Center ? slack / 2 : slack;
        for (const auto& p : m.lines[i])
            if (auto tex = ts->text(fontFor(m.runs[p.run].bold), pixelSize, p.text))
                out.pieces.push_back({tex, {x0 + p.x, i * step}, m.runs[p.run].color});
    }
    out.size = m.size;
    return out;
}

Label::Lines Label::layout(int pixelSize, float boxWidth) const {
    return layoutLines(pixelSize, boxWidth, wordWrap);
}

Vec2 Label::preferredSize(float width) const {
    const float s = canvasScale();
    const Measured m = measure(static_cast<int>(std::lround(fontSize * s)), width * s, wordWrap, false);
    return m.size * (1 / s);
}

Label::Fitted Label::workOutFit(Vec2 rectSize, float scale) const {
    Fitted fit{fontSize, 0, false};
    TextureStore* ts = store();
    if (!ts || text.empty() || scale <= 0) return fit;
    const Node* n = node();
    const bool onControl = n && (n->get<Control>() || (n->parent() && n->parent()->get<Control>()));
    // The margin on a control goes with the font it is drawn at.
    const auto margin = [&](int px) {
        // A font of 40 units gets 12 on each side. The cap of a quarter of the width leaves at
        // least half of it for text.
        return onControl ? std::min(kControlMargin * px / scale, rectSize.x / 4) : 0;
    };
    const auto boxWidth = [&](int px) { return (rectSize.x - 2 * margin(px)) * scale; };
    const float boxH = rectSize.y * scale;
    const int full = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // Decided once at the full size and kept while shrinking, so a smaller font cannot turn a
    // one-line label into a wrapped one.
    fit.wrap = wordWrap && boxH >= 2 * ts->lineHeight(fontFor(bold), full) * lineSpacing;
    // Measures the whole text even while it types itself, so the font does not change as
    // characters appear.
    const auto sizeAt = [&](int px) { return measure(px, boxWidth(px), fit.wrap, true).size; };
    const auto fits = [&](int px) {
        const Vec2 size = sizeAt(px);
        return size.x <= boxWidth(px) && size.y <= boxH;
    };

    int px = full;
    const Vec2 atFull = sizeAt(full);
    // Rounded up so as not to go below the share: 48 pixels at 0.6 gives 29.
    const int least = std::min(full, std::max(1, static_cast<int>(std::ceil(full * minFontScale))));
    if (atFull.x > boxWidth(full) || atFull.y > boxH) {
        if (!fit.wrap) {
            // One line scales with its font: start from the size the width and height ask for, then step the
            // pixel or two that hinting and the margin move it.
            const float ratio =
                std::min(atFull.x > 0 ? boxWidth(full) / atFull.x : 1, atFull.y > 0 ? boxH / atFull.y : 1);
            px = std::clamp(static_cast<int>(std::floor(full * ratio)), least, full - 1);
            while (px > least && !fits(px)) --px;
            while (px + 1 < full && fits(px + 1)) ++px;
        } else {
            // Wrapped lines do not scale evenly: the largest size that fits, by halving.
            int lo = least, hi = full - 1;
            while (lo < hi) {
                // Rounding up matters: with lo and hi one apart, rounding down would give mid = lo
                // and never end. If nothing fits, lo is still the least size.
                const int mid = (lo + hi + 1) / 2;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            px = lo;
        }
        // Set just when the font shrank; otherwise size stays exactly fontSize, without the
        // rounding to whole pixels.
        fit.size = px / scale;
    }
    fit.margin = margin(px);
    return fit;
}

const Label::Fitted& Label::fitFor(Vec2 rectSize, float scale) const {
    Cache& c = cache_;
    const auto from = std::tie(text, font, fontSize, minFontScale, lineSpacing, scale, rectSize.x, rectSize.y,
                               richText, bold, wordWrap);
    auto kept = std::tie(c.text, c.font, c.fontSize, c.minScale, c.spacing, c.scale, c.rect.x, c.rect.y,
                         c.rich, c.bold, c.wrapOn);
    // The lines must go with the fit, since draw does not compare text, font or spacing itself.
    // The returned reference is into the cache, so a later call can change what it shows.
    if (!c.fitValid || kept != from) {
        c.fit = workOutFit(rectSize, scale);
        kept = from;
        c.fitValid = true;
        c.linesValid = false;
    }
    return c.fit;
}

float Label::fittedSize() const {
    const Node* n = node();
    if (!n) return fontSize;
    const Rect r = placementOf(*n).rect;
    return fitFor({r.w, r.h}, canvasScale()).size;
}

Rect Label::textRect() const {
    const Node* n = node();
    if (!n) return {};
    const Rect r = placementOf(*n).rect;
    const float s = canvasScale();
    const Fitted& fit = fitFor({r.w, r.h}, s);
    const float box = (r.w - 2 * fit.margin) * s;
    // Measures the visible characters alone, so the rectangle grows as text types itself, while
    // the fit stays that of the whole text.
    const Vec2 size =
        measure(static_cast<int>(std::lround(fit.size * s)), box, fit.wrap, false).size * (1 / s);
    const float slack = r.w - 2 * fit.margin - size.x;
    const float x = r.x + fit.margin +
                    (hAlign == HAlign::Left     ? 0
                     : hAlign == HAlign::Center ? slack / 2
                                                : slack);
    const float y = vAlign == VAlign::Top      ? r.y
                    : vAlign == VAlign::Middle ? r.y + (r.h - size.y) / 2
                                               : r.y + r.h - size.y;
    return {x, y, size.x, size.y};
}

void Label::draw(Painter& painter, const Affine2& toPixels, Rect rect, float alpha, Color tint) {
    // Length of the transformed x axis: pixels per unit, whatever the rotation.
    const float s = std::hypot(toPixels.a, toPixels.b);
    if (s <= 0) return;
    // Must come before the linesValid test, as it may clear that flag. It takes the canvas scale,
    // not s, so a node scaled by an animation keeps its fit and just has its lines laid out again
    // at the new pixel size.
    const Fitted& fit = fitFor({rect.w, rect.h}, canvasScale());
    const int px = std::max(1, static_cast<int>(std::lround(fit.size * s)));
    const float box = (rect.w - 2 * fit.margin) * s;
    Cache& c = cache_;
    // The label's colour is stored in the pieces and so is compared; tint and alpha are applied
    // while painting and can change without a new layout.
    if (!c.linesValid || c.pixelSize != px || c.box != box || c.visible != visibleCharacters ||
        !(c.color == color) || c.align != hAlign) {
        c.lines = layoutLines(px, box, fit.wrap);
        std::tie(c.pixelSize, c.box, c.visible, c.color, c.align) =
            std::tie(px, box, visibleCharacters, color, hAlign);
        c.linesValid = true;
    }
    const float blockH = c.lines.size.y / s;
    const float y0 = vAlign == VAlign::Top      ? rect.y
                     : vAlign == VAlign::Middle ? rect.y + (rect.h - blockH) / 2
                                                : rect.y + rect.h - blockH;
    const float x0 = rect.x + fit.margin;
    for (const Piece& p : c.lines.pieces) {
        // Dividing by s cancels the transform's scale: a texture 120 pixels wide at s = 1.5
        // becomes 80 units and is painted 120 pixels wide again.
        const Rect r{x0 + p.offset.x / s, y0 + p.offset.y / s, p.texture->width() / s,
                     p.texture->height() / s};
        painter.rect(p.texture.get(), toPixels, r, {0, 0, 1, 1}, times(p.color, tint, alpha));
    }
}

// Storing the string is enough: the next fitFor finds it different and renews fit and lines.
void setLabelText(Node* node, std::string text) {
    if (auto* label = node ? node->get<Label>() : nullptr) label->text = std::move(text);
}

}  // namespace eng
