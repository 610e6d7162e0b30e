#pragma once
#include <functional>
#include <optional>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"

namespace eng {

// Whether a sprite is cut by the sprite masks that apply to it.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// A picture in the world. Its quad is `size` world units (before the node's scale) placed by the pivot on the
// node's position; drawn by every camera whose culling mask holds its layer. Within a camera sprites draw by
// sorting order, then by depth (the node's world z; a smaller z is nearer the camera and draws later), then
// in tree order. A sprite with a tap area takes taps that reach the world (see Input).
class Sprite : public Behaviour {
public:
    TexturePtr texture;  // none: a plain square of `color`
    Color color;         // tint, with alpha
    int sortingOrder = 0;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the quad, y up: (0.5, 0.5) centres it, (0, 0) is the lower-left corner
    bool flipX = false, flipY = false;
    Rect source;    // pixels of the texture to show; empty: all of it
    int layer = 0;  // 0..31, tested against Camera::cullingMask
    MaskInteraction maskInteraction = MaskInteraction::None;

    // The tap area (a collider box) in the node's local units, y up, e.g. {-0.5, -0.5, 1, 1}.
    std::optional<Rect> tapArea;
    // Run when a tap reaches this sprite; Tappable behaviours of the node are told too.
    std::function<void()> onTap;

    // The quad in the node's local space.
    Rect localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // Whether a world point lies in the tap area (false without one).
    bool hitsWorldPoint(Vec2 world) const;
    // The centre of the tap area in world space (the node's position without one).
    Vec3 tapCentre() const;
    // Delivers a tap: onTap, then every live Tappable of the node.
    void tap();
};

// A behaviour told when a sprite with a tap area on its node is tapped (a card view, a button in the world).
class Tappable : public Behaviour {
public:
    virtual void onTap() = 0;
};

// Cuts the sprites under its parent node whose sorting order lies in [backSortingOrder, frontSortingOrder]
// and that ask for it (MaskInteraction). The cut is the mask's rectangle (its quad's bounding box on screen);
// the texture's alpha is not used.
class SpriteMask : public Behaviour {
public:
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    int frontSortingOrder = 0;
    int backSortingOrder = 0;

    Rect localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    bool covers(int sortingOrder) const {
        return sortingOrder >= backSortingOrder && sortingOrder <= frontSortingOrder;
    }
};

}  // namespace eng
