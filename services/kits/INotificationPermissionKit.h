#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The platform's permission to post notifications, its version and its application-details settings page.
// Permission values are the platform's: 0 not requested, 1 allowed, 2 denied, 3 denied without asking
// again, 4 request pending, 5 notifications blocked for the app.
class INotificationPermissionKit {
public:
    // A running system dialog; its status is 4 (pending) until the player answers.
    class PermissionRequest {
    public:
        virtual ~PermissionRequest() = default;
        virtual int Status() const = 0;
    };
    // The request that opens the application's settings page.
    struct SettingsIntent {
        std::string action;
        std::string data;
        std::string category;
        std::int32_t flags = 0;
    };

    virtual ~INotificationPermissionKit() = default;

    virtual int PlatformVersion() = 0;
    virtual int CurrentPermission() = 0;
    virtual std::shared_ptr<PermissionRequest> RequestPermission() = 0;
    virtual void StartActivity(const SettingsIntent& intent) = 0;
};
