#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace eng {

class SceneManager;
class Sprite;

// An orthographic camera looking along +z from its node's world position (x, y); rotation is not used.
// `orthographicSize` is half the visible height in world units; the width follows the screen's aspect.
// A camera draws while it is live (its node shown and the behaviour enabled). Live cameras draw in `order`
// (then tree order), each over the last; the canvases draw over all of them.
class Camera : public Behaviour {
public:
    float orthographicSize = 5;
    int order = 0;
    std::uint32_t cullingMask = ~0u;  // bit n: draws sprites of layer n
    std::optional<Color> background;  // fills the frame before this camera draws

    bool draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
    // Width / height of the view (the screen's).
    float aspect() const;
    // The visible part of the world.
    Rect visibleWorld() const;

    // Screen pixels (y down, of the current screen) and canvas units (y down) from and to world space.
    Vec2 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec2 pixel) const;  // z is the camera's
    Vec2 worldToCanvas(Vec3 world) const;
    Vec3 canvasToWorld(Vec2 canvasPoint) const;
    float pixelsPerUnit() const;
    // On a frame of that many pixels high (one drawn off screen, of another size than the screen).
    float pixelsPerUnit(float frameHeight) const;
};

// Live cameras in drawing order.
std::vector<Camera*> camerasInOrder(const SceneManager& scenes);
// The live sprites a camera draws, in drawing order (back to front).
std::vector<Sprite*> spritesInOrder(const SceneManager& scenes, const Camera& camera);

}  // namespace eng
