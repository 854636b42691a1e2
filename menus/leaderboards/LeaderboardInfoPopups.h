#pragma once

#include "frame/ui/BaseUIPanel.h"

// The board's rules popup (panel LeaderboardRulesPopup); it leads to the rewards popup.
class LeaderboardRulesPopupUIPanel : public BaseUIPanel {
public:
    void EscapeButtonAction() override;
    // Bound to a button.
    void OpenRewardsPopup();
};

// The board's rewards popup (panel LeaderboardRewardsPopup); it leads back to the rules.
class LeaderboardRewardsPopupUiPanel : public BaseUIPanel {
public:
    void EscapeButtonAction() override;
    // Bound to a button.
    void OpenRulesPopup();
};
