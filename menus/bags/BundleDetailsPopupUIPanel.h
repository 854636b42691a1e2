#pragma once

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/bags/BundleDetailsUI.h"

// Panel BundleDetailsPopup: the contents of the bundle named by its options, in a card sized to them.
class BundleDetailsPopupUIPanel : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<BundleDetailsUI> bundleDetails;
    engine::Ref<engine::RectTransform> offsetContainer;

    BundleDetailsPopupUIPanel() {
        myPanelType = UIPanel::BundleDetailsPopup;
        isMainScreenPanel = false;
        overlayOptions.showUIContainerOverlay = true;
    }

    // Wrong or missing options, or an unknown bundle: logged, and the popup closes again.
    void Init(UIPanelOptionsPtr options) override;
    void Reset() override {}
    void EscapeButtonAction() override { OnCloseButtonClick(); }
};
