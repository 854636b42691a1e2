/*
 * The answer is kept as a status name in the preferences and brought in step with the platform's
 * value. At start-up a routine waits for the preferences manager, asks on the first run, compares
 * record and platform, and only then lets resumes trigger the same comparison. Requests run one
 * routine at a time, which answers from the record or goes through PlatformRequest. That writes
 * the record first, and the callers read their answer from it afterwards.
 */
#include "services/PushNotificationsPermission.h"

#include <array>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "frame/helpers/StoreURLHelper.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/PopupFactory.h"
#include "services/kits/Kits.h"

namespace {

using Status = PushNotificationsPermission::PermissionStatusWrapper;

// Indexed by the enum's number, so the order must follow the enum. These names are also what is
// stored: after a rename, an existing record would read as NotRequested.
constexpr std::array<const char*, 6> kNames{"NotRequested",   "Allowed",
                                            "Denied",         "DeniedDontAskAgain",
                                            "RequestPending", "NotificationsBlockedForApp"};

}  // namespace

Status PushNotificationsPermission::FromPlatform(int value) {
    // 5 passes, 6 and -1 throw. The check keeps the result a valid index for Name.
    if (value < 0 || value > static_cast<int>(Status::NotificationsBlockedForApp))
        throw std::logic_error("Notification permission value " + std::to_string(value) +
                               " is not implemented");
    return static_cast<Status>(value);
}

const char* PushNotificationsPermission::Name(Status status) {
    return kNames[static_cast<std::size_t>(status)];
}

void PushNotificationsPermission::OnAwake() {
    const engine::Ref<PushNotificationsPermission> self(this);
    pauseListener_ = engine::Device::AddPauseListener([self](bool paused) {
        PushNotificationsPermission* manager = self.Get();
        // Until the start-up routine is done resumes are ignored; it makes the same check itself
        // at its end.
        if (!paused && manager != nullptr && manager->isInitialized_) manager->CheckPermissionStatus();
    });
    StartRoutine(TryAndGetPermissionOnFirstRunAndInitialize());
}

void PushNotificationsPermission::OnSingletonDestroy() {
    pauseListener_.Remove();
}

int PushNotificationsPermission::AndroidSdkVersion() {
    // -1 means not asked yet; after that the kit's answer is reused.
    if (_androidSdkVersion < 0) _androidSdkVersion = Kits::NotificationPermission().PlatformVersion();
    return _androidSdkVersion;
}

bool PushNotificationsPermission::IsLowerThenAndroidSdkVersion33() {
    return AndroidSdkVersion() < FirstAskingSdkVersion;
}

Status PushNotificationsPermission::PermissionStatus() {
    if (IsLowerThenAndroidSdkVersion33()) return Status::Allowed;
    const std::string name = engine::Preferences::GetString(cPermissionStateKey, "");
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Status>(i);
    return Status::NotRequested;
}

void PushNotificationsPermission::SetPermissionStatus(Status status) {
    engine::Preferences::SetString(cPermissionStateKey, Name(status));
}

Status PushNotificationsPermission::GetCurrentAndroidPermissionStatus() {
    if (IsLowerThenAndroidSdkVersion33()) return Status::Allowed;
    return FromPlatform(Kits::NotificationPermission().CurrentPermission());
}

void PushNotificationsPermission::CheckPermissionStatus() {
    const Status recorded = PermissionStatus();
    const Status platform = GetCurrentAndroidPermissionStatus();
    // Differences count both ways: a record of Denied with the platform at Allowed becomes
    // Allowed, so a permission granted in the system settings is picked up too.
    if (recorded == platform) return;
    // Allowed before and denied now: the player withdrew it in the system settings.
    SetPermissionStatus(recorded == Status::Allowed && platform == Status::Denied
                            ? Status::NotificationsBlockedForApp
                            : platform);
}

engine::RoutineHandle PushNotificationsPermission::RequestPushNotificationPermission(
    std::function<void(bool)> callback, bool withExplanaitionPopup) {
    // Keeps two requests from running side by side. The second caller can still wait on the handle
    // and then read the record.
    if (permissionRequestRunning_.IsRunning()) return permissionRequestRunning_;
    permissionRequestRunning_ =
        StartRoutine(CheckAndUpdatePermission(std::move(callback), withExplanaitionPopup));
    return permissionRequestRunning_;
}

