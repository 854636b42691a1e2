#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "frame/spine/PersistentSingleton.h"

// The game's record of the player's answer to the question whether it may post notifications. It asks once
// on the first run (the answer switches both notification options), again with an explanation when the
// player switches an option on, follows the system setting at start-up and on every resume (a permission
// withdrawn in the system settings becomes NotificationsBlockedForApp) and opens the system's settings page
// for the game. Platforms below the version that asks the player always answer Allowed. Main thread.
class PushNotificationsPermission : public PersistentSingleton<PushNotificationsPermission> {
public:
    // The platform's own numbering, so its values convert one to one.
    enum class PermissionStatusWrapper {
        NotRequested = 0,
        Allowed = 1,
        Denied = 2,
        DeniedDontAskAgain = 3,
        RequestPending = 4,
        NotificationsBlockedForApp = 5,
    };

    static constexpr std::string_view cPermissionStateKey = "notification_permission";
    // The first platform version that asks the player.
    static constexpr int FirstAskingSdkVersion = 33;
    static constexpr const char* SettingsAction = "android.settings.APPLICATION_DETAILS_SETTINGS";
    static constexpr const char* SettingsCategory = "android.intent.category.DEFAULT";
    static constexpr int NewTaskFlag = 0x10000000;

    // Platforms below the asking version: Allowed. Otherwise the record ("notification_permission"):
    // NotRequested when absent, empty or not a member's name.
    PermissionStatusWrapper PermissionStatus();
    void SetPermissionStatus(PermissionStatusWrapper status);
    // The platform's current permission, converted; Allowed below the asking version.
    PermissionStatusWrapper GetCurrentAndroidPermissionStatus();
    bool IsLowerThenAndroidSdkVersion33();
    // Brings the record in step with the platform.
    void CheckPermissionStatus();
    // The running request routine; while one runs it is returned and this callback is never called.
    engine::RoutineHandle RequestPushNotificationPermission(std::function<void(bool)> callback,
                                                            bool withExplanaitionPopup);
    void OpenNativeAppSettingsPopup();

    bool isInitialized() const { return isInitialized_; }

    // A platform value; above 5 (or below 0) throws std::logic_error, as the value is not implemented.
    static PermissionStatusWrapper FromPlatform(int value);
    static const char* Name(PermissionStatusWrapper status);

protected:
    void OnAwake() override;
    // The record and the flags outlive a soft reboot.
    void ResetInstance() override {}
    void OnSingletonDestroy() override;

private:
    int AndroidSdkVersion();
    engine::Routine CheckAndUpdatePermission(std::function<void(bool)> callback, bool withExplanaitionPopup);
    // The system dialog; its final answer becomes the record.
    engine::Routine PlatformRequest();
    engine::Routine AskThenAnswer(std::function<void(bool)> callback);
    engine::Routine TryAndGetPermissionOnFirstRunAndInitialize();

    int _androidSdkVersion = -1;
    bool isInitialized_ = false;
    engine::RoutineHandle permissionRequestRunning_;
    engine::Device::ListenerToken pauseListener_;
};
