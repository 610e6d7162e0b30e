#pragma once
// The level icons: a level's board dealt and drawn by the game's own card views, seen from above, fitted
// and centred in a small square with a transparent background.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/CardView.h"
#include "board/GameViewAsset.h"
#include "board/ResourceHelper.h"
#include "board/TileSet.h"
#include "board/rules/GameModel.h"
#include "board/rules/Random.h"
#include "lib/MapFiles.h"
#include "lib/ToolArgs.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Png.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"

namespace iconmap {

// The icons show the default tile set's faces, dealt as the game deals a first play of the level: level 1
// gets the tutorial's fixed deal, level n > 1 the random deal of seed kDealSeed + n.
constexpr int kTileSet = 1;
constexpr std::uint32_t kDealSeed = 7;
// Drawn at this many times the icon's side, then averaged down, so card edges and faces stay smooth.
constexpr int kSupersample = 4;
// Room left around the board (share of the side), and the smallest board side fitted, in cards: a tiny board
// is not blown up to fill the icon.
constexpr float kMargin = 0.04f;
constexpr float kMinCardsAcross = 4;

// Colours of an icon's PNG palette (see WritePng).
constexpr int kPngColours = 128;

// RGBA pixels, straight alpha, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// An SDL surface of the image (the caller frees it).
inline SDL_Surface* ToSurface(const Image& image) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw content::ToolError(std::string("cannot make an image: ") + SDL_GetError());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.at(0, y), image.width * 4, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    return s;
}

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
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) throw content::ToolError(file.string() + ": cannot read the image: " + SDL_GetError());
    Image image{s->w, s->h, std::vector<std::uint8_t>(static_cast<std::size_t>(s->w) * s->h * 4)};
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * s->w * 4);
    SDL_FreeSurface(s);
    return image;
}

// The renderer draws opaque frames. The same board drawn over black and over white gives back its coverage
// (what the white shows through) and its colour (what it adds over black); k x k pixels then average into
// one, weighted by coverage.
inline Image Matte(const Image& overBlack, const Image& overWhite, int k) {
    Image out{overBlack.width / k, overBlack.height / k, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            long colour[3] = {0, 0, 0}, cover = 0;  // cover in 1/765 of a pixel
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const std::uint8_t* b = overBlack.at(x * k + dx, y * k + dy);
                    const std::uint8_t* w = overWhite.at(x * k + dx, y * k + dy);
                    const int through = (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]);
                    cover += std::clamp(765 - through, 0, 765);
                    for (int c = 0; c < 3; ++c) colour[c] += b[c];
                }
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
            const long alpha = (cover + 3L * k * k / 2) / (3L * k * k);
            if (alpha == 0) {
                std::fill_n(o, 4, 0);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(std::min(255L, (colour[c] * 765 + cover / 2) / cover));
            o[3] = static_cast<std::uint8_t>(alpha);
        }
    return out;
}

