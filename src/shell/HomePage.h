#pragma once

namespace eng {
class Node;
}  // namespace eng
class UICanvas;

// The home page "Home": the title, three tiles leaning on each other, the selected level and Play.
namespace HomePage {

// Builds the page on the canvas and hands `ui` its level label; Play goes to the canvas.
eng::Node* build(eng::Node& canvas, UICanvas& ui);

}  // namespace HomePage
