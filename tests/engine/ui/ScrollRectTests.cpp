/*
 * Drives a vertical scroll view through drags, flings, the wheel and direct setters, and checks
 * where its content ends up. Input goes through the scripted pointer and time through the harness,
 * so movement that depends on velocity shows after steps. The content hangs from the view's top,
 * so its anchored y is the distance scrolled: 0 at the top and 1000 - 400 = 600 at the bottom.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 400 x 400 view at the canvas centre over a 400 x 1000 column whose top starts at the view's top.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* view = Box("View", root(), {0, 0}, {400, 400});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", view->transform(), {0, 0}, {400, 1000});
        // Anchors and pivot at the top centre make y = 0 line up both top edges, and keep the top
        // in place when the content's height changes.
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p.y); });
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> positions;
};

}  // namespace

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-5f);
    // Listeners are checked after a step, while the position itself can be read right after the
    // setter.
    harness.Step();
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.5f, 1e-5f);

    // Content shorter than the view has no range to divide by, so the position is a fixed 0 and
    // not a NaN.
    content->SetSizeDelta({400, 300});  // shorter than the view
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, InertiaDeceleratesOnUnscaledTime) {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->SetVelocity({0, 1000});
    Time::SetTimeScale(0);  // a paused game still scrolls
    float v = 1000, y = 0;
    for (int frame = 0; frame < 20; ++frame) {
        harness.Step(0.1f);
        // The order matches the scroll view's: the speed decays first and the decayed speed then
        // moves the content. The first frame leaves about 818.5 of 1000 and moves the content
        // about 81.9 px.
        v *= std::pow(0.135f, 0.1f);
        if (std::fabs(v) < 1) v = 0;
        y += v * 0.1f;
        ASSERT_NEAR(content->anchoredPosition().y, y, 1e-2f) << "frame " << frame;
        ASSERT_NEAR(scroll->velocity().y, v, 1e-2f) << "frame " << frame;
    }
    scroll->StopMovement();
    harness.Step(0.1f);
    EXPECT_NEAR(content->anchoredPosition().y, y, 1e-2f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdges) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    input.Drag(Screen({0, 0}), Screen({0, -100}), 10);  // pulls the top edge down
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    input.Press(Screen({0, -100}));
    // The pointer travels 200 px in steps of 10; the first step is spent on recognising the drag,
    // so the content follows for 190.
    for (int i = 1; i <= 20; ++i) input.MoveTo(Screen({0, -100 + 10.0f * i}));
    EXPECT_NEAR(content->anchoredPosition().y, 190, 1e-3f) << "everything after the 10 px threshold";
    input.Release(Screen({0, 100}));
    harness.StepFrames(300);  // the fling coasts, but never past the bottom edge
    EXPECT_LE(content->anchoredPosition().y, 600 + 1e-3f);
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0);

    // Unchecked, this speed would coast for about 2500 px, far more than the 600 available, so the
    // edge is certain to be reached.
    scroll->SetVelocity({0, 5000});
    harness.StepFrames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
    harness.StepFrames(600);  // the velocity runs down while the content waits at the edge
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
}

TEST_F(ScrollRectTest, ElasticContentStretchesWithResistanceAndSpringsBack) {
    input.Press(Screen({0, 0}));
    for (int i = 1; i <= 10; ++i) input.MoveTo(Screen({0, -10.0f * i}));
    // The drag began 10 px down; the other 90 px pull the content past its top edge, against the rubber.
    EXPECT_NEAR(content->anchoredPosition().y, 90 - 90 - ScrollRect::RubberDelta(90, 400), 1e-3f);
    // The pull must move the content, but by less than the pointer moved.
    EXPECT_LT(content->anchoredPosition().y, 0);
    EXPECT_GT(content->anchoredPosition().y, -90);
    input.Release(Screen({0, -100}));
    harness.StepFrames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1.0f);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, RowsInsideScrollOnDragAndClickOnTap) {
    int clicks = 0;
    // The position is measured from the column's centre, 500 below its top: 450 up puts the row's
    // centre 50 below the top, which is 150 above the view's centre.
    Image* row = Box("Row", content, {0, 450}, {400, 100});  // the top 100 px of the column
    row->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    input.Tap(Screen({0, 150}));
    EXPECT_EQ(clicks, 1);
    // The drag starts and ends on the row, so the missing click comes from the drag having taken
    // over and not from leaving the button.
    input.Drag(Screen({0, 150}), Screen({0, 190}), 4);
    EXPECT_EQ(clicks, 1) << "the drag went to the scroll view";
    EXPECT_GT(content->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
    scroll->SetScrollSensitivity(50);
    input.Scroll(Screen({0, 0}), {0, -1});
    EXPECT_NEAR(content->anchoredPosition().y, 50, 1e-3f) << "wheel down shows what is below";
}
