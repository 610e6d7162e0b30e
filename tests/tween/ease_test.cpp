/*
 * Checks eng::easeAt against a table of worked values and then against two properties: a curve
 * runs from 0 at t = 0 to 1 at t = 1, and an InOut curve is mirrored about its middle. Both t and
 * the result are fractions, and the result may leave 0..1 on the way, as the back and elastic rows
 * show.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tween.h"

namespace {

using eng::Ease;

// A point on a curve: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
struct Sample {
    Ease ease;
    double t;
    double expected;
};

// Values worked out by hand from Penner's formulas (back overshoot 1.70158, elastic period 0.3).
const Sample kSamples[] = {
    {Ease::Linear, 0.25, 0.25},
    {Ease::Linear, 0.8, 0.8},
    {Ease::OutQuad, 0.25, 0.4375},
    {Ease::OutQuad, 0.5, 0.75},
    {Ease::InQuad, 0.5, 0.25},
    {Ease::InQuad, 0.9, 0.81},
    {Ease::InOutQuad, 0.25, 0.125},
    {Ease::InOutQuad, 0.75, 0.875},
    {Ease::InBack, 0.25, -0.0641365625},
    {Ease::InBack, 0.5, -0.0876975},
    {Ease::InBack, 0.8, 0.29419776},
    {Ease::OutBack, 0.5, 1.0876975},
    {Ease::InOutBack, 0.25, -0.09968184375},
    {Ease::InOutQuart, 0.25, 0.03125},
    {Ease::InOutQuart, 0.5, 0.5},
    {Ease::InOutQuart, 0.75, 0.96875},
    {Ease::InQuart, 0.5, 0.0625},
    {Ease::OutQuart, 0.5, 0.9375},
    {Ease::InSine, 0.5, 0.29289321881},
    {Ease::InSine, 1.0 / 3, 0.13397459622},
    {Ease::OutSine, 0.5, 0.70710678119},
    {Ease::InOutSine, 0.25, 0.14644660941},
    {Ease::InCubic, 0.5, 0.125},
    {Ease::OutCubic, 0.5, 0.875},
    {Ease::InOutCubic, 0.25, 0.0625},
    {Ease::InQuint, 0.5, 0.03125},
    {Ease::OutQuint, 0.5, 0.96875},
    {Ease::InOutQuint, 0.25, 0.015625},
    {Ease::InExpo, 0.5, 0.03125},
    {Ease::OutExpo, 0.5, 0.96875},
    {Ease::InOutExpo, 0.25, 0.015625},
    {Ease::InCirc, 0.5, 0.13397459622},
    {Ease::OutCirc, 0.5, 0.86602540378},
    {Ease::InElastic, 0.5, -0.015625},
    {Ease::OutElastic, 0.5, 1.015625},
    {Ease::OutBounce, 0.2, 0.3025},
    {Ease::OutBounce, 0.5, 0.765625},
    {Ease::InBounce, 0.5, 0.234375},
    {Ease::InOutBounce, 0.25, 0.1171875},
};

TEST(Ease, MatchesTheStandardCurvesAtSamplePoints) {
    for (const auto& s : kSamples)
        EXPECT_NEAR(eng::easeAt(s.ease, s.t), s.expected, 1e-7)
            << "curve " << static_cast<int>(s.ease) << " at " << s.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on Linear being first and InOutBounce last; a curve
    // added outside that range is not visited.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_DOUBLE_EQ(eng::easeAt(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_DOUBLE_EQ(eng::easeAt(static_cast<Ease>(e), 1), 1) << e;
        // No jump next to the ends (the expo curves' own gap is 2^-10).
        EXPECT_NEAR(eng::easeAt(static_cast<Ease>(e), 1e-9), 0, 1e-3) << e;
        // The expo gap of 2^-10 is about 0.000977, just under the 0.001 allowed.
        EXPECT_NEAR(eng::easeAt(static_cast<Ease>(e), 1 - 1e-9), 1, 1e-3) << e;
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    // InOutCirc and InOutElastic have no row in kSamples. Times below one half are enough, as 1 -
    // t covers the other side.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
        for (double t : {0.1, 0.3, 0.45})
            EXPECT_NEAR(eng::easeAt(e, t) + eng::easeAt(e, 1 - t), 1, 1e-9)
                << static_cast<int>(e) << " " << t;
}

}  // namespace
