#include "platform/render/Frame.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/render/Walk.h"
#include "platform/ui/Controls.h"
#include "platform/ui/OpacityGroup.h"

namespace eng {

namespace {

Rect uvOf(const Texture* t, Rect source, bool flipX, bool flipY) {
    Rect uv{0, 0, 1, 1};
    if (t && source.w > 0 && source.h > 0 && t->width() > 0 && t->height() > 0)
        uv = {source.x / t->width(), source.y / t->height(), source.w / t->width(), source.h / t->height()};
    if (flipX) uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
    if (flipY) uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
    return uv;
}

Rect bounds(const Vec2 (&c)[4]) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void screenCorners(const Camera& cam, const Node& n, Rect r, Vec2 (&out)[4]) {
    out[0] = cam.worldToScreen(n.transformPoint({r.x, r.y + r.h, 0}));
    out[1] = cam.worldToScreen(n.transformPoint({r.x + r.w, r.y + r.h, 0}));
    out[2] = cam.worldToScreen(n.transformPoint({r.x + r.w, r.y, 0}));
    out[3] = cam.worldToScreen(n.transformPoint({r.x, r.y, 0}));
}

using MaskMap = std::map<const Node*, std::vector<const SpriteMask*>>;

MaskMap collectMasks(const SceneManager& scenes) {
    MaskMap masks;
    walkActive(scenes, [&](Node& n) {
        for (const auto& b : n.behaviours())
            if (auto* m = dynamic_cast<const SpriteMask*>(b.get());
                m && m->isActiveAndEnabled() && n.parent())
                masks[n.parent()].push_back(m);
        return true;
    });
    return masks;
}

// The cut of the masks that apply to a sprite (their rectangles' overlap); nullopt when none applies, an
// empty rectangle when they do not overlap.
std::optional<Rect> maskCut(const MaskMap& masks, const Sprite& s, const Camera& cam) {
    std::optional<Rect> cut;
    for (const Node* n = s.node(); n; n = n->parent()) {
        auto it = masks.find(n);
        if (it == masks.end()) continue;
        for (const SpriteMask* m : it->second) {
            if (!m->covers(s.sortingOrder)) continue;
            Vec2 c[4];
            screenCorners(cam, *m->node(), m->localRect(), c);
            const Rect r = bounds(c);
            cut = cut ? intersect(*cut, r).value_or(Rect{}) : r;
        }
    }
    return cut;
}

void drawSprite(Painter& p, const Camera& cam, const Sprite& s, const MaskMap& masks) {
    Vec2 c[4];
    screenCorners(cam, *s.node(), s.localRect(), c);
    const Texture* tex = s.texture.get();
    const Rect uv = uvOf(tex, s.source, s.flipX, s.flipY);
    if (s.maskInteraction == MaskInteraction::None) {
        p.quad(tex, c, uv, s.color);
        return;
    }
    const std::optional<Rect> cut = maskCut(masks, s, cam);
    if (s.maskInteraction == MaskInteraction::VisibleInsideMask) {
        if (!cut || cut->w <= 0 || cut->h <= 0) return;
        p.setClip(*cut);
        p.quad(tex, c, uv, s.color);
        p.setClip(std::nullopt);
        return;
    }
    if (!cut || cut->w <= 0 || cut->h <= 0) {
        p.quad(tex, c, uv, s.color);
        return;
    }
    // Outside the cut: the bands above and below it, and the parts left and right of it.
    const Vec2 f = p.frameSize();
    const Rect r = *cut;
    const Rect parts[4] = {{0, 0, f.x, r.y},
                           {0, r.y + r.h, f.x, f.y - (r.y + r.h)},
                           {0, r.y, r.x, r.h},
                           {r.x + r.w, r.y, f.x - (r.x + r.w), r.h}};
    for (const Rect& part : parts) {
        if (part.w <= 0 || part.h <= 0) continue;
        p.setClip(part);
        p.quad(tex, c, uv, s.color);
    }
    p.setClip(std::nullopt);
}

void drawElement(Painter& p, const Node& n, const Placement& pl, float alpha, float scale, int& count) {
    if (auto* g = n.get<OpacityGroup>(); g && g->isActiveAndEnabled()) alpha *= g->alpha;
    if (alpha <= 0.001f) return;
    const Affine2 toPixels = Affine2::scale({scale, scale}) * pl.toCanvas;
    Color tint = Color::white();
    if (auto* c = n.get<Control>(); c && c->isActiveAndEnabled()) tint = c->stateTint();
    for (const auto& b : n.behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->isActiveAndEnabled()) {
            g->draw(p, toPixels, pl.rect, alpha, tint);
            ++count;
        }
    for (const auto& child : n.children())
        if (child->activeSelf() && !child->destroyed())
            drawElement(p, *child, placeChild(*child, pl), alpha, scale, count);
}

}  // namespace

Renderer::Stats drawScenes(const SceneManager& scenes, Painter& painter) {
    Renderer::Stats stats;
    const auto cameras = camerasInOrder(scenes);
    const MaskMap masks = cameras.empty() ? MaskMap{} : collectMasks(scenes);
    const Vec2 frame = painter.frameSize();
    for (const Camera* cam : cameras) {
        if (cam->background) {
            const Vec2 c[4] = {{0, 0}, {frame.x, 0}, {frame.x, frame.y}, {0, frame.y}};
            painter.quad(nullptr, c, {0, 0, 1, 1}, *cam->background);
        }
        for (const Sprite* s : spritesInOrder(scenes, *cam)) {
            drawSprite(painter, *cam, *s, masks);
            ++stats.sprites;
        }
    }
    const float scale = canvasScale();
    for (const Canvas* canvas : canvasesInOrder(scenes))
        drawElement(painter, *canvas->node(), placementOf(*canvas->node()), 1, scale, stats.elements);
    return stats;
}

}  // namespace eng
