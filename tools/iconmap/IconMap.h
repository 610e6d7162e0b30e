#pragma once
// The level icons: a level's board dealt and drawn by the game's own card views, seen from above, fitted
// and centred in a small square with a transparent background.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelIcon.h"
#include "lib/MapFiles.h"
#include "lib/ToolArgs.h"
#include "platform/core/Engine.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/storage/AssetStore.h"

namespace iconmap {

// Colours of an icon's PNG palette (see WritePng).
constexpr int kPngColours = 128;

using LevelIcon::Image;

// At most maxColours colours (one of them fully transparent), chosen by median cut over the colours weighted
// by how many pixels show them, alpha included; every pixel takes the colour of its box.
struct Palette {
    std::vector<SDL_Color> colours;
    std::vector<std::uint8_t> index;  // per pixel
};

inline Palette Quantise(const Image& image, int maxColours) {
    // Colours are compared premultiplied, so faint pixels of a shadow do not spend entries on their hue.
    using Key = std::array<int, 4>;
    const auto keyOf = [](const std::uint8_t* p) {
        return Key{p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255, p[3]};
    };
    std::map<Key, long> counts;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < pixels; ++i)
        if (image.rgba[i * 4 + 3] > 0) ++counts[keyOf(&image.rgba[i * 4])];
    struct Entry {
        Key key;
        long count;
    };
    std::vector<Entry> entries;
    for (const auto& [key, count] : counts) entries.push_back({key, count});

    // A box is a run [begin, end) of entries; split the one with the widest channel (times its pixels)
    // at its weighted median until the palette is full.
    struct Box {
        std::size_t begin, end;
    };
    const auto spread = [&](const Box& b, int& channel) {
        long best = -1;
        for (int c = 0; c < 4; ++c) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i)
                lo = std::min(lo, entries[i].key[c]), hi = std::max(hi, entries[i].key[c]);
            if (hi - lo > best) best = hi - lo, channel = c;
        }
        long weight = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) weight += entries[i].count;
        return b.end - b.begin < 2 ? -1 : best * weight;
    };
    std::vector<Box> boxes;
    if (!entries.empty()) boxes.push_back({0, entries.size()});
    while (static_cast<int>(boxes.size()) < maxColours - 1) {
        std::size_t pick = boxes.size();
        long widest = 0;
        int channel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int c = 0;
            const long w = spread(boxes[i], c);
            if (w > widest) widest = w, pick = i, channel = c;
        }
        if (pick == boxes.size()) break;
        const Box b = boxes[pick];
        std::sort(
            entries.begin() + b.begin, entries.begin() + b.end, [channel](const Entry& x, const Entry& y) {
                return x.key[channel] != y.key[channel] ? x.key[channel] < y.key[channel] : x.key < y.key;
            });
        long total = 0, run = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) total += entries[i].count;
        std::size_t cut = b.begin + 1;
        for (std::size_t i = b.begin; i + 1 < b.end; ++i) {
            run += entries[i].count;
            cut = i + 1;
            if (2 * run >= total) break;
        }
        boxes[pick] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }

    Palette palette;
    palette.colours.push_back({0, 0, 0, 0});
    std::map<Key, std::uint8_t> slot;
    for (const Box& b : boxes) {
        double sum[4] = {0, 0, 0, 0};
        long weight = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int c = 0; c < 4; ++c) sum[c] += static_cast<double>(entries[i].key[c]) * entries[i].count;
            weight += entries[i].count;
            slot[entries[i].key] = static_cast<std::uint8_t>(palette.colours.size());
        }
        const double a = sum[3] / weight;
        const auto straight = [&](double premultiplied) {
            return static_cast<Uint8>(std::lround(std::clamp(premultiplied / weight * 255 / a, 0.0, 255.0)));
        };
        palette.colours.push_back(
            {straight(sum[0]), straight(sum[1]), straight(sum[2]), static_cast<Uint8>(std::lround(a))});
    }
    palette.index.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
        palette.index[i] = image.rgba[i * 4 + 3] > 0 ? slot.at(keyOf(&image.rgba[i * 4])) : 0;
    return palette;
}

// The image in the colours of its palette, as its PNG shows it.
inline Image Quantised(const Image& image) {
    const Palette palette = Quantise(image, kPngColours);
    Image out{image.width, image.height, std::vector<std::uint8_t>(image.rgba.size())};
    for (std::size_t i = 0; i < palette.index.size(); ++i) {
        const SDL_Color c = palette.colours[palette.index[i]];
        out.rgba[i * 4] = c.r, out.rgba[i * 4 + 1] = c.g, out.rgba[i * 4 + 2] = c.b,
                     out.rgba[i * 4 + 3] = c.a;
    }
    return out;
}

// As an indexed PNG of kPngColours quantised colours: a third of the bytes of full colour, and at icon
// size the difference does not show (256 colours would add a sixth to the bytes and nothing to the eye).
inline void WritePng(const Image& image, const std::filesystem::path& file) {
    const Palette palette = Quantise(image, kPngColours);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!s) throw content::ToolError(std::string("cannot make an image: ") + SDL_GetError());
    SDL_SetPaletteColors(s->format->palette, palette.colours.data(), 0,
                         static_cast<int>(palette.colours.size()));
    for (int y = 0; y < image.height; ++y)
        std::copy_n(palette.index.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    const std::string problem = eng::savePng(s, file.string());
    SDL_FreeSurface(s);
    if (!problem.empty()) throw content::ToolError(file.string() + ": cannot write the image: " + problem);
}

inline Image ReadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) throw content::ToolError(file.string() + ": cannot read the image: " + IMG_GetError());
    const eng::Texture picture(loaded, file.string());  // in RGBA32, or a placeholder when it cannot be
    if (picture.placeholder())
        throw content::ToolError(file.string() + ": cannot read the image: " + SDL_GetError());
    return LevelIcon::FromTexture(picture);
}

// The running engine of the tool, off screen, with the asset folder, and the game's icon painter on it.
class IconRenderer {
public:
    IconRenderer(const std::filesystem::path& assets, int size) {
        if (!std::filesystem::is_directory(assets))
            throw content::ToolError(assets.string() + ": not a folder of assets");
        engine_.log.setEcho(false);
        engine_.assets = std::make_shared<eng::AssetStore>(assets, &engine_.log);
        engine_.renderer = eng::makeNullRenderer(size, size, &engine_.log);
        painter_.emplace(size);
    }

    int size() const { return painter_->side(); }
    // The painter, whose renderer, scene and camera also draw the contact sheet.
    LevelIcon::Painter& painter() { return *painter_; }
    eng::TextureStore& textures() { return engine_.renderer->textures(); }

    // The icon of a level of the asset folder, its map read and checked as the game would take it.
    Image Level(int level) {
        const std::filesystem::path file =
            engine_.assets->root() / "mapdata" / ("map_" + std::to_string(level) + ".json");
        const MapData map = content::LoadMapFile(file.string());
        try {
            Image icon = painter_->Draw(map, level);
            engine_.scenes.endFrame();
            return icon;
        } catch (const LevelIcon::Failure& e) {
            throw content::ToolError(file.string() + ": " + e.what());
        }
    }

private:
    eng::Engine engine_;
    std::optional<LevelIcon::Painter> painter_;
};

}  // namespace iconmap
