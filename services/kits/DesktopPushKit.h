#pragma once

#include "services/kits/IPushKit.h"

// The push-notification service on a desktop: there is none. The kit answers that it has no user, no
// permission and cannot ask for one, so no token ever comes; its calls go to the event log.
class DesktopPushKit : public IPushKit {
public:
    void Initialize(const std::string& appId) override;
    void AddListeners(Listeners listeners) override;
    void RemoveListeners() override;
    void Login(const std::string& externalId) override;
    User CurrentUser() const override { return {}; }
    bool HasPermission() const override { return false; }
    bool CanRequestPermission() const override { return false; }
    engine::Task<bool> RequestPermission(bool fallbackToSettings) override;
    std::string PushSubscriptionToken() const override { return {}; }
};
