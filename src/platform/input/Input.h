#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/ui/Controls.h"

union SDL_Event;

namespace eng {

class Node;
class Sprite;

// Where a tap went.
struct TapResult {
    enum class Target {
        Nothing,  // no element, no sprite: the tap fell on empty space
        Canvas,   // a canvas element took it (a control, a backdrop, a catching group)
        World,    // a sprite's tap area took it
    } target = Target::Nothing;
    Node* node = nullptr;                          // the element or sprite node that took it
    PressResult press = PressResult::NotAControl;  // for a control: what the press did
};

// The input of the running engine. Taps go to the canvas first: the topmost element that catches taps takes
// the tap (see raycastCanvas). A tap that reaches no canvas element goes to the world: the topmost sprite
// with a tap area under the finger (the last one drawn: by camera order, sorting order, depth) is tapped.
// Points are canvas units (y down, see Canvas.h). Key names are SDL's in lower case: "escape", "w", "m",
// "return", "space", "backspace", "left", "f1"; the back key is "escape" (the phone's back button maps to
// it).
//
// Events are queued (by handleSdlEvent, by scripts) and handled by dispatch(), the input phase of a frame;
// the per-frame state (keys down this frame, wheel, pinch) belongs to the frame of that dispatch. While a
// text field is being edited, typed text and keys are its own: backspace deletes, return or escape ends the
// edit, and none of them counts as a key of the game. A mouse button or finger makes a tap when it is lifted
// within a short distance of where it went down; a drag that went down on a control (a slider) moves it,
// and one that went down inside a scroll view scrolls it. A drag with the right mouse button makes no tap:
// its movement is handed out per frame (rightDrag), for a view to pan. The pointer is the last place the
// mouse or a tap was seen, for a wheel turn to zoom about.
class Input {
public:
    // Queued events, handled at the next dispatch.
    void queueTap(Vec2 canvasPoint);
    void queueKey(std::string name);
    void queueKeyUp(std::string name);
    void queueWheel(float amount);
    // A change of the distance between two fingers, in screen pixels (apart: positive).
    void queuePinch(float delta);
    // The mouse moved to a canvas point with no button down.
    void queuePointer(Vec2 canvasPoint);
    // A whole drag with the right mouse button, from one canvas point to another.
    void queueRightDrag(Vec2 from, Vec2 to);
    void queueBack() { queueKey("escape"); }
    // Turns a window's mouse, finger, key, wheel and text events into input (window pixels to canvas).
    void handleSdlEvent(const SDL_Event& event);

    // The input phase: clears the last frame's state, then handles the queued events in order.
    void dispatch();

    // This frame.
    bool keyPressed(std::string_view name) const;  // went down in this frame
    bool keyHeld(std::string_view name) const;
    float wheel() const { return wheel_; }
    float pinch() const { return pinch_; }
    int touchCount() const { return static_cast<int>(fingers_.size()); }
    // How far a drag with the right mouse button moved in this frame (canvas units, y down).
    Vec2 rightDrag() const { return rightDrag_; }
    // The last canvas point the mouse or a tap was seen at; the canvas's middle before any was.
    Vec2 pointer() const;

    // Run, in order, each time the back key goes down (after the frame's keys are set).
    Callbacks<> onBack;
    // A surface that owns the keys while it covers the screen (a full-screen advertisement): a key it
    // answers true for is its own, neither pressed for the game nor a back key.
    std::function<bool(const std::string& key)> keyCapture;

    // Routes a tap at once (tests, scripts).
    TapResult tapCanvasPoint(Vec2 canvasPoint);
    // A tap at a world point, seen through the first live camera (the lowest order).
    TapResult tapWorldPoint(Vec2 worldPoint);
    // A tap on this sprite's tap area where it is drawn now, as if no other sprite lay over it: a canvas
    // element there still takes it. Nothing when the sprite is hidden, has no tap area or no camera draws it.
    TapResult tapSprite(Sprite& sprite);

    // The text field that receives typed text, if one is focused; focusing another ends the former's edit.
    TextField* focusedField() const;
    void focus(TextField* field);

private:
    struct Event {
        enum class Kind {
            Tap,
            Down,
            Move,
            Up,
            Key,
            KeyUp,
            Wheel,
            Pinch,
            Text,
            Hover,
            RightDown,
            RightMove,
            RightUp,
            SecondFinger
        } kind;
        Vec2 point{};
        float amount = 0;
        std::string text{};
    };
    void handle(const Event& e);
    void pressKey(const std::string& name);
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void rightMove(Vec2 p);
    TapResult routeToWorld(Vec2 canvasPoint);
    // A point of the window (in SDL's window units) on the canvas.
    Vec2 windowToCanvas(std::uint32_t windowId, float x, float y) const;

    std::vector<Event> queue_;
    std::set<std::string, std::less<>> down_, held_;
    float wheel_ = 0, pinch_ = 0;
    Vec2 rightDrag_{};
    bool rightIsDown_ = false;
    Vec2 rightAt_{};
    std::optional<Vec2> pointer_;
    struct Finger {
        long long id;
        Vec2 pixel;
    };
    std::vector<Finger> fingers_;
    float lastSpread_ = -1;
    // The pointer that is down, the control it went down on, and the one around it that takes its drag
    // (dragging_ once it has moved past a tap's reach).
    bool pointerIsDown_ = false;
    Vec2 downAt_;
    NodeRef downControl_;
    NodeRef dragControl_;
    bool dragging_ = false;
    // A second finger touched while the pointer was down: the press is a pinch, never a tap.
    bool pinching_ = false;
    NodeRef focused_;
};

}  // namespace eng
