/*
 * Turns SDL events and scripted input into one queue, then plays it back in order once per
 * dispatch. Mouse presses become press, drag and tap calls on canvas controls; a tap that the
 * canvas doesn't take is tried on the sprites of each camera. Finger positions are tracked as the
 * events arrive, while keys, wheel, pinch sum and pointer change only during dispatch. A press
 * keeps its state from pointerDown through pointerMove to pointerUp, which decides whether it was
 * a tap.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Raycast.h"

namespace eng {

namespace {

// A finger that moves farther than this (canvas units) between down and up is a swipe, not a tap.
constexpr float kTapSlop = 40;

// The back key is known by its scancode, the others by the name SDL gives the key in the current
// layout. The cast to unsigned char is needed because tolower is undefined for negative values.
std::string keyName(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_AC_BACK) return "escape";
    std::string name = SDL_GetKeyName(k.sym);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Null while no engine exists, so the public tap methods and pointerDown check it before use.
SceneManager* scenes() {
    Engine* e = Engine::instance();
    return e ? &e->scenes : nullptr;
}

}  // namespace

void Input::queueTap(Vec2 p) {
    queue_.push_back({Event::Kind::Tap, p});
}
void Input::queueKey(std::string name) {
    queue_.push_back({Event::Kind::Key, {}, 0, std::move(name)});
}
void Input::queueKeyUp(std::string name) {
    queue_.push_back({Event::Kind::KeyUp, {}, 0, std::move(name)});
}
void Input::queueWheel(float amount) {
    queue_.push_back({Event::Kind::Wheel, {}, amount});
}
void Input::queuePinch(float delta) {
    queue_.push_back({Event::Kind::Pinch, {}, delta});
}
void Input::queuePointer(Vec2 p) {
    queue_.push_back({Event::Kind::Hover, p});
}
// The release repeats the last point and so adds no movement: from (10, 10) to (30, 15) gives a
// rightDrag of (20, 5) in the frame that handles it.
void Input::queueRightDrag(Vec2 from, Vec2 to) {
    queue_.push_back({Event::Kind::RightDown, from});
    queue_.push_back({Event::Kind::RightMove, to});
    queue_.push_back({Event::Kind::RightUp, to});
}

Vec2 Input::pointer() const {
    return pointer_ ? *pointer_ : canvasSize() * 0.5f;
}

Vec2 Input::windowToCanvas(std::uint32_t windowId, float x, float y) const {
    // A window on a dense screen (a browser's device pixel ratio) has more pixels than window units: the
    // mouse speaks in units, the canvas is laid over the pixels.
    float pixelsPerUnit = 1;
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    // With 1600 screen pixels over a window 800 units wide the ratio is 2; at a canvas scale of 4,
    // x = 100 lands on 100 * 2 / 4 = 50. An unknown window keeps the ratio 1.
    if (w > 0) pixelsPerUnit = screenSize().x / static_cast<float>(w);
    return Vec2{x, y} * (pixelsPerUnit / canvasScale());
}

void Input::handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 p = windowToCanvas(e.button.windowID, static_cast<float>(e.button.x),
                                          static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT)
                queue_.push_back({down ? Event::Kind::Down : Event::Kind::Up, p});
            else if (e.button.button == SDL_BUTTON_RIGHT)
                queue_.push_back({down ? Event::Kind::RightDown : Event::Kind::RightUp, p});
            break;
        }
        case SDL_MOUSEMOTION: {
            const Vec2 p = windowToCanvas(e.motion.windowID, static_cast<float>(e.motion.x),
                                          static_cast<float>(e.motion.y));
            // With both buttons held, one motion queues both a Move and a RightMove.
            if (e.motion.state & SDL_BUTTON_LMASK) queue_.push_back({Event::Kind::Move, p});
            if (e.motion.state & SDL_BUTTON_RMASK) queue_.push_back({Event::Kind::RightMove, p});
            if (!(e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)))
                queue_.push_back({Event::Kind::Hover, p});
            break;
        }
        case SDL_MOUSEWHEEL:
            queueWheel(e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Taps come through the mouse events SDL makes of the first finger; fingers only make the pinch.
            const Vec2 screen = screenSize();
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // here.
            const Vec2 px{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            auto it =
                std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
            if (e.type == SDL_FINGERUP) {
                if (it != fingers_.end()) fingers_.erase(it);
                // Forgets the old distance, so that the next pair of fingers is measured afresh
                // and the pinch doesn't jump.
                lastSpread_ = -1;
                break;
            }
            if (it == fingers_.end()) {
                fingers_.push_back({id, px});
                lastSpread_ = -1;
                // In the queue's order: the first finger's press (SDL's mouse events) is a pinch from here.
                if (fingers_.size() == 2) queue_.push_back({Event::Kind::SecondFinger, px});
            } else {
                it->pixel = px;
            }
            // The first measure of a pair is only stored; after that each change is queued, so a
            // spread going from 200 to 230 pixels queues 30. With three or more fingers down
            // nothing is queued.
            if (fingers_.size() == 2) {
                const float spread = distance(fingers_[0].pixel, fingers_[1].pixel);
                if (lastSpread_ >= 0 && spread != lastSpread_) queuePinch(spread - lastSpread_);
                lastSpread_ = spread;
            }
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a key held down counts as pressed in one frame only.
            if (!e.key.repeat) queueKey(keyName(e.key.keysym));
            break;
        case SDL_KEYUP:
            queueKeyUp(keyName(e.key.keysym));
            break;
        case SDL_TEXTINPUT:
            queue_.push_back({Event::Kind::Text, {}, 0, e.text.text});
            break;
        default:
            break;
    }
}

// Only the per-frame values are cleared. Held keys, the pointer and a press in progress carry over
// to the next frame.
void Input::dispatch() {
    down_.clear();
    wheel_ = 0;
    pinch_ = 0;
    rightDrag_ = {};
    std::vector<Event> events;
    // The queue is emptied before the handlers run: an event queued by one of them waits for the
    // next dispatch and can't disturb this loop.
    events.swap(queue_);
    for (const Event& e : events) handle(e);
}

void Input::handle(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Tap:
            pointer_ = e.point;
            tapCanvasPoint(e.point);
            break;
        case Event::Kind::Down:
            pointer_ = e.point;
            pointerDown(e.point);
            break;
        case Event::Kind::Move:
            pointer_ = e.point;
            pointerMove(e.point);
            break;
        case Event::Kind::Up:
            pointer_ = e.point;
            pointerUp(e.point);
            break;
        case Event::Kind::Hover:
            pointer_ = e.point;
            break;
        case Event::Kind::RightDown:
            pointer_ = e.point;
            rightIsDown_ = true;
            rightAt_ = e.point;
            break;
        case Event::Kind::RightMove:
            pointer_ = e.point;
            rightMove(e.point);
            break;
        case Event::Kind::RightUp:
            pointer_ = e.point;
            // The last movement is added before the flag drops, since rightMove ignores calls with
            // the button up.
            rightMove(e.point);
            rightIsDown_ = false;
            break;
        case Event::Kind::Key:
            pressKey(e.text);
            break;
        case Event::Kind::KeyUp:
            // Done even while a text field is being edited, so a key pressed before the edit began
            // doesn't stay held.
            held_.erase(e.text);
            break;
        case Event::Kind::Wheel:
            wheel_ += e.amount;
            break;
        case Event::Kind::Pinch:
            pinch_ += e.amount;
            break;
        case Event::Kind::Text:
            if (TextField* f = focusedField()) f->type(e.text);
            break;
        case Event::Kind::SecondFinger:
            // Set only during a press. pointerDown clears the flag, so the Down event has to come
            // before this one in the queue.
            pinching_ = pointerIsDown_;
            break;
    }
}

void Input::pressKey(const std::string& name) {
    // While a text field is being edited the keys are its own.
    if (TextField* f = focusedField()) {
        if (name == "backspace") f->backspace();
        if (name == "return" || name == "keypad enter" || name == "escape") {
            // Cleared first, so that code run by endEdit already finds no focused field.
            focused_ = NodeRef{};
            f->endEdit();
        }
        return;
    }
    if (keyCapture && keyCapture(name)) return;
    down_.insert(name);
    held_.insert(name);
    if (name == "escape") onBack.invoke();
}

// A key that goes down and up within one dispatch is pressed for that frame but not held.
bool Input::keyPressed(std::string_view name) const {
    return down_.find(name) != down_.end();
}
bool Input::keyHeld(std::string_view name) const {
    return held_.find(name) != held_.end();
}

// Worked out anew on each call: a field that is hidden, or no longer reports itself focused,
// counts as none even while focused_ still refers to it.
TextField* Input::focusedField() const {
    Node* n = focused_.get();
    if (!n || !n->activeInHierarchy()) return nullptr;
    auto* f = n->get<TextField>();
    return f && f->focused() ? f : nullptr;
}

void Input::focus(TextField* field) {
    TextField* old = focusedField();
    if (old == field) return;
    // The new field is recorded before the old edit ends, so code run by endEdit doesn't find the
    // old one focused. Focusing the current field again returns above and leaves its edit running.
    focused_ = field ? NodeRef(field->node()) : NodeRef{};
    if (old) old->endEdit();
}

void Input::pointerDown(Vec2 p) {
    pointerIsDown_ = true;
    pinching_ = false;
    downAt_ = p;
    downControl_ = NodeRef{};
    dragControl_ = NodeRef{};
    dragging_ = false;
    SceneManager* s = scenes();
    if (!s) return;
    const CanvasHit h = raycastCanvas(*s, p);
    if (h.control && h.control->isInteractable()) {
        h.control->setHeld(true);
        downControl_ = h.control->node();
    }
    // The nearest control from the hit element up that takes drags (a scroll view around a button).
    for (Node* n = h.element; n; n = n->parent())
        if (auto* c = n->get<Control>(); c && c->isActiveAndEnabled() && c->takesDrags()) {
            // A disabled scroller still ends the search, so the drag isn't passed on to one
            // further out.
            if (!c->isInteractable()) break;
            dragControl_ = n;
            c->onDragBegin(p);
            break;
        }
}

// Until the pointer has moved more than kTapSlop from the press, a scroller gets no movement; once
// it has, dragging_ keeps the drag going even if the pointer comes back near the start.
void Input::pointerMove(Vec2 p) {
    if (!pointerIsDown_) return;
    Node* drag = dragControl_.get();
    auto* dragger = drag ? drag->get<Control>() : nullptr;
    if (dragger && (dragging_ || distance(p, downAt_) > kTapSlop)) {
        // The drag is the scroller's: the control under the finger lets go.
        if (!dragging_)
            if (Node* n = downControl_.get(); n && n != drag)
                if (auto* c = n->get<Control>()) c->setHeld(false);
        dragging_ = true;
        dragger->onDragTo(p);
        return;
    }
    // Reached when nothing takes drags or the drag hasn't started yet. A control that is its own
    // drag taker is left out, so it too waits for the slop.
    if (Node* n = downControl_.get(); n && n != drag)
        if (auto* c = n->get<Control>(); c && c->isInteractable()) c->onDragTo(p);
}

void Input::pointerUp(Vec2 p) {
    if (!pointerIsDown_) return;
    pointerIsDown_ = false;
    Node* n = downControl_.get();
    if (n)
        if (auto* c = n->get<Control>()) c->setHeld(false);
    downControl_ = NodeRef{};
    // The drag's end is sent even if the pointer never moved, to match the onDragBegin of the
    // press. The reference is emptied before the call.
    if (Node* drag = std::exchange(dragControl_, NodeRef{}).get())
        if (auto* c = drag->get<Control>()) c->onDragEnd(p);
    dragging_ = false;
    // A drag that started on a control (a slider) has done its work; a long move elsewhere is a swipe; the
    // fingers of a pinch leave in any order, within a frame or not, and none of them taps.
    const bool dragged = distance(p, downAt_) > kTapSlop;
    // Only the distance between press and lift counts, not the path: (100, 100) to (124, 132) is
    // exactly 40 and still taps, while (130, 140) is 50 and doesn't.
    if (dragged || std::exchange(pinching_, false)) return;
    tapCanvasPoint(p);
}

void Input::rightMove(Vec2 p) {
    if (!rightIsDown_) return;
    rightDrag_ = rightDrag_ + (p - rightAt_);
    // Each step is measured from the last point, so a drag that spans frames hands out only the
    // new movement in each.
    rightAt_ = p;
}

TapResult Input::tapCanvasPoint(Vec2 p) {
    SceneManager* s = scenes();
    if (!s) return {};
    const CanvasHit h = raycastCanvas(*s, p);
    // A tap anywhere but on the field being edited ends the edit, before the tapped control is
    // pressed.
    if (TextField* f = focusedField(); f && (!h.control || h.control != f)) focus(nullptr);
    if (h) {
        // An element without a control, such as a backdrop, still takes the tap; press then stays
        // NotAControl and no sprite is tried.
        TapResult r{TapResult::Target::Canvas, h.element};
        if (h.control) r.press = ui::tapControl(*h.control, p);
        return r;
    }
    return routeToWorld(p);
}

// Goes through cameras and sprites from last drawn to first and stops at the first hit, so what
// looks topmost wins. The point is converted again for each camera. The caller has already checked
// that the scenes exist.
TapResult Input::routeToWorld(Vec2 p) {
    SceneManager* s = scenes();
    const auto cameras = camerasInOrder(*s);
    for (auto c = cameras.rbegin(); c != cameras.rend(); ++c) {
        const Vec2 world = (*c)->canvasToWorld(p).xy();
        const auto sprites = spritesInOrder(*s, **c);
        for (auto it = sprites.rbegin(); it != sprites.rend(); ++it)
            if ((*it)->hitsWorldPoint(world)) {
                Sprite* hit = *it;
                hit->tap();
                return {TapResult::Target::World, hit->node()};
            }
    }
    return {};
}

TapResult Input::tapWorldPoint(Vec2 worldPoint) {
    SceneManager* s = scenes();
    if (!s) return {};
    const auto cameras = camerasInOrder(*s);
    if (cameras.empty()) return {};
    // Going back through the canvas gives the point the full route of a tap, so a canvas element
    // or another camera's sprite there can take it.
    return tapCanvasPoint(cameras.front()->worldToCanvas({worldPoint.x, worldPoint.y, 0}));
}

TapResult Input::tapSprite(Sprite& sprite) {
    SceneManager* s = scenes();
    if (!s || !sprite.isActiveAndEnabled() || !sprite.tapArea) return {};
    const auto cameras = camerasInOrder(*s);
    auto cam =
        std::find_if(cameras.rbegin(), cameras.rend(), [&](Camera* c) { return c->draws(sprite.layer); });
    if (cam == cameras.rend()) return {};
    const Vec2 p = (*cam)->worldToCanvas(sprite.tapCentre());
    const CanvasHit h = raycastCanvas(*s, p);
    if (h) {
        TapResult r{TapResult::Target::Canvas, h.element};
        if (h.control) r.press = ui::tapControl(*h.control, p);
        return r;
    }
    // Other sprites are never asked, so one lying over this sprite doesn't take the tap.
    sprite.tap();
    return {TapResult::Target::World, sprite.node()};
}

}  // namespace eng
