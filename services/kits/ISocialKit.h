#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The social platform's client kit, as the social glue uses it. Its callbacks come on the main thread.
class ISocialKit {
public:
    struct AccessToken {
        std::string tokenString;
        std::vector<std::string> permissions;  // granted with this token
    };
    // The kit's answer to a login; the kit may give none at all.
    struct LoginResult {
        std::optional<std::string> error;
        bool cancelled = false;
    };
    // A profile request's answer: the profile's keys, or an error.
    struct ProfileResult {
        std::optional<std::string> error;
        nlohmann::json profile;
    };

    virtual ~ISocialKit() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the kit with its other options at their defaults; onInitComplete runs when it has.
    virtual void Init(const std::string& appId, std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void SetAdvertiserIDCollectionEnabled(bool enabled) = 0;
    // An app event with no value and no parameters.
    virtual void LogAppEvent(const std::string& name) = 0;

    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(std::optional<LoginResult>)> onResult) = 0;
    virtual void LogOut() = 0;
    // The current player's profile with these comma-separated fields.
    virtual void RequestProfile(const std::string& fields, std::function<void(ProfileResult)> onResult) = 0;
};
