/*
 * Checks the spinner panel that PopupFactory shows while server calls are pending. Normal requests
 * raise a count, and the panel appears once requests have been waiting for one second in all; an
 * instant request shows it at once. Each hide ends one request, and the panel goes away when none
 * is left. The tests step game time in exact fractions, so both sides of the one-second limit can
 * be checked.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "frame/ui/LoadingPanel.h"
#include "frame/ui/PopupFactory.h"
#include "scenes/kit/UiTemplates.h"

namespace {

// Frames of 0.125 s add up exactly, so the 1 s rule lands on a frame.
class LoadingPanelTest : public ::testing::Test {
protected:
    // An eighth of a second is exact in binary, so eight frames sum to precisely 1.
    static constexpr float kFrame = 0.125f;

    LoadingPanelTest() : harness(kFrame) {
        scenes::RegisterUiTemplates();
        factory = engine::Templates::Instantiate(scenes::kPopupFactoryTemplate)->GetComponent<PopupFactory>();
        panel = factory->loadingPanel.Get();
    }

    bool RootShown() const { return panel->containerGO->gameObject()->activeSelf(); }
    // The frame count is truncated, so pass multiples of the frame time: 0.875 gives 7 frames, but
    // 0.2 would give just 1.
    void Seconds(float s) { harness.StepFrames(static_cast<int>(s / kFrame)); }

    engine::testing::Harness harness;
    PopupFactory* factory = nullptr;
    LoadingPanel* panel = nullptr;
};

TEST_F(LoadingPanelTest, ShowsOnlyAfterRequestsHaveBeenPendingForOneSecond) {
    ASSERT_NE(panel, nullptr);
    factory->ShowServerCallSpinner(false);
    // Seven frames stay below the limit and the eighth reaches it, so the panel appears at exactly
    // 1 s and not a frame later.
    Seconds(0.875f);
    EXPECT_FALSE(panel->IsActive());
    Seconds(0.125f);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_TRUE(RootShown());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(panel->containerGO->alpha(), 1.0f);
    EXPECT_TRUE(engine::Tweens::IsTweening(panel->spinner.Get())) << "the spinner turns while shown";

    factory->HideServerCallSpinner();
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FLOAT_EQ(panel->TimePast(), 0.0f);
    // The panel is inactive as soon as the last request ends, but its root stays on until the
    // fade-out is over.
    Seconds(0.25f);
    EXPECT_FALSE(RootShown());
    EXPECT_FALSE(engine::Tweens::IsTweening(panel->spinner.Get()));
}

TEST_F(LoadingPanelTest, QuickRequestsNeverShowButTheirTimeCarriesOver) {
    factory->ShowServerCallSpinner(false);
    Seconds(0.5f);
    factory->HideServerCallSpinner();
    // Time without a pending request does not count. If it did, the next request would find 1.5 s
    // and show the panel too early.
    Seconds(1.0f);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(panel->neededCalls(), 0);

    factory->ShowServerCallSpinner(false);
    Seconds(0.375f);
    EXPECT_FALSE(panel->IsActive());
    Seconds(0.125f);
    EXPECT_TRUE(panel->IsActive()) << "0.5 s waited earlier plus 0.5 s now";
}

TEST_F(LoadingPanelTest, StaysUpUntilTheLastPendingRequestEnds) {
    factory->ShowServerCallSpinner(false);
    factory->ShowServerCallSpinner(false);
    Seconds(1.0f);
    ASSERT_TRUE(panel->IsActive());
    factory->HideServerCallSpinner();
    EXPECT_TRUE(panel->IsActive());
    factory->HideServerCallSpinner();
    EXPECT_FALSE(panel->IsActive());
    // A hide without a matching show is ignored. A negative count would swallow the next request.
    factory->HideServerCallSpinner();
    EXPECT_EQ(panel->neededCalls(), 0) << "never below 0";
}

TEST_F(LoadingPanelTest, InstantSpinnerShowsAtOnceAndTheNextHideTakesItAway) {
    factory->ShowServerCallSpinner(true);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_TRUE(RootShown());
    factory->HideServerCallSpinner();
    EXPECT_FALSE(panel->IsActive());
    // The instant show did not leave a request behind, so one hide is enough to end it.
    EXPECT_EQ(panel->neededCalls(), 0);
    Seconds(0.25f);
    EXPECT_FALSE(RootShown());
}

TEST_F(LoadingPanelTest, AnInstantSpinnerEndingLeavesAnotherCallersRequestStanding) {
    factory->ShowServerCallSpinner(false);
    factory->ShowServerCallSpinner(true);
    // The hide is charged to the instant spinner first, so the count stays at 1 for the normal
    // request. The panel remains up although that request has not waited a second yet.
    factory->HideServerCallSpinner();
    EXPECT_EQ(panel->neededCalls(), 1);
    EXPECT_TRUE(panel->IsActive()) << "the other caller still waits";
    Seconds(1.0f);
    EXPECT_TRUE(panel->IsActive());
    factory->HideServerCallSpinner();
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(panel->neededCalls(), 0);
}

TEST_F(LoadingPanelTest, SpinnerTimeCountsGameTime) {
    harness.runtime().SetTimeScale(0.0f);
    factory->ShowServerCallSpinner(false);
    // Two seconds of frames at scale 0 add no waiting time, so a full second is still needed after
    // the scale is restored.
    Seconds(2.0f);
    EXPECT_FALSE(panel->IsActive());
    harness.runtime().SetTimeScale(1.0f);
    Seconds(1.0f);
    EXPECT_TRUE(panel->IsActive());
}

}  // namespace
