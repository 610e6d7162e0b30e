#pragma once

namespace eng {
class Node;
}  // namespace eng
class LoadData;

// The play screen's controls "GamePlayUI": the HUD with the level plate and the time bar, and the booster
// buttons along the bottom.
namespace PlayControls {

// Builds the controls on the canvas and hands the controller its level label, time bar, stars and
// booster counts.
eng::Node* build(eng::Node& canvas, LoadData& controller);

}  // namespace PlayControls
