/*
 * Records the scene's cameras, sprites and masks as a list of painter calls, and draws the
 * canvases straight to a painter. WorldMemory::update walks the tree when the scene's change count
 * or the frame size differs; otherwise it only compares the stored looks, and keeps the last
 * recording if they match. A new recording goes through sort, when the order may have changed, and
 * record; replay can then repeat it. The lists hold plain pointers from the last walk, and
 * drawCanvases uses them too, so update has to run before it.
 */
#include "platform/render/Frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Painter.h"
#include "platform/scene/Changes.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/ScrollView.h"

namespace eng {

namespace {

Rect uvOf(const Texture* t, Rect source, bool flipX, bool flipY) {
    Rect uv{0, 0, 1, 1};
    // Without a texture or a source area the whole texture range is used.
    if (t && source.w > 0 && source.h > 0 && t->width() > 0 && t->height() > 0)
        uv = {source.x / t->width(), source.y / t->height(), source.w / t->width(), source.h / t->height()};
    // A flip starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with
    // width -0.5.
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
    // Rectangles that only share an edge do not count as overlapping.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A rectangle of a node's local space on screen, corners in the painter's order (top-left first).
void screenCorners(const Affine2& toScreen, Rect r, Vec2 (&out)[4]) {
    // Local y runs up, so the top-left corner is the one at y + h.
    out[0] = toScreen.apply({r.x, r.y + r.h});
    out[1] = toScreen.apply({r.x + r.w, r.y + r.h});
    out[2] = toScreen.apply({r.x + r.w, r.y});
    out[3] = toScreen.apply({r.x, r.y});
}

// A node's position, turn and scale as a map from its (x, y) to its parent's.
Affine2 localToParent(const Node& n) {
    const Vec3 p = n.localPosition(), s = n.localScale();
    const float degrees = n.localRotation();
    float cs = 1, sn = 0;
    if (degrees != 0) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        cs = std::cos(r), sn = std::sin(r);
    }
    // Scales, then turns, then moves: with scale (2, 1) and 90 degrees, the point (1, 0) goes to
    // (0, 2) plus the position.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

// A node's world depth, worked out as Node::transformPoint does, so that equal depths stay equal.
float worldDepth(const Node& n) {
    float z = n.localPosition().z;
    // A depth of 1 under a parent at depth 2 with z scale 3 gives 2 + 1 * 3 = 5.
    for (const Node* p = n.parent(); p; p = p->parent()) z = p->localPosition().z + z * p->localScale().z;
    return z;
}

// World (x, y) to the pixels of a frame of that size for a camera at that place (Camera::worldToScreen's
// mapping, for the frame being drawn, which need not be the running engine's screen).
Affine2 worldToFrame(const Camera& cam, Vec2 at, Vec2 frame) {
    const float ppu = cam.pixelsPerUnit(frame.y);
    // The camera's place maps to the frame's centre: at y 2 with 192 pixels per unit and height
    // 1920, the offset is 1344, and 1344 - 2 * 192 = 960.
    return {ppu, 0, 0, -ppu, frame.x / 2 - at.x * ppu, frame.y / 2 + at.y * ppu};
}

}  // namespace

// A look holds the fields that refreshLooks compares between walks. A drawn field left out of it
// could change without causing a new recording.
WorldMemory::SpriteLook WorldMemory::lookOf(const Sprite& s) {
    return {s.texture ? s.texture->id() : 0,
            s.color,
            s.sortingOrder,
            s.layer,
            s.size,
            s.pivot,
            s.source,
            s.flipX,
            s.flipY,
            s.maskInteraction};
}
WorldMemory::CameraLook WorldMemory::lookOf(const Camera& c) {
    return {c.orthographicSize, c.order, c.cullingMask, c.background};
}
WorldMemory::MaskLook WorldMemory::lookOf(const SpriteMask& m) {
    return {m.size, m.pivot, m.frontSortingOrder, m.backSortingOrder};
}

// Collects what is live on a node and below it; an inactive or destroyed node hides its whole
// subtree. The two flags differ on purpose: any canvas, even a disabled one, keeps sprites and
// masks out of the world, but only a live one absorbs the canvases inside it. A live canvas under
// a disabled one is thus listed on its own.
void WorldMemory::walkNode(const Node& n, const Affine2& parent, bool inCanvas, bool inLiveCanvas) {
    if (!n.activeSelf() || n.destroyed()) return;
    const Affine2 toWorld = parent * localToParent(n);
    // These sizes let a canvas that comes later among the node's behaviours drop the sprites and
    // masks already collected from this node.
    const std::size_t spritesBefore = sprites_.size(), masksBefore = masks_.size();
    for (const auto& b : n.behaviours()) {
        // A disabled behaviour becomes null here and fails the casts below, except the canvas one,
        // which looks at the behaviour itself.
        Behaviour* live = b->isActiveAndEnabled() ? b.get() : nullptr;
        if (auto* c = dynamic_cast<Camera*>(live)) {
            cameras_.push_back({c, lookOf(*c), toWorld.apply({0, 0})});
        } else if (auto* canvas = dynamic_cast<Canvas*>(b.get())) {
            // Cameras aside, what lies on a canvas's node and under it draws with the canvas.
            if (!inLiveCanvas && live) canvases_.push_back(canvas);
            inLiveCanvas = inLiveCanvas || live;
            inCanvas = true;
            sprites_.resize(spritesBefore);
            masks_.resize(masksBefore);
        } else if (inCanvas) {
            continue;
        } else if (auto* s = dynamic_cast<Sprite*>(live)) {
            // The depth is kept apart because the affine map covers only x and y.
            sprites_.push_back({s, lookOf(*s), toWorld, worldDepth(n)});
        } else if (auto* m = dynamic_cast<SpriteMask*>(live); m && n.parent()) {
            masks_.push_back({m, lookOf(*m), toWorld});
        }
    }
    if (masks_.size() > masksBefore) {
        // Masks are filed under their node's parent, so they reach sprites on that parent and
        // anywhere below it. Indices are stored because masks_ may still grow and move its
        // elements.
        auto& under = masksUnder_[n.parent()];
        for (std::size_t i = masksBefore; i < masks_.size(); ++i) under.push_back(i);
    }
    for (const auto& c : n.children()) walkNode(*c, toWorld, inCanvas, inLiveCanvas);
}

void WorldMemory::walk(const SceneManager& scenes) {
    std::vector<SeenSprite> before;
    // The previous list is kept to tell whether the sorted order still fits the new one.
    before.swap(sprites_);
    cameras_.clear();
    canvases_.clear();
    masks_.clear();
    masksUnder_.clear();
    for (const Node* s : scenes.scenes()) walkNode(*s, Affine2{}, false, false);
    // The order kept holds while the same sprites come in the same tree order with the same keys.
    resort_ =
        resort_ || before.size() != sprites_.size() ||
        !std::equal(
            before.begin(), before.end(), sprites_.begin(), [](const SeenSprite& a, const SeenSprite& b) {
                return a.sprite == b.sprite && a.z == b.z && a.look.sortingOrder == b.look.sortingOrder;
            });
    sortCameras();
}

void WorldMemory::sortCameras() {
    // Live cameras draw in order, then tree order.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const SeenCamera& a, const SeenCamera& b) { return a.look.order < b.look.order; });
}

std::vector<const Canvas*> WorldMemory::canvases() const {
    // Sorting a copy leaves canvases_ in tree order for ties, and reading sortOrder at each call
    // lets a new value count without a walk.
    std::vector<const Canvas*> out = canvases_;
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// Updates the stored looks without touching transforms or depths, which only a walk renews. A
// changed sorting order just marks the sprites for sorting.
bool WorldMemory::refreshLooks() {
    bool changed = false;
    for (SeenSprite& s : sprites_) {
        const SpriteLook now = lookOf(*s.sprite);
        if (now == s.look) continue;
        changed = true;
        resort_ = resort_ || now.sortingOrder != s.look.sortingOrder;
        s.look = now;
    }
    bool cameraOrder = false;
    for (SeenCamera& c : cameras_) {
        const CameraLook now = lookOf(*c.camera);
        if (now == c.look) continue;
        changed = true;
        cameraOrder = cameraOrder || now.order != c.look.order;
        c.look = now;
    }
    if (cameraOrder) sortCameras();
    for (SeenMask& m : masks_) {
        const MaskLook now = lookOf(*m.mask);
        if (now == m.look) continue;
        changed = true;
        m.look = now;
    }
    return changed;
}

void WorldMemory::sort() {
    // Back to front: sorting order, then farther first (larger z), then tree order (stable).
    order_.resize(sprites_.size());
    // Indices are sorted rather than the sprites, so sprites_ stays in tree order for the
    // comparison in the next walk.
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const SeenSprite &x = sprites_[a], &y = sprites_[b];
        if (x.look.sortingOrder != y.look.sortingOrder) return x.look.sortingOrder < y.look.sortingOrder;
        return x.z > y.z;
    });
    resort_ = false;
}

std::optional<Rect> WorldMemory::maskCut(const SeenSprite& s, const Affine2& toScreen) const {
    // The cut of the masks that apply to a sprite (their rectangles' overlap); nullopt when none applies, an
    // empty rectangle when they do not overlap.
    std::optional<Rect> cut;
    // Climbs from the sprite's own node to the root, since masks filed under each ancestor can
    // apply.
    for (const Node* n = s.sprite->node(); n; n = n->parent()) {
        auto it = masksUnder_.find(n);
        if (it == masksUnder_.end()) continue;
        for (std::size_t i : it->second) {
            const SeenMask& m = masks_[i];
            if (!m.mask->covers(s.look.sortingOrder)) continue;
            Vec2 c[4];
            screenCorners(toScreen * m.toWorld, m.mask->localRect(), c);
            // A turned mask cuts by its upright bounding box on screen.
            const Rect r = bounds(c);
            // Once two masks fail to overlap the cut is empty, and stays empty whatever masks
            // follow.
            cut = cut ? intersect(*cut, r).value_or(Rect{}) : r;
        }
    }
    return cut;
}

void WorldMemory::recordSprite(const SeenSprite& seen, const Affine2& toScreen) {
    const Sprite& s = *seen.sprite;
    Call quad;
    // The call keeps a plain pointer, so the texture must outlive the recording; a swapped texture
    // is noticed by its id at the next update.
    quad.texture = s.texture.get();
    screenCorners(toScreen * seen.toWorld, s.localRect(), quad.corners);
    quad.uv = uvOf(quad.texture, s.source, s.flipX, s.flipY);
    quad.color = s.color;
    if (s.maskInteraction == MaskInteraction::None) {
        calls_.push_back(quad);
        return;
    }
    const std::optional<Rect> cut = maskCut(seen, toScreen);
    const auto clipped = [&](Rect clip) {
        // A clip holds until the next clip call, so it has to come before its quad.
        calls_.push_back(Call::clipTo(clip));
        calls_.push_back(quad);
    };
    if (s.maskInteraction == MaskInteraction::VisibleInsideMask) {
        // A sprite shown only inside masks disappears when none applies to it or when they do not
        // overlap.
        if (!cut || cut->w <= 0 || cut->h <= 0) return;
        clipped(*cut);
        calls_.push_back(Call::noClip());
        return;
    }
    if (!cut || cut->w <= 0 || cut->h <= 0) {
        calls_.push_back(quad);
        return;
    }
    // Outside the cut: the bands above and below it, and the parts left and right of it.
    const Vec2 f = screen_;
    const Rect r = *cut;
    // For a 100 x 100 frame and a cut at (20, 30) of 40 x 50, the parts are 100 x 30 above, 100 x
    // 20 below, 20 x 50 left and 40 x 50 right. They never overlap, so a translucent sprite is not
    // blended twice.
    const Rect parts[4] = {{0, 0, f.x, r.y},
                           {0, r.y + r.h, f.x, f.y - (r.y + r.h)},
                           {0, r.y, r.x, r.h},
                           {r.x + r.w, r.y, f.x - (r.x + r.w), r.h}};
    // A cut reaching past the frame's edge leaves parts of zero or negative size, which are
    // skipped.
    for (const Rect& part : parts)
        if (part.w > 0 && part.h > 0) clipped(part);
    // Without this the next unmasked sprite would be cut by the last part.
    calls_.push_back(Call::noClip());
}

void WorldMemory::record(Vec2 frame) {
    calls_.clear();
    drawn_ = 0;
    for (const SeenCamera& cam : cameras_) {
        if (cam.look.background) {
            Call fill;
            fill.corners[1] = {frame.x, 0};
            fill.corners[2] = {frame.x, frame.y};
            fill.corners[3] = {0, frame.y};
            fill.color = *cam.look.background;
            calls_.push_back(fill);
        }
        const Affine2 toScreen = worldToFrame(*cam.camera, cam.position, frame);
        for (std::uint32_t i : order_) {
            const SeenSprite& s = sprites_[i];
            // order_ is shared by all cameras, so each filters it by its own culling mask.
            if (!cam.camera->draws(s.look.layer)) continue;
            recordSprite(s, toScreen);
            // Counts once per camera, including sprites that their masks hide entirely.
            ++drawn_;
        }
    }
}

void WorldMemory::update(const SceneManager& scenes, Vec2 frame) {
    const std::uint64_t changes = SceneChanges::count();
    // A generation of 0 means nothing has been recorded yet, which forces the first walk.
    if (generation_ == 0 || changes != changes_ || !(frame == screen_)) {
        walk(scenes);
        changes_ = changes;
        // Stored before record runs, because recordSprite takes the frame size from screen_.
        screen_ = frame;
    } else if (!refreshLooks()) {
        return;
    }
    if (resort_) sort();
    record(frame);
    // Grows only with a new recording, so an unchanged number means the same calls.
    ++generation_;
}

void WorldMemory::replay(Painter& painter) const {
    for (const Call& c : calls_) switch (c.kind) {
            case Call::Kind::Quad:
                painter.quad(c.texture, c.corners, c.uv, c.color);
                break;
            case Call::Kind::Clip:
                painter.setClip(c.clip);
                break;
            case Call::Kind::NoClip:
                painter.setClip(std::nullopt);
                break;
        }
}

namespace {

// The pixels of a clip inside another (none: the whole frame).
Rect cutTo(Rect r, const std::optional<Rect>& outer) {
    if (!outer) return r;
    const float x0 = std::max(r.x, outer->x), y0 = std::max(r.y, outer->y);
    const float x1 = std::min(r.x + r.w, outer->x + outer->w), y1 = std::min(r.y + r.h, outer->y + outer->h);
    // An empty overlap stays a rectangle of zero size; returning no clip instead would open the
    // whole frame.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Draws a node's own graphics, then its children over them, with the opacity of nested groups
// multiplied: 0.5 inside 0.5 gives 0.25. The tint starts from white at each node, so a control's
// state colours only graphics on its own node.
void drawElement(Painter& p, const Node& n, const Placement& pl, float alpha, float scale, int& count,
                 const std::optional<Rect>& clip) {
    if (auto* g = n.get<OpacityGroup>(); g && g->isActiveAndEnabled()) alpha *= g->alpha;
    // Leaves out the whole subtree, since children can only inherit this alpha.
    if (alpha <= 0.001f) return;
    const Affine2 toPixels = Affine2::scale({scale, scale}) * pl.toCanvas;
    Color tint = Color::white();
    if (auto* c = n.get<Control>(); c && c->isActiveAndEnabled()) tint = c->stateTint();
    for (const auto& b : n.behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->isActiveAndEnabled()) {
            g->draw(p, toPixels, pl.rect, alpha, tint);
            ++count;
        }
    // A scroll view's children draw inside its rectangle only.
    std::optional<Rect> inner = clip;
    if (auto* view = n.get<ScrollView>(); view && view->isActiveAndEnabled()) {
        const Rect box = n.get<RectTransform>()->canvasRect();
        // The box is in canvas units and the clip in frame pixels, hence the scale. Cutting it to
        // the outer clip keeps a nested view inside the one around it.
        inner = cutTo({box.x * scale, box.y * scale, box.w * scale, box.h * scale}, clip);
        p.setClip(inner);
    }
    for (const auto& child : n.children())
        if (child->activeSelf() && !child->destroyed())
            drawElement(p, *child, placeChild(*child, pl), alpha, scale, count, inner);
    // Restores the caller's clip before the next sibling draws, and only when this node changed
    // it.
    if (inner != clip) p.setClip(clip);
}

}  // namespace

int drawCanvases(const WorldMemory& world, Painter& painter) {
    int count = 0;
    // The scale comes from the running engine's screen, not from the frame size given to update.
    const float scale = canvasScale();
    // Each canvas starts with full opacity and no clip; canvases nested in it are reached through
    // drawElement as ordinary children.
    for (const Canvas* canvas : world.canvases())
        drawElement(painter, *canvas->node(), placementOf(*canvas->node()), 1, scale, count, std::nullopt);
    return count;
}

}  // namespace eng
