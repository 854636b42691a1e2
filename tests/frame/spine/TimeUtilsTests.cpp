/*
 * Checks that TimeUtils recovers unscaled frame times by dividing the engine's scaled times by the
 * time scale, and gives zero when the scale is too small.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "frame/spine/TimeUtils.h"

namespace {

TEST(TimeUtilsTest, UnscaledTimeUndoesTheTimeScale) {
    engine::testing::Harness harness;
    engine::Time::SetTimeScale(0.5f);
    engine::Time::SetFixedDeltaTime(0.02f);
    // The 0.1 s step becomes 0.1 * 0.5 = 0.05 scaled, and 0.05 / 0.5 gives 0.1 back. The fixed
    // step gives 0.02 / 0.5 = 0.04.
    harness.Step(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(TimeUtils::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(TimeUtils::FixedUnscaledDeltaTime(), 0.04f);
}

TEST(TimeUtilsTest, PausedOrNearlyPausedGivesZero) {
    engine::testing::Harness harness;
    // A scale of 0 would mean dividing by zero; 0.005 is still treated as paused.
    for (float scale : {0.0f, 0.005f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        harness.Step(0.1f);
        EXPECT_EQ(TimeUtils::UnscaledDeltaTime(), 0.0f);
        EXPECT_EQ(TimeUtils::FixedUnscaledDeltaTime(), 0.0f);
    }
    // At 0.01 the division applies again.
    engine::Time::SetTimeScale(0.01f);
    harness.Step(0.1f);
    EXPECT_NEAR(TimeUtils::UnscaledDeltaTime(), 0.1f, 1e-5f);
}

}  // namespace
