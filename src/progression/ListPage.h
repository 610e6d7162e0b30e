#pragma once
#include <string>

#include "platform/render/Canvas.h"
#include "platform/scene/Node.h"

namespace eng {
class Button;
class ScrollView;
}  // namespace eng

// The page the pack list and the level list share: a panel whose body fills the screen but for a margin,
// a back button at its top left, room for a title beside it, and a scroll view below for the list.
namespace ListPage {

struct Nodes {
    eng::Node* panel;
    eng::Node& body;
    eng::Button& back;
    eng::ScrollView& scroll;
};
// The panel, hidden, on the canvas; the scroll view's content is `contentHeight` tall.
Nodes Build(eng::Node& canvas, std::string name, float contentHeight);
// Where a page's title goes: beside the back button.
eng::Layout TitleLayout();

}  // namespace ListPage
