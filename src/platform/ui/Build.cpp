/*
 * Assembles ready-to-use controls as small node trees under a parent. element() creates and places
 * the node, and the composite builders add an Image and the control to it, then make their visible
 * parts with image() and label(). Those parts are stored in the control's node references before
 * the starting value is set, because the setter is what pushes the value into them. Starting
 * values are set without running change handlers.
 */
#include "platform/ui/Build.h"

#include "platform/scene/Node.h"

namespace eng::ui {

namespace {
const Color kBox = Color::rgba255(250, 250, 250);
const Color kAccent = Color::rgba255(70, 130, 220);
const Color kTrack = Color::rgba255(60, 60, 70);
const Color kInk = Color::rgba255(30, 30, 30);
}  // namespace

// Unlike the other builders this one skips element(), so the new node gets no layout.
Canvas* canvas(Node& parent, std::string name, int sortOrder) {
    Node* n = parent.createChild(std::move(name));
    auto* c = n->add<Canvas>();
    c->sortOrder = sortOrder;
    return c;
}

Node* element(Node& parent, std::string name, const Layout& layout) {
    Node* n = parent.createChild(std::move(name));
    place(*n, layout);
    return n;
}

Image* image(Node& parent, std::string name, const Layout& layout, Color color, TexturePtr texture) {
    auto* img = element(parent, std::move(name), layout)->add<Image>();
    img->color = color;
    img->texture = std::move(texture);
    return img;
}

Image* backdrop(Node& parent, std::string name, Color color) {
    Image* img = image(parent, std::move(name), Layout::stretch(), color);
    img->catchTaps = true;
    return img;
}

Label* label(Node& parent, std::string name, const Layout& layout, std::string text, float fontSize,
             Color color, HAlign align) {
    auto* l = element(parent, std::move(name), layout)->add<Label>();
    l->text = std::move(text);
    l->fontSize = fontSize;
    l->color = color;
    l->hAlign = align;
    return l;
}

Button* button(Node& parent, std::string name, const Layout& layout, std::string text,
               std::function<void()> onClick, Color background) {
    Node* n = element(parent, std::move(name), layout);
    auto* bg = n->add<Image>();
    bg->color = background;
    bg->cornerRadius = 16;
    auto* b = n->add<Button>();
    if (onClick) b->onClick.add(std::move(onClick));
    // With empty text no "Text" child exists at all, so code that looks the label up by name must
    // expect to find nothing.
    if (!text.empty()) label(*n, "Text", Layout::stretch(8), std::move(text), 48);
    return b;
}

Toggle* toggle(Node& parent, std::string name, const Layout& layout, bool on) {
    Node* n = element(parent, std::move(name), layout);
    n->add<Image>()->color = kBox;
    auto* t = n->add<Toggle>();
    t->graphic = image(*n, "Checkmark", Layout::stretch(12), kAccent)->node();
    // The setter refreshes the graphic even when the value stays the same, so a toggle built with
    // `on` false still has its check mark hidden here.
    t->setOn(on, false);
    return t;
}

Slider* slider(Node& parent, std::string name, const Layout& layout, float value) {
    Node* n = element(parent, std::move(name), layout);
    n->add<Image>()->color = kTrack;
    auto* s = n->add<Slider>();
    // Slider::refreshVisuals() later rewrites only the x anchors of the fill and the handle; the
    // vertical placement given here stays.
    s->fillRect = image(*n, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {}}, kAccent)->node();
    s->handleRect = image(*n, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {40, 20}, {}}, kBox)->node();
    // The range is still the default 0 to 1 at this point, so a starting value of 5 is stored as
    // 1. A caller that widens the range afterwards has to set the value again.
    s->setValue(value, false);
    return s;
}

Dropdown* dropdown(Node& parent, std::string name, const Layout& layout, std::vector<std::string> options,
                   int value) {
    Node* n = element(parent, std::move(name), layout);
    n->add<Image>()->color = kBox;
    auto* d = n->add<Dropdown>();
    d->caption = label(*n, "Label", Layout::stretch(20, 0, 20, 0), "", 44, kInk, HAlign::Left)->node();
    // The options go in before the value, since setValue() clamps to them: with an empty list
    // every index would become 0. It also fills the caption, which was made empty.
    d->options = std::move(options);
    d->setValue(value, false);
    return d;
}

TextField* textField(Node& parent, std::string name, const Layout& layout, std::string text,
                     std::string placeholder) {
    Node* n = element(parent, std::move(name), layout);
    n->add<Image>()->color = kBox;
    auto* f = n->add<TextField>();
    f->placeholder = label(*n, "Placeholder", Layout::stretch(20, 0, 20, 0), std::move(placeholder), 44,
                           Color::rgba255(150, 150, 150), HAlign::Left)
                         ->node();
    f->textLabel = label(*n, "Text", Layout::stretch(20, 0, 20, 0), "", 44, kInk, HAlign::Left)->node();
    // Fills the text label and shows or hides the placeholder, so both must be wired by now.
    f->setText(text);
    return f;
}

}  // namespace eng::ui
