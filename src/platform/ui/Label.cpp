#include "platform/ui/Label.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RichText.h"

namespace eng {

namespace {

Color times(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

TextureStore* store() {
    Engine* e = Engine::instance();
    return e && e->renderer ? &e->renderer->textures() : nullptr;
}

struct Token {
    enum class Kind { Word, Space, Break } kind;
    std::string text;
    std::size_t run;
};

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

const std::string& Label::fontFor(bool boldRun) const {
    static const std::string kRegular(fonts::kText), kBoldFont(fonts::kBold);
    if (!font.empty()) return font;
    return boldRun ? kBoldFont : kRegular;
}

std::string Label::plainText() const {
    return richText ? stripRichText(text) : text;
}

Label::Lines Label::layout(int pixelSize, float boxWidth) const {
    Lines out;
    TextureStore* ts = store();
    if (!ts || text.empty() || pixelSize <= 0) return out;
    std::vector<TextRun> runs =
        richText ? parseRichText(text, color, bold) : std::vector<TextRun>{{text, color, bold}};
    if (visibleCharacters >= 0) keepFirst(runs, static_cast<std::size_t>(visibleCharacters));

    // Greedy lines of tokens.
    std::vector<std::vector<const Token*>> lines(1);
    const std::vector<Token> tokens = tokenize(runs);
    const bool wrap = wordWrap && boxWidth > 0;
    float x = 0;
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Break) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        const float w = ts->measure(fontFor(runs[t.run].bold), pixelSize, t.text).x;
        if (t.kind == Token::Kind::Word && wrap && x > 0 && x + w > boxWidth) {
            while (!lines.back().empty() && lines.back().back()->kind == Token::Kind::Space)
                lines.back().pop_back();
            lines.emplace_back();
            x = 0;
        }
        if (t.kind == Token::Kind::Space && x == 0 && lines.size() > 1 && lines.back().empty() && wrap)
            continue;
        lines.back().push_back(&t);
        x += w;
    }

    int lineHeight = 0;
    for (const TextRun& r : runs)
        lineHeight = std::max(lineHeight, ts->lineHeight(fontFor(r.bold), pixelSize));
    if (lineHeight == 0) lineHeight = ts->lineHeight(fontFor(bold), pixelSize);
    const float step = lineHeight * lineSpacing;

    // Each line: pieces of consecutive tokens of one run, then aligned in the box.
    struct Pending {
        std::string text;
        std::size_t run;
        float x;
    };
    std::vector<std::vector<Pending>> laid;
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        std::vector<Pending> pieces;
        for (const Token* t : line) {
            if (!pieces.empty() && pieces.back().run == t->run)
                pieces.back().text += t->text;
            else
                pieces.push_back({t->text, t->run, 0});
        }
        float lx = 0;
        for (auto& p : pieces) {
            p.x = lx;
            lx += ts->measure(fontFor(runs[p.run].bold), pixelSize, p.text).x;
        }
        widths.push_back(lx);
        widest = std::max(widest, lx);
        laid.push_back(std::move(pieces));
    }
    const float box = boxWidth > 0 ? boxWidth : widest;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const float slack = box - widths[i];
        const float x0 = hAlign == HAlign::Left ? 0 : hAlign == HAlign::Center ? slack / 2 : slack;
        for (const auto& p : laid[i])
            if (auto tex = ts->text(fontFor(runs[p.run].bold), pixelSize, p.text))
                out.pieces.push_back({tex, {x0 + p.x, i * step}, runs[p.run].color});
    }
    out.size = {widest, laid.size() * step};
    return out;
}

Vec2 Label::preferredSize(float width) const {
    const float s = canvasScale();
    const Lines l = layout(static_cast<int>(std::lround(fontSize * s)), width * s);
    return l.size * (1 / s);
}

void Label::draw(Painter& painter, const Affine2& toPixels, Rect rect, float alpha, Color tint) {
    const float s = std::hypot(toPixels.a, toPixels.b);
    if (s <= 0) return;
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * s)));
    const float box = rect.w * s;
    Cache& c = cache_;
    if (!c.valid || c.text != text || c.pixelSize != px || c.box != box || c.visible != visibleCharacters ||
        c.rich != richText || c.bold != bold || c.wrapOn != wordWrap || c.font != font ||
        !(c.color == color) || c.spacing != lineSpacing || c.align != hAlign) {
        c = Cache{text,   px,   box,   visibleCharacters, richText,        bold, wordWrap,
                  hAlign, font, color, lineSpacing,       layout(px, box), true};
    }
    const float blockH = c.lines.size.y / s;
    const float y0 = vAlign == VAlign::Top      ? rect.y
                     : vAlign == VAlign::Middle ? rect.y + (rect.h - blockH) / 2
                                                : rect.y + rect.h - blockH;
    for (const Piece& p : c.lines.pieces) {
        const Rect r{rect.x + p.offset.x / s, y0 + p.offset.y / s, p.texture->width() / s,
                     p.texture->height() / s};
        painter.rect(p.texture.get(), toPixels, r, {0, 0, 1, 1}, times(p.color, tint, alpha));
    }
}

}  // namespace eng
