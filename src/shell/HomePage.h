#pragma once
#include <functional>

namespace eng {
class Node;
}  // namespace eng
class UICanvas;

// The home page "Home" over the player's background, inside the screen's safe area: the avatar, name and
// coins along the top; the home tab with the title, three tiles leaning on each other, the daily gift, the
// lucky wheel, the free coins, the selected level and Play; the inventory tab; the tab bar along the bottom.
// The page carries its HomePlageScript and GameCanvas.
namespace HomePage {

// Opens the level editor, which lies above the shell; the application fills it for a developer's run, and the
// home tab then shows a button for it.
inline std::function<void()> openEditor;

// Builds the page on the canvas and hands `ui` its level label, avatar and name; Play goes to the canvas.
eng::Node* build(eng::Node& canvas, UICanvas& ui);

}  // namespace HomePage
