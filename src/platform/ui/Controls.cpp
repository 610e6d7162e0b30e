/*
 * Implements how controls react to presses, taps, drags and typing. press() and tapControl() check
 * that a control may be used, then call its virtual handler, which usually ends in a setter. The
 * value setters share one order: bring the input into range, compare it with the old value, store
 * it, refresh the visuals, and only then notify if it changed. Handlers therefore see the new
 * state, and setting the same value again inside one does not loop. Visual parts are reached
 * through NodeRef, so a part that has been destroyed is skipped.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/ui/Build.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RichText.h"

namespace eng {

// The node must already be owned by a shared_ptr; otherwise weak_from_this() is empty and the
// reference reads as null.
NodeRef::NodeRef(Node* node) {
    if (node) node_ = node->weak_from_this();
}

Node* NodeRef::get() const {
    auto p = node_.lock();
    // A destroyed node may still be held by another shared_ptr, so a successful lock is not
    // enough. The raw pointer returned keeps nothing alive: use it at once and don't store it.
    return p && !p->destroyed() ? p.get() : nullptr;
}

void NodeRef::setActive(bool active) const {
    if (Node* n = get()) n->setActive(active);
}

const char* toString(PressResult r) {
    switch (r) {
        case PressResult::Pressed:
            return "pressed";
        case PressResult::NotInteractable:
            return "not interactable";
        case PressResult::NotAControl:
            return "not a control";
        case PressResult::Hidden:
            return "hidden";
    }
    return "?";
}

bool Control::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupInteractable(*node());
}

Color Control::stateTint() const {
    // Checked before held_, so a control disabled under a finger shows the disabled tint rather
    // than the pressed one.
    if (!isInteractable()) return disabledTint;
    return held_ ? pressedTint : normalTint;
}

namespace ui {

namespace {
// Shared by presses and taps: the checks a player's press goes through.
PressResult usable(Control& c) {
    if (c.isInteractable()) return PressResult::Pressed;
    if (Engine* e = Engine::instance())
        e->log.info("press ignored: " + c.node()->path() + " is not interactable");
    return PressResult::NotInteractable;
}
}  // namespace

PressResult press(Node* node) {
    if (!node) return PressResult::NotAControl;
    // Visibility is tested before the control is looked up, so a hidden node without a control
    // answers Hidden.
    if (!node->activeInHierarchy()) return PressResult::Hidden;
    auto* c = node->get<Control>();
    if (!c) return PressResult::NotAControl;
    // The result is fixed before the control acts; a handler that disables the control still
    // yields Pressed.
    const PressResult r = usable(*c);
    if (r == PressResult::Pressed) c->onPress();
    return r;
}

PressResult tapControl(Control& control, Vec2 canvasPoint) {
    if (!control.node()->activeInHierarchy()) return PressResult::Hidden;
    const PressResult r = usable(control);
    if (r == PressResult::Pressed) control.onTapAt(canvasPoint);
    return r;
}

}  // namespace ui

// Toggle.

void Toggle::setOn(bool on, bool notify) {
    const bool changed = on != on_;
    on_ = on;
    showGraphic();
    if (changed && notify) onValueChanged.invoke(on_);
}

void Toggle::showGraphic() {
    if (Node* g = graphic.get()) g->setActive(on_);
}

// Slider.

float Slider::normalizedValue() const {
    // An empty or reversed range gives 0 instead of dividing by zero or a negative width. For a
    // range of 10 to 20, a value of 15 gives 0.5.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::setValue(float v, bool notify) {
    // std::clamp needs its lower bound first, hence the min and max around limits that may be
    // reversed.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    refreshVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setNormalizedValue(float t, bool notify) {
    // Clamping the fraction makes a drag past either end stick there. In a range of 10 to 30, 0.25
    // gives 15.
    setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue), notify);
}

void Slider::onDragTo(Vec2 canvasPoint) {
    const Placement pl = placementOf(*node());
    if (pl.rect.w <= 0) return;
    // Undoes the canvas transform so the finger can be compared with the slider's own rectangle:
    // with x -100 and width 200, a local x of 50 gives 0.75.
    const Vec2 local = pl.toCanvas.inverse().apply(canvasPoint);
    setNormalizedValue((local.x - pl.rect.x) / pl.rect.w);
}

void Slider::refreshVisuals() {
    // The fill spans the x anchors 0 to t, while the handle has both at t, so it keeps its own
    // width.
    const float t = normalizedValue();
    if (Node* f = fillRect.get()) {
        auto* rt = f->get<RectTransform>() ? f->get<RectTransform>() : f->add<RectTransform>();
        rt->anchorMin = {0, rt->anchorMin.y};
        rt->anchorMax = {t, rt->anchorMax.y};
    }
    if (Node* h = handleRect.get()) {
        auto* rt = h->get<RectTransform>() ? h->get<RectTransform>() : h->add<RectTransform>();
        rt->anchorMin = {t, rt->anchorMin.y};
        rt->anchorMax = {t, rt->anchorMax.y};
    }
}

// Dropdown.

void Dropdown::setValue(int index, bool notify) {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    const bool changed = index != value_;
    value_ = index;
    refreshCaption();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Dropdown::setOptions(std::vector<std::string> list) {
    options = std::move(list);
    // The open list's buttons carry indices into the old options, so it has to go.
    hide();
    // The index is kept, not the chosen text: value 4 with three new options becomes 2, and no
    // handler hears of it.
    setValue(value_, false);
    refreshCaption();
}

bool Dropdown::expanded() const {
    return list_.get() != nullptr;
}

void Dropdown::refreshCaption() {
    Node* c = caption.get();
    if (!c) return;
    if (auto* l = c->get<Label>()) l->text = value_ < static_cast<int>(options.size()) ? options[value_] : "";
}

void Dropdown::show() {
    Canvas* canvas = canvasOf(*node());
    if (expanded() || !canvas || options.empty()) return;
    const Rect at = node()->get<RectTransform>() ? node()->get<RectTransform>()->canvasRect() : Rect{};
    // Three options at the default item height of 110 make a list 330 high.
    const float h = itemHeight * static_cast<float>(options.size());
    Node* list =
        ui::element(*canvas->node(), "Dropdown List", Layout::at({0, 0}, {at.w, h}, {at.x, at.y + at.h}));
    // While the list is open a tap anywhere else closes it and goes no further.
    ui::button(
        *list, "Blocker", Layout::stretch(-4000), "", [this] { hide(); }, Color{0, 0, 0, 0});
    ui::image(*list, "Background", Layout::stretch(), Color::rgba255(245, 245, 245));
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Copied into the handler by value, since it runs long after the loop; it also sets the
        // offset, so item 2 starts at 220.
        const int index = static_cast<int>(i);
        Button* b = ui::button(
            *list, "Item " + std::to_string(i), Layout::top(itemHeight, itemHeight * index), options[i],
            [this, index] {
                // hide() destroys the button whose handler is running. Callbacks::invoke() works
                // on a copy of the handlers, which keeps this function and its captures alive
                // until it returns.
                setValue(index);
                hide();
            },
            index == value_ ? Color::rgba255(200, 220, 250) : Color::rgba255(245, 245, 245));
        if (auto* l = b->node()->find("Text")->get<Label>()) {
            l->fontSize = fontSize;
            l->color = Color::rgba255(30, 30, 30);
        }
    }
    list_ = list;
}

void Dropdown::hide() {
    // The list hangs under the canvas, not under this control, so it must be destroyed explicitly.
    // Repeated calls do nothing, which lets both disabling and destroying call this.
    if (Node* l = list_.get()) l->destroy();
    list_ = NodeRef{};
}

// TextField.

void TextField::setText(std::string_view text, bool notify) {
    // An own copy is needed because backspace() passes a view into text_, which is replaced below.
    std::string t(text);
    if (characterLimit > 0 && utf8Length(t) > static_cast<std::size_t>(characterLimit))
        t = std::string(utf8Prefix(t, static_cast<std::size_t>(characterLimit)));
    const bool changed = t != text_;
    text_ = std::move(t);
    refreshLabel();
    if (changed && notify) onValueChanged.invoke(text_);
}

void TextField::type(std::string_view utf8) {
    // Going through setText() applies the limit to the whole text, so typing into a full field
    // changes nothing and runs no handler.
    setText(text_ + std::string(utf8), true);
}

void TextField::backspace() {
    if (text_.empty()) return;
    // Steps back over UTF-8 continuation bytes to the start of the last character. For "aé" (61 C3
    // A9) it moves from index 2 to 1, leaving "a".
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    setText(std::string_view(text_).substr(0, i), true);
}

void TextField::focus() {
    if (focused_) return;
    focused_ = true;
    if (Engine* e = Engine::instance(); e && e->input) e->input->focus(this);
}

void TextField::endEdit() {
    // Cleared before the handlers run, so one of them can focus the field again.
    focused_ = false;
    const std::string t = text_;  // a handler may set the text again
    onEndEdit.invoke(t);
}

void TextField::refreshLabel() {
    if (Node* l = textLabel.get())
        if (auto* label = l->get<Label>()) {
            label->text = text_;
            // Keeps markup typed by the player from being interpreted.
            label->richText = false;
        }
    if (Node* p = placeholder.get()) p->setActive(text_.empty());
}

}  // namespace eng
