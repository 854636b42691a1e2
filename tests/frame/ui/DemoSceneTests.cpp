/*
 * Loads the panels demo scene as a whole and checks how container, overlay, popup factory and
 * input blocker work together. The fixture lets the opening animations finish before a test looks
 * at anything. One test checks the resting state; the other sends touches to screen positions, so
 * that blocking and layering decide what a tap reaches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GraphicRaycaster.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "frame/ui/UIContainerOverlay.h"
#include "frame/ui/UIInputBlocker.h"
#include "scenes/kit/PanelsDemoScene.h"

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    // The scene must be registered before it can be loaded by name. The two instances are fetched
    // after the load, since the scene is what brings them.
    DemoSceneTest() : harness(0.05f) {
        scenes::RegisterPanelsDemoScene();
        harness.LoadScene(scenes::kPanelsDemoScene);
        harness.StepFrames(30);  // 1.5 s: every animation is over
        container = BaseUIContainer::instance();
        factory = PopupFactory::instance();
    }

    // Press and release are sent in separate frames, so the input code sees a complete tap and not
    // both phases at once.
    void Tap(engine::Vector2 at) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        harness.Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        harness.Step();
    }

    std::vector<SimplePopupBehaviour*> Popups() const {
        return factory->canvas->gameObject()->GetComponentsInChildren<SimplePopupBehaviour>();
    }

    // Takes the first overlay in the container's list, so the list must not be empty.
    UIContainerOverlay* Overlay() const { return container->overlays.front().Get(); }

    engine::testing::Harness harness;
    BaseUIContainer* container = nullptr;
    PopupFactory* factory = nullptr;
};

TEST_F(DemoSceneTest, StartsWithThreePanelsTheOverlayAndTheWelcomePopup) {
    ASSERT_NE(container, nullptr);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(container->GetActivePanels(),
              (std::vector<UIPanel>{UIPanel::TopBar, UIPanel::ShopMenu, UIPanel::ChangeNamePopup}));
    UIContainerOverlay* overlay = Overlay();
    EXPECT_TRUE(overlay->IsShown());
    ASSERT_EQ(overlay->GetActivePanels().size(), 1u);
    EXPECT_EQ(overlay->GetActivePanels().front()->myPanelType, UIPanel::ChangeNamePopup);
    EXPECT_TRUE(overlay->popupOverlayBottomCloseButton->gameObject()->activeSelf());

    UIInputBlocker* blocker = container->inputBlocker.Get();
    // One source in total and one block held by the factory together mean that no panel still
    // holds a block of its own.
    EXPECT_EQ(blocker->BlockingSourceCount(), 1) << "the panels' animations are over";
    EXPECT_EQ(blocker->GetBlockCount(factory), 1) << "the welcome popup holds the factory's block";
    EXPECT_TRUE(blocker->IsBlocked());

    std::vector<SimplePopupBehaviour*> popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->state(), BasePopup::State::Shown);
    EXPECT_EQ(popups.front()->title->text(), "Welcome");
}

TEST_F(DemoSceneTest, TapsReachThePopupFirstAndTheOverlayOnceInputIsFree) {
    // While the popup holds the block, a tap beside the dialog does not reach the scene's overlay.
    Tap({100.0f, 100.0f});
    EXPECT_TRUE(container->IsOpen(UIPanel::ChangeNamePopup));

    // The popup's OK button: its body sits in the middle of the 1080 x 1920 screen, OK 180 below the centre.
    Tap({540.0f, 780.0f});
    // Half a second lets the popup's closing animation end, after which the popup is gone and its
    // block released.
    harness.StepFrames(10);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(container->inputBlocker->IsBlocked());

    // The same spot as the first tap now closes the panel, which shows that the block alone had
    // stopped it. The panel counts as closed straight away, while the overlay is checked only
    // after its fade has had time to end.
    Tap({100.0f, 100.0f});
    EXPECT_FALSE(container->IsOpen(UIPanel::ChangeNamePopup));
    harness.StepFrames(10);
    EXPECT_EQ(container->GetActivePanels(), (std::vector<UIPanel>{UIPanel::TopBar, UIPanel::ShopMenu}));
    EXPECT_FALSE(Overlay()->IsShown());
}

}  // namespace
