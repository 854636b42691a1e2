#pragma once

#include "services/kits/INotificationPermissionKit.h"

// The notification permission on a desktop: Linux asks the player nothing, so posting is always allowed and
// the platform counts as one without a runtime permission. The settings page is logged, not opened.
class DesktopNotificationPermissionKit : public INotificationPermissionKit {
public:
    // Below the first version that asks the player.
    static constexpr int NoRuntimePermissionVersion = 0;

    int PlatformVersion() override { return NoRuntimePermissionVersion; }
    int CurrentPermission() override;
    std::shared_ptr<PermissionRequest> RequestPermission() override;
    void StartActivity(const SettingsIntent& intent) override;
};
