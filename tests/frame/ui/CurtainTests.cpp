/*
 * Drives the scene transition curtain through PopupFactory and checks its visible state frame by
 * frame. A show fades the background in, scales the logo up and then runs its callback; a hide
 * reverses this after a minimum time on screen. The tests cover the overlaps of the two, a stopped
 * time scale, and the loading messages that arrive through GlobalCallbacks. A separate test at the
 * end checks that NotifyEnterGameScene raises its event a frame after each enable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/NotifyEnterGameScene.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"
#include "scenes/kit/UiTemplates.h"

namespace {

// Frames of 0.05 s; the curtain's animation takes 0.15 s and it stays at least 0.15 s once fully in.
class CurtainTest : public ::testing::Test {
protected:
    // The templates have to be registered before one is instantiated, and the harness, as the
    // first member, is already running by then. The curtain comes from the factory's own
    // reference, so the tests reach it the way callers do.
    CurtainTest() : harness(0.05f) {
        scenes::RegisterUiTemplates();
        factory = engine::Templates::Instantiate(scenes::kPopupFactoryTemplate)->GetComponent<PopupFactory>();
        curtain = factory->sceneTransitionPopup.Get();
    }

    void Frames(int n) { harness.StepFrames(n); }
    bool Up() const { return curtain->container->activeSelf(); }
    float LogoScale() const { return curtain->logo->transform()->localScale().x; }
    float BackgroundAlpha() const { return curtain->background->color().a; }

    engine::testing::Harness harness;
    PopupFactory* factory = nullptr;
    SceneTransitionPopupBehaviour* curtain = nullptr;
};

TEST_F(CurtainTest, StartsHidden) {
    ASSERT_NE(curtain, nullptr);
    EXPECT_FALSE(Up());
    EXPECT_FALSE(curtain->isShowing);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(LogoScale(), 0.0f);
    EXPECT_FALSE(curtain->slider->gameObject()->activeSelf());
}

TEST_F(CurtainTest, ShowTwiceCallsTheSecondAtOnceAndTheFirstWhenFullyIn) {
    int first = 0;
    int second = 0;
    factory->ShowSceneTransition([&] { ++first; }, true);
    // The curtain is already on its way in, so the second callback runs inside the call, while the
    // first still waits for the animation. After 2 frames (0.1 s) it has not run; after 4 (0.2 s)
    // the 0.15 s are over and it has.
    factory->ShowSceneTransition([&] { ++second; }, false);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(Up());
    Frames(2);
    EXPECT_EQ(first, 0);
    Frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(LogoScale(), 1.0f);
    EXPECT_TRUE(curtain->slider->gameObject()->activeSelf()) << "the first show asked for the progress bar";
    EXPECT_GT(curtain->timeFinishedShowing, 0.0f);
    // Further frames must not run the callback again.
    Frames(4);
    EXPECT_EQ(first, 1);
}

TEST_F(CurtainTest, HideRightAfterShowingWaitsForTheMinimumTimeOnScreen) {
    factory->ShowSceneTransition(nullptr, false);
    // At 0.2 s the curtain has only just come fully in, so most of the minimum time is still to
    // go. The hide is accepted now, but the picture must not change on the next frame.
    Frames(4);
    ASSERT_GT(curtain->timeFinishedShowing, 0.0f);
    factory->HideSceneTransition();
    EXPECT_FLOAT_EQ(curtain->timeFinishedShowing, 0.0f) << "cleared when the hide starts";
    Frames(1);
    EXPECT_FLOAT_EQ(LogoScale(), 1.0f) << "still within the 0.15 s on screen";
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 1.0f);
    Frames(8);
    EXPECT_FALSE(Up());
    EXPECT_FLOAT_EQ(curtain->logo->color().a, 1.0f) << "the logo's alpha is put back for the next show";
    EXPECT_FLOAT_EQ(curtain->slider->value(), 0.0f);
}

TEST_F(CurtainTest, HideLongAfterShowingStartsAtOnce) {
    factory->ShowSceneTransition(nullptr, false);
    // 0.5 s covers both the 0.15 s coming in and the 0.15 s minimum, so the hide has nothing left
    // to wait for.
    Frames(10);
    factory->HideSceneTransition();
    Frames(2);
    EXPECT_LT(LogoScale(), 1.0f);
    Frames(3);
    EXPECT_FALSE(Up());
}

// Whoever waits for the curtain (a scene change, a reboot) must not wait for good because someone hid it
// while it was still coming in.
TEST_F(CurtainTest, HideWhileComingInStillRunsTheShowCallbackOnceWithoutTheMinimumDelay) {
    int shown = 0;
    factory->ShowSceneTransition([&] { ++shown; }, false);
    Frames(1);
    // Only 0.05 s of the animation has run. The hide itself runs the pending callback, and the
    // later frames must not run it a second time.
    factory->HideSceneTransition();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(curtain->isShowing);
    Frames(4);
    EXPECT_FALSE(Up()) << "no minimum time: it never was fully in";
    EXPECT_EQ(shown, 1);
}

TEST_F(CurtainTest, HideWhenHiddenDoesNothing) {
    factory->HideSceneTransition();
    EXPECT_FALSE(Up());
    EXPECT_FALSE(curtain->isShowing);
}

TEST_F(CurtainTest, RunsAtTimeScaleZero) {
    // The curtain has to run on unscaled time; with scaled time its animation would stand still
    // here and the callback would never come.
    harness.runtime().SetTimeScale(0.0f);
    int shown = 0;
    factory->ShowSceneTransition([&] { ++shown; }, false);
    Frames(4);
    EXPECT_EQ(shown, 1);
}

TEST_F(CurtainTest, ProgressMessagesShowInUpperCaseAndMoveTheSlider) {
    factory->ShowSceneTransition(nullptr, true);
    Frames(4);
    GlobalCallbacks::OnLoadingProgressUpdated.NotifyAction("loading arena", 0.4f);
    EXPECT_EQ(curtain->loadingText->text(), "LOADING ARENA");
    EXPECT_FLOAT_EQ(curtain->slider->value(), 0.4f);
    // An empty message moves the slider but leaves the last text in place.
    GlobalCallbacks::OnLoadingProgressUpdated.NotifyAction("", 0.7f);
    EXPECT_EQ(curtain->loadingText->text(), "LOADING ARENA");
    EXPECT_FLOAT_EQ(curtain->slider->value(), 0.7f);
}

TEST_F(CurtainTest, RegisteringAgainNeverDoublesTheListener) {
    const std::size_t before = GlobalCallbacks::OnLoadingProgressUpdated.ListenerCount();
    factory->RegisterSceneTransitionListeners();
    factory->RegisterSceneTransitionListeners();
    EXPECT_EQ(GlobalCallbacks::OnLoadingProgressUpdated.ListenerCount(), before);
    // After the listeners were cleared, registering must work again and not be skipped as already
    // done.
    GlobalCallbacks::OnLoadingProgressUpdated.UnregisterAll();  // as the reboot does
    factory->RegisterSceneTransitionListeners();
    EXPECT_EQ(GlobalCallbacks::OnLoadingProgressUpdated.ListenerCount(), 1u);
}

TEST(NotifyEnterGameSceneTest, EachEnableRaisesTheEventOneFrameLater) {
    engine::testing::Harness harness;
    int entered = 0;
    int key = 0;
    // The address of the local serves as the listener's key. The callback captures another local
    // by reference, so it has to be unregistered before the test returns.
    auto listener = EmptyVoidDelegate::Callback::Keyed(&key, [&entered] { ++entered; });
    GlobalCallbacks::OnEnterGameScene.Register(listener);
    engine::GameObject* go = engine::GameObject::Create("GameScene");
    go->AddComponent<NotifyEnterGameScene>();
    EXPECT_EQ(entered, 0);
    harness.Step();
    EXPECT_EQ(entered, 1);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(entered, 1);
    harness.Step();
    EXPECT_EQ(entered, 2);
    GlobalCallbacks::OnEnterGameScene.Unregister(listener);
}

}  // namespace
