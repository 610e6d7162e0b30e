#pragma once

namespace eng {
class Node;
}  // namespace eng

// The message box "MessageInfor": a text and OK; the canvas fills the text and shows the box.
namespace MessageInfor {

// Builds the box, hidden, on the canvas; OK goes to the canvas.
eng::Node* build(eng::Node& canvas);

}  // namespace MessageInfor
