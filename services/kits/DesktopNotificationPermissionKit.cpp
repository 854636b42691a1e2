/*
 * Answers each permission question with the same constant, so a request changes nothing and only
 * leaves an entry in the event log.
 */
#include "services/kits/DesktopNotificationPermissionKit.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/kits/KitEventLog.h"

namespace {

constexpr int kAllowed = 1;

// The status is fixed from construction, so a caller that polls the request has its answer on the
// first look.
class Granted : public INotificationPermissionKit::PermissionRequest {
public:
    int Status() const override { return kAllowed; }
};

}  // namespace

int DesktopNotificationPermissionKit::CurrentPermission() {
    return kAllowed;
}

std::shared_ptr<INotificationPermissionKit::PermissionRequest>
DesktopNotificationPermissionKit::RequestPermission() {
    KitEventLog::Record("notification-permission", "RequestPermission", {{"status", kAllowed}});
    return std::make_shared<Granted>();
}

void DesktopNotificationPermissionKit::StartActivity(const SettingsIntent& intent) {
    // The intent's fields are recorded as given, with "opened" false because nothing is launched.
    KitEventLog::Record("notification-permission", "StartActivity",
                        {{"action", intent.action},
                         {"data", intent.data},
                         {"category", intent.category},
                         {"flags", intent.flags},
                         {"opened", false}});
    engine::Log::Info("Notifications: this platform has no settings page for the game's notifications");
}
