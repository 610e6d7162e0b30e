#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/render/Affine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace eng {

class Camera;
class Canvas;
class Node;
class Painter;
class SceneManager;

// What the world (the cameras, their sprites and the sprite masks) drew at the last frame, so that the next
// one does only the work its changes need:
// - nothing changed (no scene change counted, see SceneChanges; the same screen; every camera, sprite and
//   mask with the fields it had): the same drawing calls again, without walking the scenes;
// - only fields changed (a tint, a texture, a drawing order): the calls made again from the transforms kept,
//   sorted again only when a sprite's sorting order changed;
// - the scenes changed: walked again, and sorted again only when the sprites or their order keys did.
class WorldMemory {
public:
    // Brings what is kept in line with the scenes, for a frame of that size.
    void update(const SceneManager& scenes, Vec2 frame);
    // Draws the world's calls on the painter.
    void replay(Painter& painter) const;
    // Changes whenever the calls do (never 0), so a back end can keep what it made of them.
    std::uint64_t generation() const { return generation_; }
    int spritesDrawn() const { return drawn_; }
    // The live canvases in drawing order (a canvas inside another counts as part of it).
    std::vector<const Canvas*> canvases() const;

private:
    struct SpriteLook {
        std::uint64_t texture = 0;
        Color color;
        int sortingOrder = 0, layer = 0;
        Vec2 size, pivot;
        Rect source;
        bool flipX = false, flipY = false;
        MaskInteraction mask = MaskInteraction::None;
        bool operator==(const SpriteLook&) const = default;
    };
    struct CameraLook {
        float orthographicSize = 0;
        int order = 0;
        std::uint32_t cullingMask = 0;
        std::optional<Color> background;
        bool operator==(const CameraLook&) const = default;
    };
    struct MaskLook {
        Vec2 size, pivot;
        int front = 0, back = 0;
        bool operator==(const MaskLook&) const = default;
    };
    struct SeenSprite {
        Sprite* sprite;
        SpriteLook look;
        Affine2 toWorld;  // the node's local (x, y) to world (x, y)
        float z;          // the node's world depth
    };
    struct SeenCamera {
        Camera* camera;
        CameraLook look;
        Vec2 position;  // of its node, in the world
    };
    struct SeenMask {
        SpriteMask* mask;
        MaskLook look;
        Affine2 toWorld;
    };
    // One drawing call, as the painter is to get it.
    struct Call {
        enum class Kind : std::uint8_t { Quad, Clip, NoClip };
        Kind kind = Kind::Quad;
        const Texture* texture = nullptr;
        Vec2 corners[4];
        Rect uv{0, 0, 1, 1};
        Color color;
        Rect clip;  // Clip: the rectangle in pixels

        static Call clipTo(Rect r) {
            Call c;
            c.kind = Kind::Clip;
            c.clip = r;
            return c;
        }
        static Call noClip() {
            Call c;
            c.kind = Kind::NoClip;
            return c;
        }
    };

    static SpriteLook lookOf(const Sprite& s);
    static CameraLook lookOf(const Camera& c);
    static MaskLook lookOf(const SpriteMask& m);
    void walk(const SceneManager& scenes);
    // inCanvas: under a canvas, whose sprites do not draw; inLiveCanvas: under one that draws.
    void walkNode(const Node& n, const Affine2& parent, bool inCanvas, bool inLiveCanvas);
    void sortCameras();
    // Brings the kept looks in line with the fields; answers whether any differed, and sets resort_ when a
    // sorting order or a camera's order did.
    bool refreshLooks();
    void sort();
    void record(Vec2 frame);
    void recordSprite(const SeenSprite& s, const Affine2& toScreen);
    std::optional<Rect> maskCut(const SeenSprite& s, const Affine2& toScreen) const;

    std::uint64_t changes_ = 0;
    bool resort_ = true;
    Vec2 screen_;
    std::vector<SeenSprite> sprites_;   // in tree order
    std::vector<std::uint32_t> order_;  // sprites_ back to front
    std::vector<SeenCamera> cameras_;   // in drawing order
    std::vector<SeenMask> masks_;
    std::map<const Node*, std::vector<std::size_t>> masksUnder_;  // the masks of a node's children
    std::vector<const Canvas*> canvases_;                         // in tree order
    std::vector<Call> calls_;
    std::uint64_t generation_ = 0;
    int drawn_ = 0;
};

// Draws the canvases of a frame over its world: each live canvas in order, its elements in tree order.
// Answers the number of elements drawn.
int drawCanvases(const WorldMemory& world, Painter& painter);

}  // namespace eng
