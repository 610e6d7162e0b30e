/*
 * Renders a level's opening board off screen and turns it into a small picture with transparency.
 * Painter loads the layout and tile set once, and its scene and camera then serve every Draw. Draw
 * checks the map, deals it, builds the card views, frames them and captures the scene twice, with
 * nothing but the background differing. Matte works out colour and coverage from the two captures
 * and shrinks them to the icon's size. Problems surface as Failure, often carrying the last line
 * logged, so that line has to be read before anything else logs.
 */
#include "board/LevelIcon.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "board/CardView.h"
#include "board/ResourceHelper.h"
#include "board/TileSet.h"
#include "board/rules/GameModel.h"
#include "board/rules/Random.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/storage/AssetStore.h"

namespace LevelIcon {

namespace {

// The text of the last line the running engine logged, for a failure's message.
std::string LastLogLine() {
    const auto& lines = eng::log().lines();
    if (lines.empty()) return "unknown failure";
    const std::string& line = lines.back();
    // The prefix up to the first "] " is cut off: "[x] no file" becomes "no file". A line without
    // it is used whole.
    const std::size_t end = line.find("] ");
    return end == std::string::npos ? line : line.substr(end + 2);
}

// The text of a JSON asset of the running engine (its path without the extension); Failure when there is
// none.
std::string AssetText(const std::string& path) {
    eng::AssetStore* assets = eng::Engine::current().assets.get();
    std::optional<std::string> text = assets ? assets->readText(path) : std::nullopt;
    if (!text) throw Failure(path + ".json: cannot open the file");
    return std::move(*text);
}

std::shared_ptr<const TileSet> ReadTileSet() {
    const std::string path = "tileset/" + std::to_string(kTileSet);
    const std::string text = AssetText(path);
    try {
        return TileSet::Make(eng::readJson<TileSetData>(text), ResourceHelper::kCardPixels);
    } catch (const eng::JsonError& e) {
        throw Failure(path + ".json: " + e.what());
    }
}

}  // namespace

Image FromTexture(const eng::Texture& texture) {
    const SDL_Surface* s = texture.surface();
    Image image{s->w, s->h, std::vector<std::uint8_t>(static_cast<std::size_t>(s->w) * s->h * 4)};
    // Rows are copied one by one because a surface's pitch can be larger than width * 4, while
    // Image rows are packed.
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * s->w * 4);
    return image;
}

eng::TexturePtr ToTexture(const Image& image, std::string name) {
    // RGBA32 means the byte order R, G, B, A on any machine, which is the order Image stores.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw Failure(std::string("cannot make an image: ") + SDL_GetError());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.at(0, y), image.width * 4, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    return std::make_shared<const eng::Texture>(s, std::move(name));
}

// Both captures must have the same size. Rows and columns left over when that size is not a
// multiple of k are dropped.
Image Matte(const Image& overBlack, const Image& overWhite, int k) {
    Image out{overBlack.width / k, overBlack.height / k, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            long colour[3] = {0, 0, 0}, cover = 0;  // cover in 1/765 of a pixel
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const std::uint8_t* b = overBlack.at(x * k + dx, y * k + dy);
                    const std::uint8_t* w = overWhite.at(x * k + dx, y * k + dy);
                    // Over white a pixel gains 255 * (1 - coverage) per channel compared with
                    // black, so the three differences add up to 765 * (1 - coverage). Half covered
                    // red reads (128, 0, 0) and (255, 127, 127): through is 381 and cover 384.
                    const int through = (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]);
                    // Rounding in the two captures can push the difference slightly out of range;
                    // the clamp keeps the coverage between none and full.
                    cover += std::clamp(765 - through, 0, 765);
                    for (int c = 0; c < 3; ++c) colour[c] += b[c];
                }
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
            // Rounded average on the 0 to 255 scale: with k = 2 four full pixels give (3060 + 6) /
            // 12 = 255.
            const long alpha = (cover + 3L * k * k / 2) / (3L * k * k);
            // A cover of 0 ends here, which keeps the division below from dividing by zero.
            if (alpha == 0) {
                std::fill_n(o, 4, 0);
                continue;
            }
            // The sums over black are already scaled by coverage, so dividing by cover restores
            // the straight colour: for the red pixel above (128 * 765 + 192) / 384 = 255. The cap
            // catches results that rounding lifts past 255.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(std::min(255L, (colour[c] * 765 + cover / 2) / cover));
            o[3] = static_cast<std::uint8_t>(alpha);
        }
    return out;
}

