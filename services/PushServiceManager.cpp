/*
 * Brings the push service up and gathers two values from it: the service's user id and the device
 * token. OnAwake starts one routine that runs the steps in order: privacy gate, kit start,
 * listeners, account login, permission, token. The finished start and the login state are static
 * and outlive an instance, so a later instance re-attaches listeners and reads the id instead of
 * starting and logging in again. Waits on the service's answers have a time limit; those for the
 * gate, the profile and the permission object have none.
 */
#include "services/PushServiceManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/services/IPrivacyGate.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "services/PushNotificationsPermission.h"
#include "services/kits/KitContent.h"
#include "services/kits/Kits.h"

PushServiceManager::PushServiceManager()
    : loginWaitSeconds(KitContent::Shipped().pushLoginWaitSeconds),
      tokenWaitSeconds(KitContent::Shipped().pushTokenWaitSeconds) {}

// The two flags belong to the process, not to an instance, so a new manager alone would not bring
// back the first-start path.
void PushServiceManager::ResetProcessStateForTesting() {
    sdkInitilized_ = false;
    isLoggedIn_ = false;
}

void PushServiceManager::OnAwake() {
    if (appId.empty()) appId = Kits::Settings().pushAppId;
    StartRoutine(InitPushService());
}

void PushServiceManager::ResetInstance() {
    RemoveSDKListeners();
    pushNotificationToken_.reset();
    pushServiceUserId_.reset();
}

void PushServiceManager::OnSingletonDestroy() {
    RemoveSDKListeners();
}

void PushServiceManager::AddSDKListeners() {
    IPushKit::Listeners listeners;
    // The order of the two tests matters, because an empty external id overrides a service id.
    // Service id "s1" with external id "p1" ends as true, "s1" alone ends as false, and "p1" alone
    // leaves the flag as it was.
    listeners.onUserChanged = [](const IPushKit::User& user) {
        if (!user.serviceId.empty()) isLoggedIn_ = true;
        if (user.externalId.empty()) isLoggedIn_ = false;
    };
    listeners.onPermissionChanged = [](bool) {};
    Kits::Push().AddListeners(std::move(listeners));
    listenersAdded_ = true;
}

void PushServiceManager::RemoveSDKListeners() {
    // The flag lets both the reset and the destroy hook call this: the second call finds it false
    // and leaves the kit alone.
    if (!listenersAdded_) return;
    listenersAdded_ = false;
    Kits::Push().RemoveListeners();
}

// The condition is tested before the clock, so one that already holds costs no frame. With a limit
// of 0.5 and frames of 0.2 seconds it gives up after the third frame, at 0.6. The caller is not
// told why the wait ended and has to test the condition again.
engine::Routine PushServiceManager::WaitAtMost(std::function<bool()> condition, float seconds) {
    float waited = 0.0f;
    while (!condition() && waited < seconds) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
}

engine::Routine PushServiceManager::Login() {
    co_await engine::WaitUntil{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->UserProfile() != nullptr;
    }};
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto profile = online ? online->UserProfile() : nullptr;
    Kits::Push().Login(profile ? profile->azure_id : std::string());
}

engine::Routine PushServiceManager::InitPushService() {
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
    IPushKit& kit = Kits::Push();
    auto serviceId = [] { return Kits::Push().CurrentUser().serviceId; };
    if (!sdkInitilized_) {
        if (appId.empty()) {
            engine::Log::Info("Push: no application id, so no push service");
        } else {
            kit.Initialize(appId);
            AddSDKListeners();
            // Cleared before the login is sent, so that the wait below cannot end on a value left
            // from before.
            isLoggedIn_ = false;
            engine::Routine login = Login();
            co_await std::move(login);
            // The kit may hold a complete user already; reading it here avoids waiting for a
            // change report that might not come.
            const IPushKit::User user = kit.CurrentUser();
            if (!user.serviceId.empty() && !user.externalId.empty()) {
                pushServiceUserId_ = user.serviceId;
                isLoggedIn_ = true;
            } else {
                engine::Routine loggedIn = WaitAtMost([] { return isLoggedIn_; }, loginWaitSeconds);
                co_await std::move(loggedIn);
                if (isLoggedIn_ && !serviceId().empty())
                    pushServiceUserId_ = serviceId();
                else
                    engine::Log::Warning(
                        "Push: the service reported no login in time; going on without its id");
            }
            // Set once the login has finished or been given up. Without an application id it stays
            // false, so a later instance that has one can still start the service.
            sdkInitilized_ = true;
        }
    } else {
        AddSDKListeners();
        // The login is not repeated here. If the earlier one never succeeded there is no id to
        // expect, so the wait is skipped and the user id stays unset.
        if (isLoggedIn_) {
            engine::Routine hasId =
                WaitAtMost([serviceId] { return !serviceId().empty(); }, loginWaitSeconds);
            co_await std::move(hasId);
            if (!serviceId().empty())
                pushServiceUserId_ = serviceId();
            else
                engine::Log::Warning("Push: the service gave no user id in time; going on without it");
        }
    }

    co_await engine::WaitUntil{[] { return PushNotificationsPermission::exists(); }};
    PushNotificationsPermission* permission = PushNotificationsPermission::instance();
    if (permission != nullptr &&
        permission->PermissionStatus() == PushNotificationsPermission::PermissionStatusWrapper::Allowed) {
        engine::Task<bool> request = RequestPushNotificationPermissions();
        co_await request;
        // Any outcome but a completed task holding true skips the token and still reaches the flag
        // at the end.
        if (request.IsCompletedSuccessfully() && request.Result()) {
            auto token = [] { return Kits::Push().PushSubscriptionToken(); };
            engine::Routine hasToken = WaitAtMost([token] { return !token().empty(); }, tokenWaitSeconds);
            co_await std::move(hasToken);
            if (!token().empty())
                pushNotificationToken_ = token();
            else
                engine::Log::Warning("Push: the service gave no push token in time; going on without it");
        }
    }
    isInitialized_ = true;
}

engine::Task<bool> PushServiceManager::RequestPushNotificationPermissions() {
    IPushKit& kit = Kits::Push();
    if (kit.HasPermission()) co_return true;
    // The player may take long to answer, so after the await the members are reached only through
    // this reference, which yields null once the manager is gone.
    const engine::Ref<PushServiceManager> self(this);
    if (!kit.CanRequestPermission()) {
        pushNotificationToken_.reset();
        co_return false;
    }
    const bool granted = co_await kit.RequestPermission(true);
    if (!granted)
        if (PushServiceManager* manager = self.Get()) manager->pushNotificationToken_.reset();
    co_return granted;
}
