#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/tasks/Task.h"
#include "frame/spine/PersistentSingleton.h"

// The glue to the push-notification service. Once the privacy checks are done it starts the service (once
// per process; not at all without an application id), logs the player in under the account id and, when
// the player allows notifications, takes the device's push token. The event-stream destination waits for
// IsInitialized and passes the service's user id and the token on. The game sends and handles no pushes.
//
// The waits for the service's login and for the token are bounded (the shipped loginWaitSeconds and
// tokenWaitSeconds of real time): a service that never delivers one is logged and IsInitialized is set
// without it, so the destination is not held back for ever.
class PushServiceManager : public PersistentSingleton<PushServiceManager> {
public:
    // The push service's application id; the settings' unless the scene says otherwise.
    std::string appId;
    // Scene data; the shipped values unless the scene says otherwise.
    float loginWaitSeconds;
    float tokenWaitSeconds;

    PushServiceManager();

    // This instance's start-up has finished, with or without a token.
    bool IsInitialized() const { return isInitialized_; }
    const std::optional<std::string>& PushNotificationToken() const { return pushNotificationToken_; }
    const std::optional<std::string>& PushServiceUserId() const { return pushServiceUserId_; }

    // True when the service holds the permission to post notifications (asking the player when it can).
    engine::Task<bool> RequestPushNotificationPermissions();

    // The service was started and its login finished (or given up on) in this process.
    static bool SdkInitilized() { return sdkInitilized_; }
    // The service reports a logged-in user.
    static bool IsLoggedIn() { return isLoggedIn_; }
    static void ResetProcessStateForTesting();

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine InitPushService();
    engine::Routine Login();
    // Polls once per frame until the condition holds or `seconds` of real time have passed.
    static engine::Routine WaitAtMost(std::function<bool()> condition, float seconds);
    void AddSDKListeners();
    void RemoveSDKListeners();

    static inline bool sdkInitilized_ = false;
    static inline bool isLoggedIn_ = false;

    bool isInitialized_ = false;
    bool listenersAdded_ = false;
    std::optional<std::string> pushNotificationToken_;
    std::optional<std::string> pushServiceUserId_;
};
