#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/currency/CurrencyHolder.h"

// Panel TopBar: the currency counters and the buttons over the menu. Once it has slid in, each counter
// tells the fly-in icons where it now stands.
class TopBarUIPanel : public BaseUIPanel {
public:
    static constexpr float backButtonAnimationDuration = 0.25f;

    // Scene data.
    engine::Ref<engine::Transform> leftButtonsContainer;
    float backButtonOffset = 150.0f;
    engine::Ref<CurrencyHolder> coinsHolder;
    engine::Ref<CurrencyHolder> gemsHolder;
    engine::Ref<CurrencyHolder> ticketHolder;

    // The left group slides so the back button shows (X 0) or hides off the edge (X -backButtonOffset).
    void ShowBackButton();
    void HideBackButton();

    void OnAwake() override {}
    void InAnimationFinished() override;

private:
    void MoveLeftButtons(float x);
};
