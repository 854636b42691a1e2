#pragma once

#include "services/kits/ISocialKit.h"

// The social platform's kit on a desktop: it starts at once and records app events in the event log. There
// is no social login here: a login answers the platform's error and nobody is ever logged in.
class DesktopSocialKit : public ISocialKit {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(const std::string& appId, std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void SetAutoLogAppEventsEnabled(bool enabled) override;
    void SetAdvertiserIDCollectionEnabled(bool enabled) override;
    void LogAppEvent(const std::string& name) override;
    bool IsLoggedIn() const override { return false; }
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(std::optional<LoginResult>)> onResult) override;
    void LogOut() override;
    void RequestProfile(const std::string& fields, std::function<void(ProfileResult)> onResult) override;

private:
    bool initialized_ = false;
};
