/*
 * Turns a tween's progress into its eased value: easeAt takes the fraction of the way covered and
 * answers how much of the change to apply, 0 at the start and 1 at the end. The back and elastic
 * curves leave that range on the way, so callers must accept values below 0 and above 1. Nothing
 * is remembered between calls, so a curve can be read in any order, backwards included.
 */
#include <cmath>
#include <numbers>

#include "platform/tween/Tween.h"

namespace eng {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
// Each half of InOutBack is scaled by 0.5, so it needs a larger constant to dip as far: about
// 2.595 dips by 0.2, halved to the 0.1 that kBack gives InBack.
constexpr double kBackInOut = kBack * 1.525;

// Four arcs of one parabola, each shifted and raised to meet its neighbour at 1. As k is d
// squared, the first arc reaches 1 at t = 1 / 2.75, where the second gives 0.25 + 0.75.
double outBounce(double t) {
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// Amplitude 1, phase shift a quarter of the period.
double elasticSine(double t, double period) {
    return std::sin((t - period / 4) * 2 * kPi / period);
}

}  // namespace

double easeAt(Ease ease, double t) {
    // Makes both ends exact whatever the curve: the InExpo formula alone would give 2^-10, about
    // 0.001, at 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad: {
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            t -= 1;
            return t * t * t + 1;
        }
        case Ease::InOutCubic: {
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            // Now t runs from -1 to 0, measured back from the end: progress 0.75 gives t = -0.5
            // and 0.5 * (-0.125 + 2) = 0.9375.
            t -= 2;
            return 0.5 * (t * t * t + 2);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            t -= 1;
            // An even power drops the sign of t, so the curve has to be negated here, unlike in
            // OutCubic.
            return -(t * t * t * t - 1);
        }
        case Ease::InOutQuart: {
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            t -= 1;
            return t * t * t * t * t + 1;
        }
        case Ease::InOutQuint: {
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t * t * t + 2);
        }
        case Ease::InExpo:
            return std::pow(2, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo: {
            t *= 2;
            if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
            return 0.5 * (2 - std::pow(2, -10 * (t - 1)));
        }
        case Ease::InCirc:
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc: {
            t -= 1;
            return std::sqrt(1 - t * t);
        }
        case Ease::InOutCirc: {
            t *= 2;
            if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5 * (std::sqrt(1 - t * t) + 1);
        }
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            t -= 1;
            return t * t * ((kBack + 1) * t + kBack) + 1;
        }
        case Ease::InOutBack: {
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((kBackInOut + 1) * t - kBackInOut));
            t -= 2;
            return 0.5 * (t * t * ((kBackInOut + 1) * t + kBackInOut) + 2);
        }
        case Ease::InElastic: {
            t -= 1;
            return -std::pow(2, 10 * t) * elasticSine(t, 0.3);
        }
        case Ease::OutElastic:
            // The sine is -1 at t = 0, which cancels the 1 and starts the curve at 0.
            return std::pow(2, -10 * t) * elasticSine(t, 0.3) + 1;
        case Ease::InOutElastic: {
            t = t * 2 - 1;
            if (t < 0) return -0.5 * std::pow(2, 10 * t) * elasticSine(t, 0.45);
            return 0.5 * std::pow(2, -10 * t) * elasticSine(t, 0.45) + 1;
        }
        case Ease::InBounce:
            // The out curve with both time and value reversed, so the small bounces come first.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5) return (1 - outBounce(1 - 2 * t)) * 0.5;
            return outBounce(2 * t - 1) * 0.5 + 0.5;
    }
    return t;
}

}  // namespace eng
