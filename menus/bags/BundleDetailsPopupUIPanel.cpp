/*
 * Looks up the bundle id from the panel options in the reward config and lets the child widget
 * draw that bundle. The widget returns the height it needs, which is then applied to the outer
 * container so that the card fits. Bad options, an unknown id or a missing widget end in a logged
 * close.
 */
#include "menus/bags/BundleDetailsPopupUIPanel.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/LayoutRebuilder.h"
#include "frame/ui/BundleDetailsPopupOptions.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"

void BundleDetailsPopupUIPanel::Init(UIPanelOptionsPtr options) {
    auto details = std::dynamic_pointer_cast<BundleDetailsPopupOptions>(options);
    if (details == nullptr) {
        // Logged and closed: no exception may cross the container.
        engine::Log::Error("Invalid options for BundleDetailsPopupUIPanel!");
        OnCloseButtonClick();
        return;
    }
    const auto config = IRewardDataSource::Config();
    const auto* bundle = RewardConfigLookup::FindBundle(config.get(), details->bundleId);
    BundleDetailsUI* widget = bundleDetails.Get();
    if (bundle == nullptr || widget == nullptr) {
        // Nothing of the last bundle stays behind for the next opening.
        if (widget != nullptr) widget->LoadBundle(BundleDetailsUI::BundleModel{});
        engine::Log::Warning("BundleDetailsPopup: no bundle \"" + details->bundleId + "\"");
        OnCloseButtonClick();
        return;
    }
    const float h = widget->LoadBundle(*bundle);
    // The size is set before the rebuild, so that the layout pass works with the new height.
    if (engine::RectTransform* rect = offsetContainer.Get()) {
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
}
