#pragma once
#include "platform/core/Math.h"

namespace eng {

class Node;
class Control;
class SceneManager;

// What a canvas point hits: the topmost live element that catches taps (a control, a graphic with catchTaps,
// a catching opacity group), and the control that takes the tap (the hit element's own control, or the
// nearest one above it), if any.
struct CanvasHit {
    Node* element = nullptr;
    Control* control = nullptr;
    explicit operator bool() const { return element != nullptr; }
};
CanvasHit raycastCanvas(const SceneManager& scenes, Vec2 canvasPoint);

}  // namespace eng
