/*
 * Tests world points against a sprite's tap area and delivers taps; the point is taken into the
 * node's local space, so the area moves, turns and scales with the node.
 */
#include "platform/render/Sprite.h"

#include "platform/scene/Node.h"

namespace eng {

bool Sprite::hitsWorldPoint(Vec2 world) const {
    if (!tapArea) return false;
    const Node* n = node();
    const Vec3 local = n->inverseTransformPoint({world.x, world.y, n->worldPosition().z});
    const Rect a = *tapArea;
    return local.x >= a.x && local.x <= a.x + a.w && local.y >= a.y && local.y <= a.y + a.h;
}

Vec3 Sprite::tapCentre() const {
    const Rect a = tapArea.value_or(Rect{});
    return node()->transformPoint({a.x + a.w / 2, a.y + a.h / 2, 0});
}

void Sprite::tap() {
    Node* n = node();
    // A handler may destroy the node, so the loop asks this watch before touching n again.
    const Watch alive = n->watch();
    if (onTap) {
        auto fn = onTap;  // the handler may replace itself
        fn();
    }
    for (std::size_t i = 0; !alive.expired() && i < n->behaviours().size(); ++i)
        if (auto* t = dynamic_cast<Tappable*>(n->behaviours()[i].get()); t && t->isActiveAndEnabled())
            t->onTap();
}

}  // namespace eng
