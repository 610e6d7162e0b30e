#pragma once
// What the art recipes draw with: emoji glyphs and text from the engine's texture store, card bodies from the
// game's own card art, placed the way the card template of the board layout places them.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "artgen/Raster.h"
#include "board/CardArt.h"
#include "board/GameViewAsset.h"
#include "board/TileSet.h"
#include "lib/ToolArgs.h"
#include "platform/render/Texture.h"

namespace artgen {

// A small seeded source for scattering shapes (SplitMix64), the same numbers on every machine.
class Scatter {
public:
    explicit Scatter(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi).
    float range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 40) / 16777216.0f;
    }

private:
    std::uint64_t state_;
};

// "U+1F34E" for an error text.
inline std::string CodePoints(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", cp);
        out += buf;
        i += n;
    }
    return out;
}

class Studio {
public:
    explicit Studio(CardViewTemplate card) : card_(std::move(card)) {}

    // The colour glyph of one emoji at the font's own size; a ToolError when the font lacks it.
    const Raster& emoji(const std::string& utf8) {
        auto it = emoji_.find(utf8);
        if (it != emoji_.end()) return it->second;
        const eng::TexturePtr t = store_.emoji(utf8);
        if (!t || t->placeholder())
            throw content::ToolError("the colour emoji font has no glyph for '" + utf8 + "' (" +
                                     CodePoints(utf8) + ")");
        return emoji_.emplace(utf8, Raster::FromTexture(*t)).first->second;
    }

    // One line of text in white (tint it when placing it); bold or regular DejaVu Sans.
    const Raster& text(const std::string& utf8, int pixels, bool bold = true) {
        const auto key = std::make_tuple(utf8, pixels, bold);
        auto it = text_.find(key);
        if (it != text_.end()) return it->second;
        const eng::TexturePtr t = store_.text(bold ? eng::fonts::kBold : eng::fonts::kText, pixels, utf8);
        if (!t) throw content::ToolError("the text font cannot be opened: " + std::string(eng::fonts::kBold));
        return text_.emplace(key, Raster::FromTexture(*t)).first->second;
    }

    // Writes text with its left edge at x and its vertical middle at y.
    void write(Raster& dst, const std::string& utf8, float x, float y, int pixels, Color colour,
               bool bold = true) {
        const Raster& t = text(utf8, pixels, bold);
        dst.draw(t, x, y - t.height() / 2.0f, static_cast<float>(t.width()), static_cast<float>(t.height()),
                 1, colour);
    }
    void writeCentred(Raster& dst, const std::string& utf8, float cx, float y, int pixels, Color colour,
                      bool bold = true) {
        write(dst, utf8, cx - text(utf8, pixels, bold).width() / 2.0f, y, pixels, colour, bold);
    }

    // A card of this body style showing the glyph, its body `side` pixels wide and centred at (cx, cy), with
    // the body's shadow; `tint` darkens body and face as the board does for a covered card.
    void card(Raster& dst, const CardBodyStyle& style, const std::string& face, float cx, float cy,
              float side, Color tint = {1, 1, 1, 1}) {
        const int px = std::max(8, static_cast<int>(std::lround(side)));
        const CardParts& parts = bodies(style, px);
        const float unit = side / card_.size.x;  // pixels per world unit of the card template
        const float shadowW = card_.shadowSize.x * unit, shadowH = card_.shadowSize.y * unit;
        // World y points up; the picture's y points down.
        const float sx = cx + card_.shadowOffset.x * unit, sy = cy - card_.shadowOffset.y * unit;
        dst.draw(parts.shadow, sx - shadowW / 2, sy - shadowH / 2, shadowW, shadowH);
        dst.draw(parts.body, cx - side / 2, cy - side / 2, side, side, 1, tint);
        const Raster& glyph = emoji(face);
        const float box = card_.faceSize * unit;
        const float k = box / std::max(glyph.width(), glyph.height());
        const float w = glyph.width() * k, h = glyph.height() * k;
        const float fx = cx + card_.faceOffset.x * unit, fy = cy - card_.faceOffset.y * unit;
        dst.draw(glyph, fx - w / 2, fy - h / 2, w, h, 1, tint);
    }

private:
    struct CardParts {
        Raster body, shadow;
    };
    const CardParts& bodies(const CardBodyStyle& style, int px) {
        const std::string key = eng::writeJson(style) + "@" + std::to_string(px);
        auto it = cards_.find(key);
        if (it != cards_.end()) return it->second;
        CardParts parts{Raster::FromTexture(*CardArt::Body(style, px)),
                        Raster::FromTexture(*CardArt::Shadow(style, px))};
        return cards_.emplace(key, std::move(parts)).first->second;
    }

    CardViewTemplate card_;
    eng::TextureStore store_;
    std::map<std::string, Raster> emoji_;
    std::map<std::tuple<std::string, int, bool>, Raster> text_;
    std::map<std::string, CardParts> cards_;
};

}  // namespace artgen
