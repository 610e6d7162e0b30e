/*
 * Lays out interface elements and measures the current screen in canvas units. No placement is
 * stored: placementOf climbs from a node to its root canvas and applies placeChild on the way back
 * down, so a changed anchor, position or screen shows at the next query, at the cost of that
 * climb. The rectangle, hit test and canvas position queries of RectTransform all rest on it.
 * Screen figures come from the running engine's renderer, or the reference size without one.
 */
#include "platform/render/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Walk.h"

namespace eng {

float canvasScaleFor(Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // The smaller ratio keeps the whole reference in view: 1536 x 2048 gives min(1.422, 1.067), so
    // the canvas becomes 1440 x 1920.
    return std::min(screen.x / kReferenceCanvas.x, screen.y / kReferenceCanvas.y);
}

Vec2 canvasSizeFor(Vec2 screen) {
    const float s = canvasScaleFor(screen);
    if (screen.x <= 0 || screen.y <= 0) return kReferenceCanvas;
    return {screen.x / s, screen.y / s};
}

namespace {
Renderer* currentRenderer() {
    Engine* e = Engine::instance();
    return e ? e->renderer.get() : nullptr;
}
}  // namespace

Vec2 screenSize() {
    Renderer* r = currentRenderer();
    return r ? r->screenSize() : kReferenceCanvas;
}

Rect safeArea() {
    Renderer* r = currentRenderer();
    return r ? r->safeArea() : Rect{0, 0, kReferenceCanvas.x, kReferenceCanvas.y};
}

float canvasScale() {
    return canvasScaleFor(screenSize());
}
Vec2 canvasSize() {
    return canvasSizeFor(screenSize());
}

std::vector<Canvas*> canvasesInOrder(const SceneManager& scenes) {
    std::vector<Canvas*> out;
    walkActive(scenes, [&](Node& n) {
        if (auto* c = n.get<Canvas>(); c && c->isActiveAndEnabled()) {
            out.push_back(c);
            return false;  // a canvas inside draws as part of this one
        }
        return true;
    });
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Keeps climbing after a match, so the outermost canvas wins, whether or not it is enabled.
Canvas* canvasOf(const Node& node) {
    Canvas* found = nullptr;
    for (const Node* n = &node; n; n = n->parent())
        if (auto* c = n->get<Canvas>()) found = c;
    return found;
}

namespace {
struct Anchors {
    Vec2 min{0, 0}, max{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
};
Anchors anchorsOf(const Node& n) {
    if (auto* rt = n.get<RectTransform>()) return {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta};
    // The defaults of Anchors span the whole parent with no size delta, so such a node fills it.
    return {};
}
// The anchor reference point in the parent's rectangle, and the element's size.
Vec2 anchorPoint(const Anchors& a, Rect p) {
    const float x0 = p.x + a.min.x * p.w, x1 = p.x + a.max.x * p.w;
    const float y0 = p.y + a.min.y * p.h, y1 = p.y + a.max.y * p.h;
    // Between separate anchors the point lies at the pivot's fraction of the span: anchors 0 and 1
    // with pivot 0.5 give the parent's middle.
    return {x0 + (x1 - x0) * a.pivot.x, y0 + (y1 - y0) * a.pivot.y};
}
bool isRootCanvas(const Node& n) {
    return n.get<Canvas>() && canvasOf(n) == n.get<Canvas>();
}
}  // namespace

Placement placeChild(const Node& child, const Placement& parent) {
    const Anchors a = anchorsOf(child);
    const Rect p = parent.rect;
    // With anchors 0 and 1, a size delta of -40 in a parent 1080 wide gives 1040.
    const float w = (a.max.x - a.min.x) * p.w + a.sizeDelta.x;
    const float h = (a.max.y - a.min.y) * p.h + a.sizeDelta.y;
    const Vec3 pos = child.localPosition();
    const Vec2 pivotAt = anchorPoint(a, p) + Vec2{pos.x, pos.y};
    const Vec3 s = child.localScale();
    const Affine2 local = Affine2::translate(pivotAt) * Affine2::rotateYDown(child.localRotation()) *
                          Affine2::scale({s.x, s.y});
    // The rectangle starts at minus the pivot's share of the size, which puts the pivot at the
    // local origin; scale and rotation therefore turn around it before the translation moves it
    // into place.
    return {parent.toCanvas * local, {-a.pivot.x * w, -a.pivot.y * h, w, h}};
}

Placement placementOf(const Node& node) {
    const Vec2 size = canvasSize();
    // Ends the climb. A root canvas takes the whole screen whatever its own local position or
    // scale, and so does a node outside a canvas.
    if (isRootCanvas(node) || !node.parent() || !canvasOf(node)) return {Affine2{}, {0, 0, size.x, size.y}};
    return placeChild(node, placementOf(*node.parent()));
}

Vec2 RectTransform::anchoredPosition() const {
    return node()->localPosition().xy();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    const Vec3 old = node()->localPosition();
    node()->setLocalPosition({p.x, p.y, old.z});
}

Vec2 RectTransform::size() const {
    const Rect r = rect();
    return {r.w, r.h};
}

Rect RectTransform::rect() const {
    return placementOf(*node()).rect;
}
Affine2 RectTransform::toCanvas() const {
    return placementOf(*node()).toCanvas;
}

Rect RectTransform::canvasRect() const {
    const Placement pl = placementOf(*node());
    const Rect r = pl.rect;
    // All four corners are needed, since a rotation or negative scale can make another corner the
    // leftmost or topmost.
    const Vec2 c[4] = {pl.toCanvas.apply({r.x, r.y}), pl.toCanvas.apply({r.x + r.w, r.y}),
                       pl.toCanvas.apply({r.x + r.w, r.y + r.h}), pl.toCanvas.apply({r.x, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::canvasPosition() const {
    return toCanvas().apply({0, 0});
}

void RectTransform::setCanvasPosition(Vec2 canvasPoint) {
    const Node& n = *node();
    const Placement parent = n.parent() ? placementOf(*n.parent()) : Placement{{}, {}};
    const Vec2 inParent = parent.toCanvas.inverse().apply(canvasPoint);
    // Undoes placeChild: the pivot's place in the parent, less the anchor point, is the local
    // position.
    setAnchoredPosition(inParent - anchorPoint(anchorsOf(n), parent.rect));
}

bool RectTransform::containsCanvasPoint(Vec2 canvasPoint) const {
    const Placement pl = placementOf(*node());
    // Testing in the element's own units stays exact for a rotated element, whose canvasRect is
    // larger than itself.
    return pl.rect.contains(pl.toCanvas.inverse().apply(canvasPoint));
}

RectTransform* place(Node& node, const Layout& l) {
    auto* rt = node.get<RectTransform>();
    if (!rt) rt = node.add<RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->sizeDelta = l.size;
    rt->setAnchoredPosition(l.position);
    return rt;
}

}  // namespace eng
