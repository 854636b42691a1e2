#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/NotEnoughCurrencyPopupOptions.h"

// Panel NotEnoughCurrencyPopup: says which currency the shop item's price needed, or a general message
// without an item.
class NotEnoughCurrencyPopup : public BaseUIPanel {
public:
    engine::Ref<engine::Label> genericMessage;
    engine::Ref<engine::Label> customMessage;
    std::shared_ptr<NotEnoughCurrencyPopupOptions> myOptions;

    NotEnoughCurrencyPopup() {
        isMainScreenPanel = false;
        overlayOptions.showUIContainerOverlay = true;
    }

    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }

    // The name of a currency as the message shows it.
    static std::string CurrencyName(const std::string& currencyId);
};