// An engine of its own, off screen: the asset folder, the board layout and the tile set, and a scene with
// one camera. Renders icons of `size` pixels a side.
class IconRenderer {
public:
    IconRenderer(const std::filesystem::path& assets, int size) : size_(size) {
        if (!std::filesystem::is_directory(assets))
            throw content::ToolError(assets.string() + ": not a folder of assets");
        engine_.log.setEcho(false);
        engine_.assets = std::make_shared<eng::AssetStore>(assets, &engine_.log);
        engine_.renderer =
            eng::makeSdlOffscreenRenderer(size * kSupersample, size * kSupersample, &engine_.log);
        if (!engine_.renderer) throw content::ToolError("cannot draw off screen: " + LastLogLine());
        std::optional<GameViewAsset> layout = GameViewAsset::Load();
        if (!layout) throw content::ToolError(assets.string() + ": " + LastLogLine());
        layout_ = std::move(*layout);
        if (layout_.layerOffset.empty())
            throw content::ToolError(assets.string() + ": the board layout has no layer offsets");
        tiles_ = LoadTileSet(assets);
        scene_ = engine_.scenes.createScene("IconMap");
        eng::Node* cameraNode = scene_->createChild("Main Camera");
        camera_ = cameraNode->add<eng::Camera>();
        // Frames pass through a PNG file: a folder of our own holds it, so no other file can stand in its
        // way.
        std::string folder = (std::filesystem::temp_directory_path() / "iconmap-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            throw content::ToolError("cannot make a scratch folder: " + folder + ": " + std::strerror(errno));
        scratch_ = folder;
    }
    ~IconRenderer() {
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }
    IconRenderer(const IconRenderer&) = delete;
    IconRenderer& operator=(const IconRenderer&) = delete;

    int size() const { return size_; }
    // The engine, its scene and camera, for whoever draws something else with them (the contact sheet).
    eng::Engine& engine() { return engine_; }
    eng::Node& scene() { return *scene_; }
    eng::Camera& camera() { return *camera_; }

    // The map of a level in the asset folder, read and checked as the game would take it.
    MapData LevelMap(int level) const {
        const std::filesystem::path file =
            engine_.assets->root() / "mapdata" / ("map_" + std::to_string(level) + ".json");
        MapData map = content::LoadMapFile(file.string());
        for (const MapPosition& p : map.Positions)
            if (p.z >= static_cast<int>(layout_.layerOffset.size()))
                throw content::ToolError(file.string() + ": a card on layer " + std::to_string(p.z) +
                                         ", but the board layout has " +
                                         std::to_string(layout_.layerOffset.size()) + " layers");
        return map;
    }

    // The icon of a level's map: the board at the start of a game, covered cards greyed as in play.
    Image Render(const MapData& map, int level) {
        GameModel model;
        rules::SeededRandom random(kDealSeed + static_cast<std::uint32_t>(level));
        const std::vector<CardData>& cards = model.RandomMapData(map, {false, level}, random);
        for (const CardData& card : cards) {
            const eng::TexturePtr face = tiles_->Face(card.index);
            if (!face || face->placeholder())
                throw content::ToolError("tileset/" + std::to_string(kTileSet) + " has no face " +
                                         std::to_string(card.index) + " to deal");
        }
        eng::Node* board = scene_->createChild("cardParent");
        const std::map<int, CardView*> views = BuildCardViews(*board, cards, layout_, *tiles_);
        Frame(views);
        camera_->background.reset();
        const Image overBlack = Shot();
        camera_->background = eng::Color::white();
        const Image overWhite = Shot();
        board->destroy();
        engine_.scenes.endFrame();
        return Matte(overBlack, overWhite, kSupersample);
    }

private:
    std::string LastLogLine() const {
        if (engine_.log.lines().empty()) return "unknown failure";
        const std::string& line = engine_.log.lines().back();
        const std::size_t end = line.find("] ");
        return end == std::string::npos ? line : line.substr(end + 2);
    }

    std::shared_ptr<const TileSet> LoadTileSet(const std::filesystem::path& assets) {
        const std::string path = "tileset/" + std::to_string(kTileSet);
        const std::optional<std::string> text = engine_.assets->readText(path);
        if (!text) throw content::ToolError((assets / (path + ".json")).string() + ": cannot open the file");
        try {
            return TileSet::Make(eng::readJson<TileSetData>(*text), ResourceHelper::kCardPixels);
        } catch (const eng::JsonError& e) {
            throw content::ToolError((assets / (path + ".json")).string() + ": " + e.what());
        }
    }

    // Centres the camera on everything the card views draw (shadows included) and sizes it to fit.
    void Frame(const std::map<int, CardView*>& views) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& [id, view] : views)
            for (const SpriteOrderData& part : view->spriteOrder) {
                if (!part.sprite || !part.sprite->isActiveAndEnabled()) continue;
                const eng::Node& n = *part.sprite->node();
                const eng::Rect r = part.sprite->localRect();
                for (const eng::Vec3 corner :
                     {n.transformPoint({r.x, r.y, 0}), n.transformPoint({r.x + r.w, r.y + r.h, 0})}) {
                    x0 = std::min(x0, corner.x), x1 = std::max(x1, corner.x);
                    y0 = std::min(y0, corner.y), y1 = std::max(y1, corner.y);
                }
            }
        const float cardPitch = 2 / layout_.offset.x;  // a card covers two grid units
        const float side = std::max({x1 - x0, y1 - y0, kMinCardsAcross * cardPitch}) / (1 - 2 * kMargin);
        camera_->orthographicSize = side / 2;
        camera_->node()->setWorldPosition({(x0 + x1) / 2, (y0 + y1) / 2, -10});
    }

    Image Shot() {
        const std::filesystem::path frame = scratch_ / "frame.png";
        if (!engine_.renderer->screenshot(frame.string()))
            throw content::ToolError("cannot draw the icon: " + LastLogLine());
        return ReadPng(frame);
    }

    int size_;
    eng::Engine engine_;
    GameViewAsset layout_;
    std::shared_ptr<const TileSet> tiles_;
    eng::Node* scene_ = nullptr;
    eng::Camera* camera_ = nullptr;
    std::filesystem::path scratch_;  // the scratch folder
};

}  // namespace iconmap
