#pragma once
// The level icons of the level list: a level's board dealt as a first play deals it and drawn by the game's
// own card views, seen from above, fitted and centred in a square with a transparent background. The desktop
// ships them drawn ahead of time (tools/iconmap, assets/IconMap/1/<n>.png); a build without those pictures
// draws them when the list shows them.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/GameViewAsset.h"
#include "board/rules/MapData.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"

class CardView;
class TileSet;

namespace eng {
class Camera;
class Renderer;
}  // namespace eng

namespace LevelIcon {

// The icons show the default tile set's faces, dealt as the game deals a first play of the level: level 1
// gets the tutorial's fixed deal, level n > 1 the random deal of seed kDealSeed + n.
constexpr int kTileSet = 1;
constexpr std::uint32_t kDealSeed = 7;
// The side of an icon in pixels, as the level list draws it.
constexpr int kSide = 160;
// Drawn at this many times the icon's side, then averaged down, so card edges and faces stay smooth.
constexpr int kSupersample = 2;
// Room left around the board (share of the side), and the smallest board side fitted, in cards: a tiny board
// is not blown up to fill the icon.
constexpr float kMargin = 0.04f;
constexpr float kMinCardsAcross = 4;

// An icon that cannot be drawn: its map or the assets it needs are missing or wrong.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// RGBA pixels, straight alpha, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// The pixels of a texture (RGBA32), and a texture of the pixels.
Image FromTexture(const eng::Texture& texture);
eng::TexturePtr ToTexture(const Image& image, std::string name);

// The renderer draws opaque frames. The same board drawn over black and over white gives back its coverage
// (what the white shows through) and its colour (what it adds over black); k x k pixels then average into
// one, weighted by coverage.
Image Matte(const Image& overBlack, const Image& overWhite, int k);

// Draws icons of `side` pixels with the running engine's assets (the board layout and tile set kTileSet) on a
// renderer of its own, off screen, from a scene of its own that no window shows.
class Painter {
public:
    // Throws Failure when the layout or the tile set cannot be read, or nothing can be drawn off screen.
    explicit Painter(int side = kSide);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int side() const { return side_; }
    eng::Renderer& renderer() { return *renderer_; }
    eng::SceneManager& scenes() { return scenes_; }
    eng::Node& scene() { return *scene_; }
    eng::Camera& camera() { return *camera_; }

    // The icon of a level's map: the board at the start of a game, covered cards greyed as in play. Throws
    // Failure for a card on a layer the layout lacks or a face the tile set lacks. The board's nodes wait in
    // the running engine's graveyard until its frame ends.
    Image Draw(const MapData& map, int level);
    // The icon of level n of the running engine's assets (mapdata/map_<n>).
    Image DrawLevel(int level);

private:
    void Frame(const std::map<int, CardView*>& views);
    Image Shot();

    int side_;
    std::shared_ptr<eng::Renderer> renderer_;
    eng::SceneManager scenes_;
    GameViewAsset layout_;
    std::shared_ptr<const TileSet> tiles_;
    eng::Node* scene_ = nullptr;
    eng::Camera* camera_ = nullptr;
};

}  // namespace LevelIcon
