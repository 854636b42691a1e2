/*
 * Records each call in the event log and answers callbacks before the call returns, so callers
 * must be ready for an answer while still inside their own request. The only state is the
 * initialized flag, which Init sets; the other calls work the same before and after it.
 */
#include "services/kits/DesktopSocialKit.h"

#include <utility>

#include "services/kits/KitEventLog.h"

namespace {

constexpr const char* kNoLogin = "no social platform login on this platform";

}  // namespace

void DesktopSocialKit::Init(const std::string& appId, std::function<void()> onInitComplete) {
    KitEventLog::Record("social", "Init", {{"appIdSet", !appId.empty()}});
    // Set before the callback runs, so code in it that asks IsInitialized gets true.
    initialized_ = true;
    if (onInitComplete) onInitComplete();
}

void DesktopSocialKit::ActivateApp() {
    KitEventLog::Record("social", "ActivateApp");
}

void DesktopSocialKit::SetAutoLogAppEventsEnabled(bool enabled) {
    KitEventLog::Record("social", "SetAutoLogAppEventsEnabled", {{"enabled", enabled}});
}

void DesktopSocialKit::SetAdvertiserIDCollectionEnabled(bool enabled) {
    KitEventLog::Record("social", "SetAdvertiserIDCollectionEnabled", {{"enabled", enabled}});
}

void DesktopSocialKit::LogAppEvent(const std::string& name) {
    KitEventLog::Record("social", "LogAppEvent", {{"name", name}});
}

void DesktopSocialKit::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                std::function<void(std::optional<LoginResult>)> onResult) {
    KitEventLog::Record("social", "LogInWithReadPermissions",
                        {{"permissions", permissions}, {"error", kNoLogin}});
    LoginResult result;
    result.error = kNoLogin;
    // The caller receives a filled optional whose error is set, not an empty one. The check is
    // needed because calling an empty std::function throws.
    if (onResult) onResult(std::move(result));
}

void DesktopSocialKit::LogOut() {
    KitEventLog::Record("social", "LogOut");
}

void DesktopSocialKit::RequestProfile(const std::string& fields,
                                      std::function<void(ProfileResult)> onResult) {
    KitEventLog::Record("social", "RequestProfile", {{"fields", fields}, {"error", kNoLogin}});
    ProfileResult result;
    result.error = kNoLogin;
    // Fails with the same error text as a login, whatever fields were asked for.
    if (onResult) onResult(std::move(result));
}
