#pragma once

#include "engine/core/Object.h"
#include "frame/ui/BaseUIPanel.h"

class BattlePassPurchaseContents;

// Panel BattlePassPurchase: the pass's own premium offer, spawned per opening.
class BattlePassPurchasePopupBehaviour : public BaseUIPanel {
public:
    engine::Ref<BattlePassPurchaseContents> contentsInstance;

    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override;
    // However the popup closes, its contents go with it.
    void Reset() override;
};
