/*
 * Fades a dimming image in and out behind panels and turns a tap on it, or on its bottom buttons,
 * into close requests. ShowPopupOverlay adds the panel to activePanels, HidePopupOverlay only
 * fades, and OnOverlayClick is what takes entries off the list. Showing and hiding both run SetUp
 * first, so they also work before Awake.
 */
#include "frame/ui/UIContainerOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get(); b && b->gameObject()->activeSelf() != shown)
        b->gameObject()->SetActive(shown);
}

}  // namespace

void UIContainerOverlay::Awake() {
    SetUp();
}

void UIContainerOverlay::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    if (!uiContainer) uiContainer = gameObject()->GetComponentInParent<BaseUIContainer>(true);
    engine::Ref<UIContainerOverlay> self(this);
    auto click = [self] {
        if (UIContainerOverlay* overlay = self.Get()) overlay->OnOverlayClick();
    };
    if (engine::Image* image = popupOverlay.Get()) {
        // The alpha set in the scene becomes the fade-in target, so it must be read before it is
        // zeroed. An image at 0.6 is stored as 0.6, starts at 0 and later fades to 0.6.
        popupOverlayAlpha = image->color().a;
        engine::Color c = image->color();
        c.a = 0.0f;
        image->SetColor(c);
        image->gameObject()->SetActive(false);
    }
    if (engine::Button* b = popupOverlayButton.Get()) b->onClick.AddListener(click);
    if (engine::Button* b = popupOverlayBottomCloseButton.Get()) {
        b->onClick.AddListener(click);
        b->gameObject()->SetActive(false);
    }
    if (engine::Button* b = popupOverlayBottomBackBar.Get()) {
        b->onClick.AddListener(click);
        b->gameObject()->SetActive(false);
    }
}

void UIContainerOverlay::ShowPopupOverlay(BaseUIPanel* panel) {
    SetUp();
    if (panel == nullptr || !panel->overlayOptions.showUIContainerOverlay) return;
    activePanels.emplace_back(panel);
    engine::Image* image = popupOverlay.Get();
    if (image != nullptr) {
        // Stops a fade-out still running, whose completion would otherwise switch the image off
        // behind the new panel.
        engine::Tweens::Kill(image);
        if (!image->gameObject()->activeSelf()) image->gameObject()->SetActive(true);
    }
    const BaseUIPanel::OverlayOptions& options = panel->overlayOptions;
    if (options.showOverlayBottomCloseButton) {
        // The style picks one control: RoundX shows the close button and hides the back bar,
        // BackBar does the reverse.
        SetShown(popupOverlayBottomCloseButton,
                 options.bottomCloseButtonStyle == BaseUIPanel::BottomCloseButtonStyle::RoundX);
        SetShown(popupOverlayBottomBackBar,
                 options.bottomCloseButtonStyle == BaseUIPanel::BottomCloseButtonStyle::BackBar);
    } else {
        SetShown(popupOverlayBottomCloseButton, false);
        SetShown(popupOverlayBottomBackBar, false);
    }
    // The fade starts from the current alpha, so an overlay caught halfway out brightens or dims
    // on from there without a jump.
    if (image != nullptr)
        engine::UiTweens::Fade(image, popupOverlayAlpha, popupOverlayFadeInDuration).SetUpdate(true);
}

void UIContainerOverlay::HidePopupOverlay(BaseUIPanel* panel) {
    (void)panel;
    SetUp();
    SetShown(popupOverlayBottomCloseButton, false);
    SetShown(popupOverlayBottomBackBar, false);
    engine::Image* image = popupOverlay.Get();
    if (image == nullptr) return;
    engine::Tweens::Kill(image);
    engine::Ref<engine::Image> imageRef(image);
    // The image stays active until the fade ends. The reference is looked up again then, because
    // the image may have been destroyed in the meantime.
    engine::UiTweens::Fade(image, 0.0f, popupOverlayFadeOutDuration).SetUpdate(true).OnComplete([imageRef] {
        if (engine::Image* i = imageRef.Get()) i->gameObject()->SetActive(false);
    });
}

void UIContainerOverlay::OnOverlayClick() {
    // The walk works on what was listed at the tap. A panel that the popup queue opens with this overlay
    // while the walk closes others joins the list and stays on it, so the next tap closes it as well.
    std::vector<engine::Ref<BaseUIPanel>> walked = activePanels;
    BaseUIContainer* container = uiContainer.Get();
    for (const auto& ref : walked) {
        BaseUIPanel* panel = ref.Get();
        if (panel == nullptr || !panel->overlayOptions.closePanelOnOverlayClick) continue;
        if (container != nullptr) container->ClosePanel(panel->myPanelType, false);
    }
    // Panels that do not close on a tap come off the list too. With A and B listed at the tap and
    // C added during the walk, only C is left.
    for (const auto& ref : walked) {
        auto it = std::find(activePanels.begin(), activePanels.end(), ref);
        if (it != activePanels.end()) activePanels.erase(it);
    }
}

// Leaves out destroyed panels, whose entries may stay in the list until a tap.
std::vector<BaseUIPanel*> UIContainerOverlay::GetActivePanels() const {
    std::vector<BaseUIPanel*> live;
    for (const auto& ref : activePanels)
        if (BaseUIPanel* p = ref.Get()) live.push_back(p);
    return live;
}

// Still true during a fade-out, since the image is switched off only at its end.
bool UIContainerOverlay::IsShown() const {
    engine::Image* image = popupOverlay.Get();
    return image != nullptr && image->gameObject()->activeSelf();
}
