#include "platform/ui/Raycast.h"

#include <vector>

#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"

namespace eng {

namespace {

bool catches(const Node& n) {
    for (const auto& b : n.behaviours()) {
        if (!b->isActiveAndEnabled()) continue;
        if (auto* c = dynamic_cast<const Control*>(b.get()); c && c->catchTaps) return true;
        if (auto* g = dynamic_cast<const Graphic*>(b.get()); g && g->catchTaps) return true;
        if (auto* o = dynamic_cast<const OpacityGroup*>(b.get()); o && o->taps == TapMode::Catch) return true;
    }
    return false;
}

// The topmost catching element at the point in this subtree: later children are drawn over earlier ones and
// over their parent, so they are asked first.
Node* hit(Node& n, const Placement& pl, Vec2 point) {
    if (!n.activeSelf() || n.destroyed()) return nullptr;
    if (auto* g = n.get<OpacityGroup>(); g && g->isActiveAndEnabled() && g->taps == TapMode::PassThrough)
        return nullptr;
    // What a scroll view holds is out of reach outside its rectangle.
    const auto inside = [&] { return pl.rect.contains(pl.toCanvas.inverse().apply(point)); };
    if (auto* view = n.get<ScrollView>(); view && view->isActiveAndEnabled() && !inside()) return nullptr;
    const auto& kids = n.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Node* h = hit(**it, placeChild(**it, pl), point)) return h;
    if (catches(n) && inside()) return &n;
    return nullptr;
}

}  // namespace

CanvasHit raycastCanvas(const SceneManager& scenes, Vec2 point) {
    const std::vector<Canvas*> canvases = canvasesInOrder(scenes);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Node& root = *(*it)->node();
        Node* element = hit(root, placementOf(root), point);
        if (!element) continue;
        CanvasHit h{element, nullptr};
        for (Node* n = element; n && !h.control; n = n->parent()) {
            if (auto* c = n->get<Control>(); c && c->isActiveAndEnabled()) h.control = c;
            if (n == &root) break;
        }
        return h;
    }
    return {};
}

}  // namespace eng
