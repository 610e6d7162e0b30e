#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/Texture.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace eng::ui {

// Small builders so a panel reads as a list of its elements with their layouts. Each makes a child node of
// `parent` named `name`, placed by `layout`, and answers the main behaviour it added.

Canvas* canvas(Node& parent, std::string name, int sortOrder = 0);
Node* element(Node& parent, std::string name, const Layout& layout);
Image* image(Node& parent, std::string name, const Layout& layout, Color color, TexturePtr texture = nullptr);
// A full-size element of the parent with a backdrop that catches taps, so nothing beneath can be tapped.
Image* backdrop(Node& parent, std::string name, Color color);
Label* label(Node& parent, std::string name, const Layout& layout, std::string text, float fontSize = 48,
             Color color = Color::white(), HAlign align = HAlign::Center);
// A button with a background image and, when `text` is not empty, a child label "Text".
Button* button(Node& parent, std::string name, const Layout& layout, std::string text,
               std::function<void()> onClick = {}, Color background = Color::rgba255(70, 130, 220));
// A toggle: a box with a check mark child "Checkmark".
Toggle* toggle(Node& parent, std::string name, const Layout& layout, bool on = false);
// A slider: a track, a child "Fill" stretched to the value and a child "Handle".
Slider* slider(Node& parent, std::string name, const Layout& layout, float value = 0);
// A drop-down list: a box with a caption child "Label".
Dropdown* dropdown(Node& parent, std::string name, const Layout& layout, std::vector<std::string> options,
                   int value = 0);
// A text field: a box with the child labels "Text" and "Placeholder".
TextField* textField(Node& parent, std::string name, const Layout& layout, std::string text = {},
                     std::string placeholder = {});

}  // namespace eng::ui
