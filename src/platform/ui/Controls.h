#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace eng {

class Node;
class Label;

// A weak reference to a node (a slider's fill, a toggle's check mark): it never keeps a node alive and
// reads as null once the node is destroyed.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* node);  // NOLINT: a reference is made from a node where one is expected
    Node* get() const;
    explicit operator bool() const { return get() != nullptr; }
    Node* operator->() const { return get(); }
    // Shows or hides the node; nothing once it is gone.
    void setActive(bool active) const;

private:
    std::weak_ptr<Node> node_;
};

// What a press did. A press on a control that is shown but not interactable does nothing and is logged.
enum class PressResult { Pressed, NotInteractable, NotAControl, Hidden };
const char* toString(PressResult r);

// A control of the canvas: something a player presses. A control catches taps on its rectangle (and on its
// children's, unless they catch them themselves). It is interactable when its own flag is set and no opacity
// group above it says otherwise. While a finger is down on it, an Image on its node is tinted `pressedTint`;
// when not interactable, `disabledTint`.
class Control : public Behaviour {
public:
    bool interactable = true;
    bool catchTaps = true;  // false: a display-only control (a time bar) lets taps through
    Color normalTint = Color::white();
    Color pressedTint = Color::rgba255(200, 200, 200);
    Color disabledTint = Color::rgba255(200, 200, 200, 128);

    bool isInteractable() const;
    Color stateTint() const;
    bool held() const { return held_; }
    void setHeld(bool held) { held_ = held; }

    // A press with no position (scripts, keyboard); a tap at a canvas point; a drag of a finger that went
    // down on this control. Only called on interactable controls (through press() and the input routing).
    virtual void onPress() = 0;
    virtual void onTapAt(Vec2 /*canvasPoint*/) { onPress(); }
    virtual void onDragTo(Vec2 /*canvasPoint*/) {}
    // A control that takes the drag of a finger that went down on it or on any control inside it (a scroll
    // view): it hears the finger go down and lift; once the finger has moved past a tap's reach, the drag is
    // its own and the control under the finger is no longer held.
    virtual bool takesDrags() const { return false; }
    virtual void onDragBegin(Vec2 /*canvasPoint*/) {}
    virtual void onDragEnd(Vec2 /*canvasPoint*/) {}

private:
    bool held_ = false;
};

namespace ui {
// Presses the control of a node as a player would: Hidden when the node is not shown, NotAControl when it has
// no control, NotInteractable (logged: "press ignored: PATH is not interactable") when the control is not
// interactable, else Pressed after the control has acted.
PressResult press(Node* node);
// The same for a tap at a canvas point inside the control (a slider takes the value there).
PressResult tapControl(Control& control, Vec2 canvasPoint);
}  // namespace ui

class Button : public Control {
public:
    Callbacks<> onClick;
    void onPress() override { onClick.invoke(); }
};

// On or off; a press flips it. `graphic` (a check mark) is shown while it is on.
class Toggle : public Control {
public:
    NodeRef graphic;
    Callbacks<bool> onValueChanged;

    bool isOn() const { return on_; }
    void setOn(bool on, bool notify = true);
    void onPress() override { setOn(!on_); }

protected:
    void onEnable() override { showGraphic(); }

private:
    void showGraphic();
    bool on_ = false;
};

// A value between minValue and maxValue, left to right. The fill (a child element) is stretched from the left
// to the value and the handle placed at it. A tap or a drag sets the value at the finger. A slider that is
// not interactable (with catchTaps off) is a display-only bar.
class Slider : public Control {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    NodeRef fillRect, handleRect;
    Callbacks<float> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    // Clamped to the range (rounded with wholeNumbers); handlers run when the value changes and notify is
    // set.
    void setValue(float v, bool notify = true);
    void setNormalizedValue(float t, bool notify = true);

    void onPress() override {}
    void onTapAt(Vec2 canvasPoint) override { onDragTo(canvasPoint); }
    void onDragTo(Vec2 canvasPoint) override;

protected:
    void onEnable() override { refreshVisuals(); }

private:
    void refreshVisuals();
    float value_ = 0;
};

// A choice among options. `caption` (a Label) shows the chosen option. A press opens the list of options
// under the control (a child "Dropdown List" of buttons "Item i"); pressing an item chooses it and closes the
// list.
class Dropdown : public Control {
public:
    std::vector<std::string> options;
    NodeRef caption;
    Callbacks<int> onValueChanged;
    float itemHeight = 110;  // canvas units
    float fontSize = 44;

    int value() const { return value_; }
    // Clamped to the options; handlers run when the value changes and notify is set.
    void setValue(int index, bool notify = true);
    void setOptions(std::vector<std::string> list);
    bool expanded() const;
    void show();
    void hide();
    void onPress() override { expanded() ? hide() : show(); }

protected:
    void onEnable() override { refreshCaption(); }
    void onDisable() override { hide(); }
    void onDestroy() override { hide(); }

private:
    void refreshCaption();
    int value_ = 0;
    NodeRef list_;  // the open list: the last child of the canvas, so it draws over everything
};

// An editable text. A press focuses it: typed text goes in (see Input) until Enter, a tap elsewhere or
// endEdit() ends the edit, which runs onEndEdit with the text. `textLabel` shows the text, `placeholder`
// (shown while the text is empty) a hint.
class TextField : public Control {
public:
    NodeRef textLabel, placeholder;
    int characterLimit = 0;  // 0: none (in characters)
    Callbacks<const std::string&> onValueChanged;
    Callbacks<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) without ending an edit; onValueChanged runs when notify is set.
    void setText(std::string_view text, bool notify = false);
    // Typing: appends characters, or removes the last one.
    void type(std::string_view utf8);
    void backspace();
    bool focused() const { return focused_; }
    void focus();
    // Ends the edit (focused or not) and runs onEndEdit.
    void endEdit();
    void onPress() override { focus(); }

protected:
    void onEnable() override { refreshLabel(); }
    void onDisable() override { focused_ = false; }

private:
    void refreshLabel();
    std::string text_;
    bool focused_ = false;
};

}  // namespace eng
