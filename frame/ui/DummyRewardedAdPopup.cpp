/*
 * Reports through the options' callback whether the ad was watched, then closes the panel.
 */
#include "frame/ui/DummyRewardedAdPopup.h"

void DummyRewardedAdPopup::Init(UIPanelOptionsPtr options) {
    options_ = UIPanelOptions::OptionsAs<DummyRewardedAdPopupOptions>(options);
}

void DummyRewardedAdPopup::OnAdWatched() {
    // The caller hears the answer before the panel closes.
    if (options_ && options_->watchAdCallback) options_->watchAdCallback(true);
    OnCloseButtonClick();
}

void DummyRewardedAdPopup::OnAdCancel() {
    if (options_ && options_->watchAdCallback) options_->watchAdCallback(false);
    OnCloseButtonClick();
}