engine::Routine PushNotificationsPermission::CheckAndUpdatePermission(std::function<void(bool)> callback,
                                                                      bool withExplanaitionPopup) {
    // Holding the callback by reference works because this lambda is used only inside the routine.
    // The popup's button handlers below copy it, as they run after the routine may have ended.
    auto answer = [&callback](bool allowed) {
        if (callback) callback(allowed);
    };
    if (IsLowerThenAndroidSdkVersion33()) {
        SetPermissionStatus(Status::Allowed);
        answer(true);
        co_return;
    }
    switch (PermissionStatus()) {
        case Status::NotRequested:
            if (!withExplanaitionPopup) {
                engine::Routine request = PlatformRequest();
                co_await std::move(request);
                // When the kit gave no request object the record is still NotRequested, so the
                // answer is false.
                answer(PermissionStatus() == Status::Allowed);
                break;
            }
            // With the explanation, this routine ends a frame after the popup is shown. Waiting on
            // its handle therefore does not wait for the player; the answer comes through the
            // callback, from whichever button is pressed.
            try {
                PopupFactory* factory = PopupFactory::instance();
                if (factory == nullptr) throw std::runtime_error("no popup factory");
                const engine::Ref<PushNotificationsPermission> self(this);
                GenericPopupBehavior* popup = factory->ShowGenericExpandedPopup(
                    LocalizationManager::Text("NOTIFICATIONS_ALLOW"),
                    LocalizationManager::Text("NOTIFICATIONS_CONSENT"),
                    [self, callback] {
                        if (PushNotificationsPermission* manager = self.Get())
                            manager->StartRoutine(manager->AskThenAnswer(callback));
                    },
                    [callback] {
                        if (callback) callback(false);
                    });
                if (popup == nullptr) throw std::runtime_error("the popup could not be made");
                popup->OverrideButtonTexts(LocalizationManager::Text("NOTIFICATIONS_CONSENT_YES"),
                                           LocalizationManager::Text("NOTIFICATIONS_CONSENT_NO"));
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("Notifications: the explanation could not be shown: ") +
                                     e.what());
                // A popup that cannot be shown counts as a refusal for the caller, but the record
                // stays NotRequested, so a later request can try again.
                answer(false);
            }
            break;
        case Status::Allowed:
            answer(true);
            break;
        case Status::Denied:
        case Status::DeniedDontAskAgain:
        case Status::NotificationsBlockedForApp:
            // The platform is not asked again from here; the settings page is the way back.
            answer(false);
            break;
        case Status::RequestPending:
            co_return;
    }
    // Keeps the routine running for a frame past the answer, so another request made in that frame
    // gets this handle back instead of starting a new round.
    co_await engine::NextFrame{};
}

// Started by the popup's yes button as a routine of its own, as the button handler itself cannot
// wait for the system dialog.
engine::Routine PushNotificationsPermission::AskThenAnswer(std::function<void(bool)> callback) {
    engine::Routine request = PlatformRequest();
    co_await std::move(request);
    if (callback) callback(PermissionStatus() == Status::Allowed);
}

engine::Routine PushNotificationsPermission::PlatformRequest() {
    const std::shared_ptr<INotificationPermissionKit::PermissionRequest> request =
        Kits::NotificationPermission().RequestPermission();
    // Without a request object the record is left as it was, and the callers answer from that.
    if (!request) co_return;
    while (request->Status() == static_cast<int>(Status::RequestPending)) co_await engine::NextFrame{};
    // Reached once the status is no longer RequestPending. A value outside 0 to 5 throws in
    // FromPlatform before the record is touched.
    SetPermissionStatus(FromPlatform(request->Status()));
}

engine::Routine PushNotificationsPermission::TryAndGetPermissionOnFirstRunAndInitialize() {
    // The first-run flag and both notification switches live in that manager, so nothing can be
    // read or written before it exists.
    co_await engine::WaitUntil{[] { return PlayerPreferencesManager::exists(); }};
    if (!PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::FirstRunPnPermissionKey)) {
        // Set before asking, so a game closed while the dialog is open does not ask as a first run
        // again at the next start.
        PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::FirstRunPnPermissionKey, true);
        const engine::RoutineHandle request = RequestPushNotificationPermission(
            [](bool allowed) {
                // LocalNotificationsManager::Queue reads these two switches, so a refusal here
                // also keeps free-bag and tournament reminders out of its queue.
                PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::BagNotificationsKey, allowed);
                PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::TournamentsNotificationsKey,
                                                     allowed);
            },
            false);
        // The comparison below has to wait for the dialog's result, or it would run against a
        // record that is about to change.
        co_await request;
    }
    // Runs at every start, not just the first, and so catches a change made in the system settings
    // while the game was closed.
    CheckPermissionStatus();
    isInitialized_ = true;
}

// Nothing is returned or recorded here; what the player changes on that page is picked up by the
// resume listener on the way back.
void PushNotificationsPermission::OpenNativeAppSettingsPopup() {
    INotificationPermissionKit::SettingsIntent intent;
    intent.action = SettingsAction;
    // The package address makes Android open the details page of this game rather than a general
    // list.
    intent.data = "package:" + StoreURLHelper::ApplicationIdentifier();
    intent.category = SettingsCategory;
    // Android requires this flag when a page is started from a context that is not itself an
    // activity.
    intent.flags = NewTaskFlag;
    Kits::NotificationPermission().StartActivity(intent);
}
