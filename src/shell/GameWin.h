#pragma once

namespace eng {
class Node;
}  // namespace eng

// The stand-in win banner "GameWin": the headline, the level, its stars and coins, Replay and Next.
namespace GameWin {

// Builds the banner, hidden, on the canvas; its buttons go to the canvas.
eng::Node* build(eng::Node& canvas);

}  // namespace GameWin
