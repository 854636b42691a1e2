#pragma once

#include <functional>
#include <string>

#include "engine/tasks/Task.h"

// The push-notification service's client kit: start, login with an external user id, the permission, and
// the push subscription's token. Its listeners are called on the main thread.
class IPushKit {
public:
    // The service's view of the current user; empty ids while it has none.
    struct User {
        std::string serviceId;
        std::string externalId;
    };
    struct Listeners {
        std::function<void(const User& user)> onUserChanged;
        std::function<void(bool permitted)> onPermissionChanged;
    };

    virtual ~IPushKit() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual void AddListeners(Listeners listeners) = 0;
    virtual void RemoveListeners() = 0;
    // Without an authentication token.
    virtual void Login(const std::string& externalId) = 0;
    virtual User CurrentUser() const = 0;

    virtual bool HasPermission() const = 0;
    virtual bool CanRequestPermission() const = 0;
    // Asks the player; the task gives whether the permission was granted.
    virtual engine::Task<bool> RequestPermission(bool fallbackToSettings) = 0;
    // Empty until the service has one.
    virtual std::string PushSubscriptionToken() const = 0;
};
