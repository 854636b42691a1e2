/*
 * Switches one button between two roles, play and home, according to whether a menu that needs the
 * bottom bar is open. UpdateState works out the role, stores it in shouldOpenGame and sets the
 * visuals; OnClick then acts on that stored value. The bottom bar's events drive the rest: a
 * selection blocks taps through acceptInput, and a panel move unblocks them and refreshes the
 * role.
 */
#include "menus/home/MainMenuHomeButton.h"

#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/UiRefs.h"
#include "menus/bars/BottomBarButton.h"
#include "meta/progress/FTUEManager.h"

namespace {

using ui_refs::SetActive;

}  // namespace

void MainMenuHomeButton::OnEnable() {
    UpdateState();
    if (!bottomBar) bottomBar = GetComponentInParent<BottomBarUIPanel>(true);
    // The listeners hold a reference that is checked on each call, not a bare this, so an event
    // arriving after the button is gone does nothing.
    engine::Ref<MainMenuHomeButton> self(this);
    const auto moved = [self](UIPanel panel) {
        if (MainMenuHomeButton* button = self.Get()) button->OnBottomBarPanelMoved(panel);
    };
    listeners_.Subscribe(this, bottomBar.Get(),
                         {[self](BottomBarButton* selected) {
                              if (MainMenuHomeButton* button = self.Get())
                                  button->OnBottomBarButtonSelected(selected);
                          },
                          moved, moved});
}

void MainMenuHomeButton::OnDisable() {
    if (engine::GameObject* text = playTextContainer.Get()) engine::Tweens::Kill(text->transform());
    listeners_.Unsubscribe();
}

void MainMenuHomeButton::OnDestroy() {
    listeners_.Unsubscribe();
}

void MainMenuHomeButton::UpdateState() {
    const BaseUIContainer* container = BaseUIContainer::instance();
    // With no container at all the button falls back to the play role.
    shouldOpenGame = container == nullptr || container->NoMenusThatNeedBottomBarAreOpened();
    SetActive(playBGContainer, shouldOpenGame);
    SetActive(playContainer, shouldOpenGame);
    SetActive(mainBGContainer, !shouldOpenGame);
    SetActive(mainContainer, !shouldOpenGame);
    if (engine::Animator* animator = myAnimator.Get())
        animator->SetTrigger(shouldOpenGame ? "ActiveIdle" : "Disabled");
}

void MainMenuHomeButton::OnBottomBarButtonSelected(BottomBarButton* button) {
    // The menu picked is on its way in; the button waits for it.
    if (button != nullptr && BaseUIContainer::IsBottomBarPanel(button->PanelType())) acceptInput = false;
}

void MainMenuHomeButton::OnBottomBarPanelMoved(UIPanel panel) {
    // Popups and other panels outside the bar's set neither end the wait for a picked menu nor
    // change the role.
    if (!BaseUIContainer::IsBottomBarPanel(panel)) return;
    acceptInput = true;
    UpdateState();
}

void MainMenuHomeButton::OnClick() {
    if (!acceptInput) return;
    if (!shouldOpenGame) {
        if (BaseUIContainer* container = BaseUIContainer::instance()) container->CloseTopPanel();
        // Refreshed at once, so the next tap does not act on the role from before the close.
        UpdateState();
        GlobalCallbacks::OnCloseMainMenuPanel.NotifyAction();
        return;
    }
    BaseUIContainer* container = gate_.Container(UIPanel::LeaguesMenuCarousel, "MainMenuHomeButton");
    // The gate comes before any side effect: when it gives no container, the tutorial step and the
    // open panels stay as they are.
    if (container == nullptr) return;
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestHideAndCompleteStep(FTUEManager::FtueStep::StepShowPlayButton);
    container->CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar});
    container->ShowPanel(UIPanel::LeaguesMenuCarousel);
}

void MainMenuHomeButton::AnimatePlayText(bool show) {
    engine::GameObject* text = playTextContainer.Get();
    if (text == nullptr) return;
    // A hide still running would otherwise go on to switch off the text that a new show has just
    // turned on.
    engine::Tweens::Kill(text->transform());
    if (show) {
        text->SetActive(true);
        engine::Tweens::Scale(text->transform(), 1.0f, playTextAnimationDuration)
            .SetEase(engine::Ease::OutBack);
        return;
    }
    engine::Ref<engine::GameObject> ref(text);
    // The text is switched off only once it has shrunk to zero, and only if it still exists.
    engine::Tweens::Scale(text->transform(), 0.0f, playTextAnimationDuration).OnComplete([ref] {
        if (engine::GameObject* go = ref.Get()) go->SetActive(false);
    });
}
