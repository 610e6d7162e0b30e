#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Affine.h"
#include "platform/scene/Behaviour.h"

namespace eng {

class Node;
class Painter;
class SceneManager;

// Canvas units: the interface is authored for a 1080 x 1920 portrait screen. Canvas points run from the
// top-left corner, x right and y down. A screen of another shape keeps the whole reference in view and
// widens the canvas along the longer side (3:4 gives 1440 x 1920, 9:20 gives 1080 x 2400), so anchored
// layouts stretch to the edges and nothing authored is cut off.
inline constexpr Vec2 kReferenceCanvas{1080, 1920};
// Screen pixels per canvas unit for a screen of that many pixels.
float canvasScaleFor(Vec2 screenPixels);
// The canvas size in canvas units for a screen of that many pixels.
Vec2 canvasSizeFor(Vec2 screenPixels);

// The current screen (of the running engine's renderer; the reference size when there is none): its size in
// pixels, its safe area in pixels (y down), and the canvas made of it.
Vec2 screenSize();
Rect safeArea();
float canvasScale();
Vec2 canvasSize();

// Marks the root of an interface: the canvas rectangle is the whole screen. Canvases draw over the world,
// in sortOrder then tree order; inside one, elements draw in tree order (later siblings on top).
class Canvas : public Behaviour {
public:
    int sortOrder = 0;
};

// The live canvases in drawing order (a canvas inside another canvas counts as part of it).
std::vector<Canvas*> canvasesInOrder(const SceneManager& scenes);

// Where a canvas element sits in its parent's rectangle, in canvas units with y down. The anchors are
// fractions of the parent rectangle ((0, 0) its top-left corner, (1, 1) its bottom-right); `sizeDelta` adds
// to the distance between the anchors (with equal anchors it is the size). The pivot is a fraction of the
// element's own rectangle; the anchored position — the node's local position (x, y) — places the pivot
// relative to the anchor point, so tweens that move a node move its element. The node's scale and rotation
// apply around the pivot (a positive angle turns counterclockwise on screen). A node of the canvas without a
// RectTransform fills its parent and is offset by its local position.
class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // Size and rectangle (relative to the pivot, in its own units) as laid out now.
    Vec2 size() const;
    Rect rect() const;
    // From this element's units to canvas units; and its bounding box on the canvas.
    Affine2 toCanvas() const;
    Rect canvasRect() const;
    // The pivot on the canvas, and moving the element so that its pivot lands on a canvas point.
    Vec2 canvasPosition() const;
    void setCanvasPosition(Vec2 canvasPoint);
    bool containsCanvasPoint(Vec2 canvasPoint) const;
};

// A layout in a few words: anchors, pivot, size delta and anchored position.
struct Layout {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};  // the size delta
    Vec2 position{};      // the anchored position

    // Fills the parent, with a margin on every side (or left, top, right, bottom).
    static Layout stretch(float margin = 0) { return stretch(margin, margin, margin, margin); }
    static Layout stretch(float left, float top, float right, float bottom) {
        return {{0, 0},
                {1, 1},
                {0.5f, 0.5f},
                {-(left + right), -(top + bottom)},
                {(left - right) / 2, (top - bottom) / 2}};
    }
    // A fixed size at an anchor point of the parent (pivot at the same fraction), offset by `position`.
    static Layout at(Vec2 anchor, Vec2 size, Vec2 position = {}) {
        return {anchor, anchor, anchor, size, position};
    }
    static Layout centred(Vec2 size, Vec2 position = {}) { return at({0.5f, 0.5f}, size, position); }
    // A band along the top or bottom of the parent, full width, `height` high.
    static Layout top(float height, float offset = 0) {
        return {{0, 0}, {1, 0}, {0.5f, 0}, {0, height}, {0, offset}};
    }
    static Layout bottom(float height, float offset = 0) {
        return {{0, 1}, {1, 1}, {0.5f, 1}, {0, height}, {0, -offset}};
    }
};

// Gives the node a RectTransform (or reuses its own) laid out as described.
RectTransform* place(Node& node, const Layout& layout);

// The transform and rectangle of a canvas node (any node under a Canvas), from its units to canvas units.
struct Placement {
    Affine2 toCanvas;
    Rect rect;  // in the node's own units
};
Placement placementOf(const Node& node);
// A child's placement from its parent's.
Placement placeChild(const Node& child, const Placement& parent);
// The canvas a node belongs to, or null.
Canvas* canvasOf(const Node& node);

// A canvas element that draws (an image, a label). `catchTaps` makes its rectangle stop taps.
class Graphic : public Behaviour {
public:
    bool catchTaps = false;
    // Draws the element: toPixels maps its units to frame pixels, rect is its rectangle there, alpha the
    // product of the opacity groups above, tint the state colour of a control on the same node.
    virtual void draw(Painter& painter, const Affine2& toPixels, Rect rect, float alpha, Color tint) = 0;
};

}  // namespace eng
