/*
 * Feeds strokes straight into the line drawing controller and checks what it makes of them:
 * control points, a signed curve width, screen points and a drawing time. The press starts a
 * stroke, moves add control points, and the release smooths the curve, fills in the results and
 * starts the fade of the visible line. Turn events reach the controller through the global
 * callbacks, which the tests raise themselves because the kick controller is switched off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/spline/LineSpline.h"
#include "match/shot/LineDrawingController.h"

using namespace shot_test;

namespace {

// The line drawing of the shot scene, driven by direct calls as the touch input makes them.
class LineDrawing : public ::testing::Test {
protected:
    // Switches the kick controller off and steps a frame, so no turn sets the line's resolution or
    // answers a release while a test runs.
    void SetUp() override {
        scene.kick->gameObject()->SetActive(false);  // no turns: only the line
        scene.harness.Step();
    }

    LineDrawingController& line() { return *scene.pipeline.lineDrawing; }
    int ControlPoints() { return line().m_strokeSpline->controlPointCount(); }

    // A stroke from `from` up the screen by `height` pixels that bulges sideways by `bend` at its middle.
    void Stroke(Vector2 from, float height, float bend, int steps = 12) {
        // With 12 steps and a height of 600 the finger climbs 50 px per move, above the 30 px a
        // control point needs. At i = 6, t is 0.5 and the sine 1, so the point is the full bend to
        // the side; at the end it is back at 0. A negative bend goes left.
        line().OnBeginDrag(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            line().OnPointerMove(from + Vector2(bend * std::sin(t * 3.14159265f), height * t));
            scene.harness.Step();
        }
        // Released straight above the press, so the chord of the stroke is vertical whatever the
        // bend.
        line().OnEndDrag(from + Vector2(0.0f, height));
    }

    ShotScene scene;
};

TEST_F(LineDrawing, AControlPointNeedsAStepOfThirtyPixels) {
    const Vector2 start(540.0f, 500.0f);
    line().OnBeginDrag(start);
    EXPECT_EQ(ControlPoints(), 1);
    line().OnPointerMove(start + Vector2(0.0f, 29.0f));
    EXPECT_EQ(ControlPoints(), 1) << "29 px is not enough";
    line().OnPointerMove(start + Vector2(0.0f, 30.0f));
    EXPECT_EQ(ControlPoints(), 2);
    // 59 px from the press but 29 px from the control point at 30 px, so it must not count.
    line().OnPointerMove(start + Vector2(0.0f, 59.0f));
    EXPECT_EQ(ControlPoints(), 2) << "measured from the last control point";
    // From the last control point at (0, 30) this is a move of (18, 24), whose length is exactly
    // 30. Neither axis reaches 30 alone, so the distance has to be measured along the diagonal,
    // and the limit itself counts.
    line().OnPointerMove(start + Vector2(18.0f, 54.0f));
    EXPECT_EQ(ControlPoints(), 3);
    EXPECT_GT(line().m_lineRendererStroke->positionCount(), 3) << "the line is drawn through them";
}

TEST_F(LineDrawing, BendsToEitherSideGiveOppositeWidthsOfEqualSize) {
    Stroke({540.0f, 400.0f}, 600.0f, 150.0f);
    // Copied before the line is cleared, since the next stroke writes its own width into the same
    // field.
    const float right = line().curveWidth;
    line().ClearLine();
    Stroke({540.0f, 400.0f}, 600.0f, -150.0f);
    const float left = line().curveWidth;
    line().ClearLine();
    Stroke({540.0f, 400.0f}, 600.0f, 0.0f);
    const float straight = line().curveWidth;
    EXPECT_GT(right, 0.1f) << "a bend to the right is positive";
    EXPECT_NEAR(left, -right, 1e-3f);
    EXPECT_NEAR(straight, 0.0f, 1e-3f);
    // The limit is checked on the right bend alone; the left one has the same size by the check
    // above.
    EXPECT_LE(std::fabs(right), scene.config->Curve().maxCalculatedCurveWidthFactor);
}

TEST_F(LineDrawing, TheReleaseRebuildsTheScreenPointsFromTheSmoothedCurve) {
    Stroke({540.0f, 400.0f}, 600.0f, 100.0f);
    const std::vector<Vector2>& points = line().ScreenPoints();
    // The resolution counts segments, and a curve of n segments has n + 1 points.
    ASSERT_EQ(static_cast<int>(points.size()), line().curvePointResolution + 1);
    // Relative to the screen centre, from the press to the release.
    EXPECT_NEAR(points.front().x, 0.0f, 0.5f);
    // The centre is at (540, 960), so the press at y 400 becomes -560 and the release at y 1000
    // becomes 40.
    EXPECT_NEAR(points.front().y, 400.0f - 960.0f, 0.5f);
    EXPECT_NEAR(points.back().y, 1000.0f - 960.0f, 0.5f);
    // The stroke bulges by 100 px, but smoothing flattens it, so the check asks for the side and a
    // clear amount rather than the exact size.
    EXPECT_GT(points[points.size() / 2].x, 10.0f) << "bulging right like the stroke";
}

// Press and release at one spot give a chord of length zero. The results must still be complete: a
// width of 0 and the full number of points, which here lie on top of each other.
TEST_F(LineDrawing, ATapLikeStrokeSmoothsToItsChord) {
    const Vector2 at(540.0f, 500.0f);
    line().OnBeginDrag(at);
    line().OnEndDrag(at);
    EXPECT_EQ(line().curveWidth, 0.0f);
    ASSERT_EQ(static_cast<int>(line().ScreenPoints().size()), line().curvePointResolution + 1);
    for (const Vector2& p : line().ScreenPoints())
        EXPECT_TRUE((p - (at - line().halfScreen)).magnitude() < 0.5f);

    // Two points: every sample on the segment between them.
    const std::vector<Vector3> smoothed =
        LineDrawingController::SmoothSingleBezierWithWidth({{0, 0, 5}, {1, 2, 5}}, 10, 1.4f);
    // Ten segments between (0, 0) and (1, 2) give eleven samples, which must keep y = 2x and stay
    // between the two ends.
    ASSERT_EQ(smoothed.size(), 11u);
    for (const Vector3& p : smoothed) {
        EXPECT_NEAR(p.y, 2.0f * p.x, 1e-4f);
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 1.0f + 1e-5f);
    }
    // No points in, no points out, instead of a read of a first or last point that does not exist.
    EXPECT_TRUE(LineDrawingController::SmoothSingleBezierWithWidth({}, 10, 1.0f).empty());
}

TEST_F(LineDrawing, ALowCurveStatKeepsTheCurveNearItsChord) {
    // Both ends have x = 0 and the middle points x = 0.5, so the sideways bulge is what the width
    // measures. The same points are smoothed with the factors 1.4 and 0.2.
    const std::vector<Vector3> bent{{0, 0, 5}, {0.5f, 1, 5}, {0.5f, 2, 5}, {0, 3, 5}};
    const float full = LineDrawingController::CalculateCurveWidth(
        LineDrawingController::SmoothSingleBezierWithWidth(bent, 10, 1.4f));
    const float low = LineDrawingController::CalculateCurveWidth(
        LineDrawingController::SmoothSingleBezierWithWidth(bent, 10, 0.2f));
    // The factors differ sevenfold; a ratio of three is asked for, which leaves room for how the
    // smoothing shapes the curve.
    EXPECT_GT(full, 3.0f * low);
    EXPECT_GT(low, 0.0f);
    // A single point has no chord to measure from, so its width is 0.
    EXPECT_EQ(LineDrawingController::CalculateCurveWidth({{0, 0, 0}}), 0.0f);
}

TEST_F(LineDrawing, DrawingTimeCountsWhileTheFingerRests) {
    line().OnBeginDrag({540.0f, 500.0f});
    scene.harness.StepFrames(40);
    line().OnEndDrag({540.0f, 800.0f});
    // DrawingSpeed is a duration in seconds, not a rate: 40 frames without a move count in full.
    EXPECT_NEAR(line().DrawingSpeed(), 40 * kStep, 1e-4f);
    scene.harness.StepFrames(10);
    EXPECT_NEAR(line().DrawingSpeed(), 40 * kStep, 1e-4f) << "only while dragging";
}

TEST_F(LineDrawing, ATurnSetsTheResolutionByDistanceAndTheCurveByTheAttacker) {
    // The ball references stay empty, as the distance and the attacker are what this test needs
    // from the record.
    auto kick = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                                engine::Ref<BallSplineController>{});
    scene.attacker->Init(std::make_shared<TestModel>(), std::make_shared<TestModel>()->LocalPlayer());
    kick->activeAttacker = scene.attacker;
    kick->distance = 20.6f;
    GameplayCallbacks::OnPositionSelected.NotifyAction(kick);
    // 20.6 gives 21 segments, so the distance is not simply cut off to 20.
    EXPECT_EQ(line().curvePointResolution, 21);
    // Curvature 50 halfway along the configured remap.
    const engine::Vector2 remap = scene.config->Curve().curveStatReMap;
    EXPECT_NEAR(line().normalizedCurveStat, remap.x + 0.5f * (remap.y - remap.x), 1e-5f);
    kick->distance = 0.2f;
    GameplayCallbacks::OnPositionSelected.NotifyAction(kick);
    EXPECT_EQ(line().curvePointResolution, 1) << "never no segment";
}

TEST_F(LineDrawing, TheLineFollowsThePreferenceAndTheResultsAreComputedEitherWay) {
    engine::GameObject* stroke = line().m_lineRendererStroke->gameObject();
    EXPECT_TRUE(stroke->activeSelf()) << "the line preference always reads on";
    // Hidden by hand, so that the next check can tell that the press itself switched it on again.
    stroke->SetActive(false);
    line().OnBeginDrag({540.0f, 400.0f});
    EXPECT_TRUE(stroke->activeSelf()) << "a stroke shows the line by the preference";
    stroke->SetActive(false);  // hidden as if the preference were off
    for (int i = 1; i <= 10; ++i) line().OnPointerMove({540.0f + 8.0f * i, 400.0f + 50.0f * i});
    line().OnEndDrag({620.0f, 900.0f});
    EXPECT_NE(line().curveWidth, 0.0f);
    EXPECT_EQ(static_cast<int>(line().ScreenPoints().size()), line().curvePointResolution + 1);
}

TEST_F(LineDrawing, TheLineFadesOutAfterTheShotAndANewStrokeOutlivesAnOldFade) {
    // A copy of the colours before the first fade, which rewrites the gradient on the renderer.
    const engine::Gradient original = line().m_lineRendererStroke->colorGradient();
    Stroke({540.0f, 400.0f}, 500.0f, 0.0f);
    // Already true right after the release, while the delay before the colours change is still
    // running.
    EXPECT_TRUE(line().IsFading());
    const float delay = scene.config->Kick().m_LineFadeOutDelay;
    const float duration = scene.config->Kick().m_LineFadeOutDuration;
    scene.harness.StepSeconds(delay + duration / 2.0f);
    const auto& keys = line().m_lineRendererStroke->colorGradient().alphaKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].alpha, 0.0f);
    EXPECT_GT(keys[1].time, original.alphaKeys()[1].time) << "the transparent key moves along the line";
    // Half the duration was left, so a whole one carries the test well past the end of the fade.
    scene.harness.StepSeconds(duration);
    EXPECT_FALSE(line().IsFading());
    EXPECT_EQ(ControlPoints(), 0);
    EXPECT_TRUE(line().m_lineRendererStroke->colorGradient() == original) << "the colours are back";

    // A new stroke begun while the last one fades is not wiped when that fade would have ended.
    Stroke({540.0f, 400.0f}, 500.0f, 0.0f);
    // Half the delay in, so the old fade is still waiting when the new stroke begins.
    scene.harness.StepSeconds(delay / 2.0f);
    line().OnBeginDrag({540.0f, 400.0f});
    line().OnPointerMove({540.0f, 480.0f});
    EXPECT_EQ(ControlPoints(), 2);
    // Together with the half delay above, this is later than delay + duration after the release,
    // when the old fade would have cleared the points. The new stroke is not released, so it
    // starts no fade of its own.
    scene.harness.StepSeconds(delay + duration);
    EXPECT_EQ(ControlPoints(), 2);
}

TEST_F(LineDrawing, AFailedShotClearsTheLineAtOnce) {
    // The release has already started a fade, so the failure has to stop that as well as clear the
    // points.
    Stroke({540.0f, 400.0f}, 500.0f, 0.0f);
    GameplayCallbacks::OnFailToDrawTrajectory.NotifyAction();
    EXPECT_EQ(ControlPoints(), 0);
    EXPECT_FALSE(line().IsFading());
}

}  // namespace
