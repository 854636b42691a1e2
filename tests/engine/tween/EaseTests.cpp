/*
 * Checks the easing functions, which map progress u from 0 to 1 to an eased value, against
 * hand-computed points and at both ends. The optional parameter means something different to each
 * family, and zero selects that family's default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// The parameter is the overshoot for the Back eases, the amplitude for the Elastic ones and the
// number of up or down legs for Flash.
struct EaseCase {
    Ease ease;
    float u;
    float expected;
    float parameter = 0.0f;
    float period = 0.0f;
};

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, AtKeyPoint) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseFunctions::Evaluate(c.ease, c.u, c.parameter, c.period), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.u;
}

// Most InOut values are half the In value at twice u: InOutQuad at 0.25 is 0.25 / 2 = 0.125.
// InOutBack is not, as it uses a larger overshoot. Flash by default climbs until 1/3, falls until
// 2/3 and climbs again; with two legs it peaks at 0.5 and ends at 0.
INSTANTIATE_TEST_SUITE_P(
    KeyPoints, EaseValueTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InSine, 0.5f, 0.2928932f},
        EaseCase{Ease::OutSine, 0.5f, 0.7071068f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
        EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
        EaseCase{Ease::InOutQuart, 0.25f, 0.03125f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
        EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InOutQuint, 0.25f, 0.015625f},
        EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{Ease::InOutExpo, 0.25f, 0.015625f}, EaseCase{Ease::InCirc, 0.5f, 0.1339746f},
        EaseCase{Ease::OutCirc, 0.5f, 0.8660254f}, EaseCase{Ease::InOutCirc, 0.25f, 0.0669873f},
        // (s + 1) u^3 - s u^2 with the default overshoot s = 1.70158
        EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
        EaseCase{Ease::OutBack, 0.5f, 1.25f, 3.0f}, EaseCase{Ease::InOutBack, 0.25f, -0.0996818f},
        // amplitude 1, period 0.3: the sine is at 150 degrees, so half of 2^-5 remains
        EaseCase{Ease::OutElastic, 0.5f, 1.015625f}, EaseCase{Ease::InElastic, 0.5f, -0.015625f},
        EaseCase{Ease::OutElastic, 0.5f, 0.96875f, 2.0f, 0.0f}, EaseCase{Ease::InOutElastic, 0.5f, 0.5f},
        EaseCase{Ease::OutBounce, 0.2f, 0.3025f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
        EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f},
        EaseCase{Ease::Flash, 1.0f / 6.0f, 0.5f}, EaseCase{Ease::Flash, 1.0f / 3.0f, 1.0f},
        EaseCase{Ease::Flash, 0.5f, 0.5f}, EaseCase{Ease::Flash, 0.5f, 1.0f, 2.0f},
        EaseCase{Ease::Flash, 1.0f, 0.0f, 2.0f}));

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    // Walks the enum by number, so an ease placed outside Linear to Flash is not covered.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::Flash); ++i) {
        const Ease ease = static_cast<Ease>(i);
        // The exponential eases need exact ends: 2^-10 is about 0.001, far above this tolerance.
        EXPECT_NEAR(EaseFunctions::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << "ease " << i;
        EXPECT_NEAR(EaseFunctions::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << "ease " << i;
    }
}

}  // namespace
