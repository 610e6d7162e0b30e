#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Node.h"
#include "platform/ui/Controls.h"

// The coins that fly into a balance, and the numbers that count up as they land: shared by the win panel
// and the reward popup.
namespace CoinFlight {

inline constexpr float kMinSeconds = 0.5f, kMaxSeconds = 1.0f;  // a coin's flight
inline constexpr int kTurnMin = -40, kTurnMax = 40;             // a holder's turn, degrees (max excluded)

// Flies the coins of `group`, whose children are holders with one coin each as their first child. Every
// holder jumps to the canvas point `to` and its coin to `from`; then, over its own time drawn from
// kMinSeconds to kMaxSeconds, the holder turns by a whole angle drawn from kTurnMin to kTurnMax while the
// coin glides home to it on the in-back curve, so that each coin curves into `to`. Each landing plays the
// coin sound; the first one also runs onFirstLanding. Answers the first holder's flight time (0 when it has
// none).
double Fly(eng::Node& group, eng::Vec2 from, eng::Vec2 to, std::function<void()> onFirstLanding);

// Where a canvas element's pivot is on the canvas (the origin for a node that is none).
eng::Vec2 CanvasPoint(const eng::Node& n);

// Shows `from` on the label at once, then counts it to `to` over `seconds` in whole steps, written by
// `format`; a count running on the label stops first.
void CountUp(const eng::NodeRef& label, int from, int to, double seconds, std::string (*format)(int));

}  // namespace CoinFlight
