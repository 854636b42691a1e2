#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class BaseUIContainer;
class BaseUIPanel;

// The dimming layer behind dialog panels. It fades in when a panel that asks for it opens, can show a round
// close button or a back bar at the bottom, and closes the panels that allow it when the player taps it.
// One overlay serves every panel placed after it under the container's overlay parent, up to the next one.
class UIContainerOverlay : public engine::Behaviour {
public:
    static constexpr float popupOverlayFadeInDuration = 0.2f;
    static constexpr float popupOverlayFadeOutDuration = 0.1f;

    // Scene data.
    engine::Ref<engine::Image> popupOverlay;
    engine::Ref<engine::Button> popupOverlayButton;
    engine::Ref<engine::Button> popupOverlayBottomCloseButton;  // may be absent
    engine::Ref<engine::Button> popupOverlayBottomBackBar;      // may be absent

    // Taken at set-up.
    float popupOverlayAlpha = 1.0f;
    engine::Ref<BaseUIContainer> uiContainer;

    void ShowPopupOverlay(BaseUIPanel* panel);
    // Fades out whatever other panels were shown with it; the list of shown panels stays.
    void HidePopupOverlay(BaseUIPanel* panel);
    // Bound to the tap area, the bottom close button and the back bar.
    void OnOverlayClick();

    // Panels shown with this overlay since its last tap, in the order shown.
    std::vector<BaseUIPanel*> GetActivePanels() const;
    bool IsShown() const;

protected:
    void Awake() override;

private:
    // Runs once, on wake or on first use, whichever comes first: the overlay may sit on an object that starts
    // switched off.
    void SetUp();

    std::vector<engine::Ref<BaseUIPanel>> activePanels;
    bool setUp_ = false;
};
