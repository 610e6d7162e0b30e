#pragma once

namespace eng {
class Node;
}  // namespace eng

// The stand-in lose banner "GameLoose": the full tank told, and Replay.
namespace GameLoose {

// Builds the banner, hidden, on the canvas; Replay goes to the canvas.
eng::Node* build(eng::Node& canvas);

}  // namespace GameLoose
