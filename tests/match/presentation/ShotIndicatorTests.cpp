#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MatchCameraTestSupport.h"
#include "frame/ui/widgets/ProgressBar.h"
#include "match/model/GameplayCallbacks.h"
#include "match/presentation/PowerIndicatorUi.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/presentation/ShotPowerWorldIndicator.h"

namespace {

using namespace camera_test;

// The marker slides from the aimed point to the real one in the given time, then switches itself off.
TEST(PreciseIndicator, SlidesInAQuarterSecondThenSwitchesOff) {
    RigScene scene;
    PreciseIndicator* marker = scene.built.marker;
    marker->preciseIndicatorMovementCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    const Vector3 aimed(1.0f, 1.0f, 30.0f);
    const Vector3 real(-2.0f, 2.0f, 30.0f);
    EXPECT_FALSE(marker->gameObject()->activeSelf()) << "off until a kick";
    marker->ShowPreciseIndicator(aimed, real, 0.25f);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->position(), aimed);
    scene.StepSeconds(0.125f);
    EXPECT_EQ(marker->transform()->position(), Vector3::Lerp(aimed, real, 0.5f));
    scene.StepSeconds(0.125f);
    EXPECT_EQ(marker->transform()->position(), real);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    scene.harness.Step();
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->position(), real);
}

// The tint goes to the marker's own material, never to the shared one.
TEST(PreciseIndicator, TintsItsOwnMaterial) {
    RigScene scene;
    PreciseIndicator* marker = scene.built.marker;
    marker->gameObject()->SetActive(true);
    marker->SetColor(engine::Color::Red());
    ASSERT_TRUE(marker->materialInstance);
    EXPECT_EQ(marker->materialInstance->GetColor(PreciseIndicator::ColorProperty), engine::Color::Red());
    EXPECT_EQ(marker->indicatorRenderer.Get()->sharedMaterial(), marker->materialInstance);
}

struct SpeedCase {
    const char* name;
    float metresPerSecond;
    bool metric;
    const char* text;
};

class SpeedText : public ::testing::TestWithParam<SpeedCase> {};

// One decimal, a point whatever the system's number format, then the unit.
TEST_P(SpeedText, ShowsOneDecimalAndTheUnit) {
    const SpeedCase& c = GetParam();
    EXPECT_EQ(ShotPowerWorldIndicator::SpeedText(c.metresPerSecond, c.metric), c.text);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedText,
                         ::testing::Values(SpeedCase{"metric", 30.0f, true, "108.0 km / h"},
                                           SpeedCase{"imperial", 30.0f, false, "67.1 mph"},
                                           SpeedCase{"slow_metric", 0.5f, true, "1.8 km / h"},
                                           SpeedCase{"standing", 0.0f, false, "0.0 mph"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    float metresPerSecond;
    float scale;
};

class SpeedScale : public ::testing::TestWithParam<ScaleCase> {};

// The label grows with the speed rounded to whole km/h, to maxScale from 160 km/h on.
TEST_P(SpeedScale, GrowsWithTheRoundedSpeed) {
    const ScaleCase& c = GetParam();
    ShotPowerWorldIndicator speed;
    speed.maxScale = 2.0f;
    EXPECT_FLOAT_EQ(speed.TargetScale(c.metresPerSecond), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedScale,
                         ::testing::Values(ScaleCase{"rounds_1_8_to_2", 0.5f, 1.0f + 2.0f / 160.0f},
                                           ScaleCase{"half_way", 80.0f / 3.6f, 1.5f},
                                           ScaleCase{"at_160", 160.0f / 3.6f, 2.0f},
                                           ScaleCase{"above_160", 250.0f / 3.6f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DriftCase {
    const char* name;
    float aimX;
    float direction;
};

class SpeedDrift : public ::testing::TestWithParam<DriftCase> {};

// Over the kick spot the label drifts up and towards the aimed side (x = 0 counts as left), fades out,
// and is hidden at its normal size at the end.
TEST_P(SpeedDrift, DriftsTowardsTheAimedSideAndFades) {
    const DriftCase& c = GetParam();
    RigScene scene;
    ShotPowerWorldIndicator* speed = scene.built.speed;
    for (engine::AnimationCurve* curve : {&speed->moveXCurve, &speed->moveYCurve, &speed->transparentCurve})
        *curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    speed->scaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    scene.StepSeconds(0.25f);
    auto kick = scene.Kick();
    kick->Power = 30.0f;
    kick->initialTargetPosition = {c.aimX, 1.0f, 30.0f};
    engine::Label* label = speed->textRef.Get();
    EXPECT_FALSE(label->enabled());
    speed->ShowIndicator(kick);
    scene.harness.Step();
    ASSERT_TRUE(label->enabled());
    const Vector3 start = speed->transform()->position();
    scene.StepSeconds(0.25f);
    const Vector3 half = speed->transform()->position();
    EXPECT_NEAR(half.x - start.x, c.direction * speed->moveXMax * 0.5f, 0.05f);
    EXPECT_NEAR(half.y - start.y, speed->moveYMax * 0.5f, 0.05f);
    EXPECT_NEAR(label->color().a, 0.5f, 0.05f);
    EXPECT_GT(speed->transform()->localScale().x, 1.0f);
    scene.StepSeconds(0.5f);
    EXPECT_FALSE(label->enabled());
    EXPECT_EQ(speed->transform()->localScale(), Vector3::One());
}

INSTANTIATE_TEST_SUITE_P(Aims, SpeedDrift,
                         ::testing::Values(DriftCase{"right", 0.5f, 1.0f}, DriftCase{"left", -0.5f, -1.0f},
                                           DriftCase{"centre_goes_left", 0.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The power bar: its maximum from the shot speed range, empty and shown at each spot, filled in km/h with
// the trajectory, hidden half a second after the ball starts unless a new spot comes first.
TEST(PowerIndicatorUi, FillsWithTheShotAndHidesAfterTheBallStarts) {
    RigScene scene;
    PowerIndicatorUi* power = scene.built.powerBar;
    ASSERT_NE(power, nullptr);
    ProgressBar* bar = power->powerProgressBar.Get();
    EXPECT_EQ(bar->maxValue, static_cast<int>(scene.config->Kick().SpeedRange().y));
    EXPECT_EQ(bar->minValue, 0);
    auto kick = scene.Kick();
    kick->Power = 30.0f;
    GameplayCallbacks::OnPositionSelected.NotifyAction(kick);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->currentValue, 0);
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(kick);
    EXPECT_EQ(bar->currentValue, 108);

    GameplayCallbacks::OnBallMovementStarted.NotifyAction(kick);
    scene.StepSeconds(0.25f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    GameplayCallbacks::OnPositionSelected.NotifyAction(kick);
    EXPECT_EQ(bar->currentValue, 0);
    scene.StepSeconds(1.0f);
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "the new spot cancelled the hide";

    kick->Power = 100.0f;  // 360 km/h: beyond the bar, passed on for the bar to clamp
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(kick);
    EXPECT_EQ(bar->currentValue, 360);
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(kick);
    scene.StepSeconds(0.25f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    scene.StepSeconds(0.3f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(power->delayedDisable.IsRunning());
}

}  // namespace
