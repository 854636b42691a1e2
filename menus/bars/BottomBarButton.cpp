/*
 * Keeps one bar entry's highlight in step with taps and with the screens that open and close.
 * While enabled it listens through BottomBarListeners to the bar, the container and the global
 * close event, and each of these paths ends in SetSelected. A tap closes the other screens,
 * selects this entry and then tells the bar, which makes the other entries deselect themselves. A
 * separate routine shows the spinner and blocks touches until the feature's delegate reports that
 * loading is over.
 */
#include "menus/bars/BottomBarButton.h"

#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

void BottomBarButton::Start() {
    // The highlight is placed directly because SetSelected(false) returns at once when isSelected
    // is already false, which would leave it where the scene put it.
    if (engine::RectTransform* highlight = selectedHighlightContainer.Get()) {
        engine::Vector2 position = highlight->anchoredPosition();
        position.y = offScreenPosition;
        highlight->SetAnchoredPosition(position);
    }
    SetSelected(false);
}

void BottomBarButton::OnEnable() {
    if (!bottomBar) bottomBar = GetComponentInParent<BottomBarUIPanel>(true);
    // The callbacks hold a reference that is checked on use, so a call arriving after the button
    // is gone does nothing.
    engine::Ref<BottomBarButton> self(this);
    listeners_.Subscribe(this, bottomBar.Get(),
                         {[self](BottomBarButton* selected) {
                              if (BottomBarButton* button = self.Get())
                                  button->OnBottomBarButtonSelected(selected);
                          },
                          [self](UIPanel panel) {
                              if (BottomBarButton* button = self.Get()) button->OnPanelOpened(panel);
                          },
                          [self](UIPanel panel) {
                              if (BottomBarButton* button = self.Get()) button->OnPanelClosed(panel);
                          }});
    StartRoutine(CheckActiveRoutine());
}

void BottomBarButton::OnDisable() {
    listeners_.Unsubscribe();
}

void BottomBarButton::OnDestroy() {
    listeners_.Unsubscribe();
}

void BottomBarButton::OnClick() {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) return;
    const bool home = myPanelType == UIPanel::None;
    // Home asks the container instead of isSelected, so a tap on it still closes menus even if its
    // highlight is already on.
    if (home ? container->NoMenusThatNeedBottomBarAreOpened() : isSelected) return;
    // Without the entry's screen nothing may close; the handler beside this entry says so in the log.
    if (!home && !container->IsPanelSupported(myPanelType)) return;
    std::vector<UIPanel> kept{UIPanel::TopBar, UIPanel::BottomBar};
    if (home) kept.push_back(UIPanel::MainMenuBagsPanel);
    container->CloseAllExcept(kept);
    // Selecting comes after the closing, so a close notice raised during it for this entry's own
    // panel cannot clear the new highlight.
    SetSelected(true);
    if (BottomBarUIPanel* bar = bottomBar.Get()) bar->TriggerButtonSelected(this);
}

void BottomBarButton::OnBottomBarButtonSelected(BottomBarButton* button) {
    if (button != this) SetSelected(false);
}

void BottomBarButton::OnPanelOpened(UIPanel panel) {
    // Only these four screens move the highlight; opening ShopMenu selects the shop's entry and
    // deselects the rest, home included. Other panels leave it as it is.
    switch (panel) {
        case UIPanel::ShopMenu:
        case UIPanel::EventMenu:
        case UIPanel::CharacterMenu_Main:
        case UIPanel::CareerMenu:
            SetSelected(panel == myPanelType);
            break;
        default:
            break;
    }
}

void BottomBarButton::OnPanelClosed(UIPanel panel) {
    if (panel == myPanelType) SetSelected(false);
}

void BottomBarButton::SetSelected(bool selected) {
    if (selected == isSelected) return;
    isSelected = selected;
    SetIconColor(selected ? selectedColor : defaultColor);
    engine::RectTransform* highlight = selectedHighlightContainer.Get();
    if (highlight == nullptr) return;
    // A tween still running from an earlier change would pull the highlight towards its old
    // target, so it is stopped before the new one starts from the current position.
    engine::Tweens::Kill(highlight);
    engine::Vector2 position = highlight->anchoredPosition();
    position.y = selected ? 0.0f : offScreenPosition;
    engine::UiTweens::AnchorPos(highlight, position, highlightAnimationDuration)
        .SetEase(engine::Ease::OutCubic);
}

void BottomBarButton::SetIconColor(engine::Color color) {
    if (engine::Image* image = icon.Get()) image->SetColor(color);
}

engine::Routine BottomBarButton::CheckActiveRoutine() {
    engine::GameObject* spinner = spinnerObject.Get();
    // The delegate has to be set before the entry is enabled, because without one the routine ends
    // here and does not look again.
    if (!featureStillLoading) {
        if (spinner) spinner->SetActive(false);
        co_return;
    }
    for (;;) {
        co_await engine::EndOfFrame{};
        const bool stillLoading = featureStillLoading && featureStillLoading();
        if (engine::GameObject* s = spinnerObject.Get()) s->SetActive(stillLoading);
        if (engine::GameObject* touch = touchAreaObject.Get()) touch->SetActive(!stillLoading);
        SetIconColor(stillLoading ? stillLoadingColor : defaultColor);
        if (!stillLoading) co_return;
    }
}