Painter::Painter(int side) : side_(side) {
    renderer_ = eng::makeSdlOffscreenRenderer(side * kSupersample, side * kSupersample, &eng::log());
    if (!renderer_) throw Failure("cannot draw off screen: " + LastLogLine());
    std::optional<GameViewAsset> layout = GameViewAsset::Load();
    // Load has just logged why it failed, so the last log line is the reason.
    if (!layout) throw Failure(LastLogLine());
    layout_ = std::move(*layout);
    if (layout_.layerOffset.empty()) throw Failure("the board layout has no layer offsets");
    tiles_ = ReadTileSet();
    scene_ = scenes_.createScene("IconMap");
    camera_ = scene_->createChild("Main Camera")->add<eng::Camera>();
}

Painter::~Painter() = default;

Image Painter::Draw(const MapData& map, int level) {
    // Layers are checked before any node is made, since placing a card needs its layer's offset.
    // Three offsets allow layers 0 to 2.
    for (const MapPosition& p : map.Positions)
        if (p.z < 0 || p.z >= static_cast<int>(layout_.layerOffset.size()))
            throw Failure("a card on layer " + std::to_string(p.z) + ", but the board layout has " +
                          std::to_string(layout_.layerOffset.size()) + " layers");
    GameModel model;
    rules::SeededRandom random(kDealSeed + static_cast<std::uint32_t>(level));
    // The braces stand for an unfinished tutorial and this level as the highest unlocked, the two
    // values BuildGame takes from the player.
    const std::vector<CardData>& cards = model.RandomMapData(map, {false, level}, random);
    for (const CardData& card : cards) {
        const eng::TexturePtr face = tiles_->Face(card.index);
        if (!face || face->placeholder())
            throw Failure("tileset/" + std::to_string(kTileSet) + " has no face " +
                          std::to_string(card.index) + " to deal");
    }
    eng::Node* board = scene_->createChild("cardParent");
    const std::map<int, CardView*> views = BuildCardViews(*board, cards, layout_, *tiles_);
    Frame(views);
    // Cards and camera must stay untouched between the two shots, because Matte compares them
    // pixel by pixel.
    camera_->background.reset();
    const Image overBlack = Shot();
    camera_->background = eng::Color::white();
    const Image overWhite = Shot();
    // The pixels are already copied, and the next Draw must not find this board in the shared
    // scene.
    board->destroy();
    return Matte(overBlack, overWhite, kSupersample);
}

// Parse errors gain the map's path here; a Failure thrown by Draw passes through unchanged.
Image Painter::DrawLevel(int level) {
    const std::string path = "mapdata/map_" + std::to_string(level);
    const std::string text = AssetText(path);
    try {
        return Draw(rules::ParseMapData(text), level);
    } catch (const rules::MapParseError& e) {
        throw Failure(path + ".json: " + e.what());
    }
}

// Centres the camera on everything the card views draw (shadows included) and sizes it to fit.
void Painter::Frame(const std::map<int, CardView*>& views) {
    // The bounds start inside out so that the first corner sets them. With no cards they stay that
    // way: the minimum side then wins below and the centre comes out at 0.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& [id, view] : views)
        for (const SpriteOrderData& part : view->spriteOrder) {
            // Hidden parts, such as the fade, would widen the frame without being drawn.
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
    // With an offset of 3.3333 cards lie 0.6 apart, so the smallest side is 2.4; the margins make
    // it 2.4 / 0.92, about 2.61. The camera takes half of that.
    const float side = std::max({x1 - x0, y1 - y0, kMinCardsAcross * cardPitch}) / (1 - 2 * kMargin);
    camera_->orthographicSize = side / 2;
    camera_->node()->setWorldPosition({(x0 + x1) / 2, (y0 + y1) / 2, -10});
}

Image Painter::Shot() {
    const eng::TexturePtr frame = renderer_->capture(scenes_, "level icon");
    if (!frame) throw Failure("cannot draw the icon: " + LastLogLine());
    return FromTexture(*frame);
}

}  // namespace LevelIcon
