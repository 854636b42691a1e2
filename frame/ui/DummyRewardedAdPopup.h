#pragma once

#include <functional>
#include <memory>

#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/UIPanelOptions.h"

class DummyRewardedAdPopupOptions : public UIPanelOptions {
public:
    std::function<void(bool)> watchAdCallback;  // true: watched
};

// Panel DummyRewardedAdPopup: stands in for a rewarded ad where none can be shown. Its template binds
// OnAdWatched and OnAdCancel to the watch and cancel buttons.
class DummyRewardedAdPopup : public BaseUIPanel {
public:
    void Init(UIPanelOptionsPtr options) override;
    void OnAdWatched();
    void OnAdCancel();

    const std::shared_ptr<DummyRewardedAdPopupOptions>& options() const { return options_; }

private:
    std::shared_ptr<DummyRewardedAdPopupOptions> options_;
};
