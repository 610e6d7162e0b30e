/*
 * Converts points between world space, screen pixels and canvas units for an orthographic camera,
 * and lists the live cameras and the sprites one of them draws. The conversions read the screen
 * size and the node's world position on each call, so they follow both without anything to
 * refresh. Both lists collect in tree order, then use a stable sort so that ties keep that order.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/render/Walk.h"

namespace eng {

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.y > 0 ? s.x / s.y : 1;
}

float Camera::pixelsPerUnit() const {
    return pixelsPerUnit(screenSize().y);
}

float Camera::pixelsPerUnit(float frameHeight) const {
    // A size of zero or less becomes 0.001, which keeps this division, and the one in
    // screenToWorld, finite.
    const float size = orthographicSize > 0 ? orthographicSize : 1e-3f;
    // The frame's height spans 2 * size units: 1920 pixels at size 5 give 192 pixels per unit.
    return frameHeight / (2 * size);
}

Rect Camera::visibleWorld() const {
    const Vec3 c = node()->worldPosition();
    const float h = 2 * orthographicSize, w = h * aspect();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    const Vec2 s = screenSize();
    const Vec3 c = node()->worldPosition();
    const float ppu = pixelsPerUnit();
    // The camera's position lands mid-screen; y is subtracted because world y runs up and pixel y
    // down.
    return {s.x / 2 + (world.x - c.x) * ppu, s.y / 2 - (world.y - c.y) * ppu};
}

Vec3 Camera::screenToWorld(Vec2 p) const {
    const Vec2 s = screenSize();
    const Vec3 c = node()->worldPosition();
    const float ppu = pixelsPerUnit();
    return {c.x + (p.x - s.x / 2) / ppu, c.y - (p.y - s.y / 2) / ppu, c.z};
}

Vec2 Camera::worldToCanvas(Vec3 world) const {
    return worldToScreen(world) * (1 / canvasScale());
}
Vec3 Camera::canvasToWorld(Vec2 p) const {
    return screenToWorld(p * canvasScale());
}

std::vector<Camera*> camerasInOrder(const SceneManager& scenes) {
    std::vector<Camera*> out;
    walkActive(scenes, [&](Node& n) {
        for (const auto& b : n.behaviours())
            if (auto* c = dynamic_cast<Camera*>(b.get()); c && c->isActiveAndEnabled()) out.push_back(c);
        return true;
    });
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->order < b->order; });
    return out;
}

std::vector<Sprite*> spritesInOrder(const SceneManager& scenes, const Camera& camera) {
    struct Entry {
        Sprite* sprite;
        float z;
    };
    std::vector<Entry> list;
    walkActive(scenes, [&](Node& n) {
        // Returning false keeps the walk out of the canvas's children; the canvas need not be
        // enabled for that.
        if (n.get<Canvas>()) return false;
        for (const auto& b : n.behaviours())
            if (auto* s = dynamic_cast<Sprite*>(b.get());
                s && s->isActiveAndEnabled() && camera.draws(s->layer))
                list.push_back({s, n.worldPosition().z});
        return true;
    });
    // Back to front: sorting order, then farther first (larger z), then tree order (stable).
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder)
            return a.sprite->sortingOrder < b.sprite->sortingOrder;
        return a.z > b.z;
    });
    std::vector<Sprite*> out;
    out.reserve(list.size());
    for (const auto& e : list) out.push_back(e.sprite);
    return out;
}

}  // namespace eng
