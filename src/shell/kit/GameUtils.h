#pragma once
#include <functional>

#include "platform/core/Math.h"
#include "platform/ui/Controls.h"

namespace eng {
class Node;
}  // namespace eng

// The motion every panel shares, and the screen's aspect as the layouts read it. A panel body slides in
// from the left when its panel opens and out to the right when it closes, both on the in-back curve; a
// slide started during another stops that one first, so its completion never runs.
class GameUtils {
public:
    static constexpr float kInFromX = -3000;
    static constexpr float kOutToX = 2500;
    static constexpr double kInSeconds = 0.5;
    static constexpr double kOutSeconds = 0.25;

    // The body jumps to x = kInFromX, y = 0 (keeping its world depth) and slides to x = 0 in kInSeconds.
    static void MoveInPopup(eng::Node& trans, std::function<void()> onFinish = {});
    // The body slides from where it stands to x = kOutToX in `timefinish` seconds.
    static void MoveOutPopup(eng::Node& trans, std::function<void()> onFinish = {},
                             double timefinish = kOutSeconds);
    // The same for a panel's body that may be gone: without it, onFinish runs at once.
    static void MoveOutPopup(const eng::NodeRef& trans, std::function<void()> onFinish,
                             double timefinish = kOutSeconds);

    // The screen's aspect as the board's camera fit reads it (BoardFit::CameraAspect), for the layouts.
    static float CameraAspect();
    static void ResetCameraAspect();
};
