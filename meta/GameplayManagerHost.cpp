// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/GameplayManagerHost.h"

#include <utility>

#include "engine/tasks/Task.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/services/ILocalNotifications.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/BagRecords.h"
#include "online/models/ProfileRecords.h"

// False also when there is no session or no tutorial profile yet, so false alone does not prove
// that the match was played.
bool GameplayManagerHost::ShouldPlayIntroMatch() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto ftue = online ? online->FtueProfile() : nullptr;
    return ftue && !ftue->introMatchPlayed;
}

// Works in two steps: one update creates the managers once session, user profile and game config
// are all there, and a later one sets isInitialized_. Until then each update just looks again.
void GameplayManagerHost::Update() {
    if (!bagsManager_) {
        const IOnlineSession* online = IOnlineSession::Instance();
        if (online && online->UserProfile() && online->GameConfig()) {
            bagsManager_ = std::make_unique<::BagsManager>();
            // Both managers are made together, so testing bagsManager_ above stands for both.
            tournamentManager_ = std::make_unique<::TournamentManager>();
        }
        return;
    }
    isInitialized_ = true;
}

// The event keeps a pointer to this object, so the registration has to be undone before the object
// goes; OnSingletonDestroy and ResetInstance both do that.
void GameplayManagerHost::OnAwake() {
    ILocalNotifications::OnLocalNotificationsWillSchedule
        .Register<&GameplayManagerHost::OnLocalNotificationsWillScheduleCB>(this);
}

void GameplayManagerHost::OnSingletonDestroy() {
    ILocalNotifications::OnLocalNotificationsWillSchedule
        .Unregister<&GameplayManagerHost::OnLocalNotificationsWillScheduleCB>(this);
}

// Schedules one notification for each bag still unlocking, timed for the moment it opens.
void GameplayManagerHost::OnLocalNotificationsWillScheduleCB() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    // A non-null game implies a non-null online, which is why online is used unchecked below.
    if (!IPrivacyGate::IsOpen() || !bagsManager_ || !game) return;
    const auto bundles = online->BundlesConfig();
    // Read once before the loop, so all bags are timed from the same moment.
    const std::int64_t now = TimerUtility::CurrentTs();
    for (const auto& [slot, bag] : game->bagsProfile.bags) {
        if (!bag.isUnlocking || bag.secondsToUnlock <= 0) continue;
        // Stays empty when the config, the bundle or its details are absent; the notification is
        // scheduled even so.
        std::string name;
        if (bundles) {
            auto bundle = bundles->bundleModelsDict.find(bag.bundleId);
            if (bundle != bundles->bundleModelsDict.end() && bundle->second.details)
                name = bundle->second.details->displayName;
        }
        // Without a localization manager the title falls back to its bracketed text id.
        const LocalizationManager* texts = LocalizationManager::instance();
        const std::string title = texts ? texts->GetStringF("STRING_PN_BAG_TIMER_COMPLETED_TITLE", name)
                                        : "[STRING_PN_BAG_TIMER_COMPLETED_TITLE]";
        // The remaining seconds become an absolute time: now 1000 with 600 seconds left schedules
        // for 1600.
        ILocalNotifications::ScheduleLocalNotificationWithUtcTimestamp(
            title, LocalizationManager::Text("STRING_PN_BAG_TIMER_COMPLETED_MESSAGE"),
            now + bag.secondsToUnlock, NotificationGroup::FreeBags);
    }
}

void GameplayManagerHost::ResetInstance() {
    ILocalNotifications::OnLocalNotificationsWillSchedule
        .Unregister<&GameplayManagerHost::OnLocalNotificationsWillScheduleCB>(this);
    // With the flag cleared and the managers dropped, Update begins again at its first step.
    isInitialized_ = false;
    tournamentManager_.reset();
    bagsManager_.reset();
}

engine::RoutineHandle GameplayManagerHost::StartGameModeAndLoadEnviromentScene(
    std::shared_ptr<GameModeData> gameModeData, std::function<void()> callback, float smoothInDelaySeconds) {
    (void)gameModeData;
    (void)smoothInDelaySeconds;
    return StartRoutine(FindMatch(std::move(callback)));
}

// The callback is taken by value so that the coroutine owns it across the wait; a reference could
// outlive the caller's object.
engine::Routine GameplayManagerHost::FindMatch(std::function<void()> callback) {
    GlobalCallbacks::OnFindMatchStarted.NotifyAction();
    findMatchState_ = FindMatchState::Started;
    bool found = false;
    const IOnlineSession* online = IOnlineSession::Instance();
    // The shared pointer keeps the SDK alive until the request has ended. Without a session or SDK
    // nothing is awaited and the search counts as failed.
    if (std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr) {
        engine::Task<AsyncResponse<AzureSdk::FindMatchResponse>> finding = sdk->FindMatchAsync(nullptr);
        co_await finding;
        // The result is read only after the success check, and a response without a payload counts
        // as not found.
        found = finding.IsCompletedSuccessfully() && finding.Result().payload != nullptr;
    }
    findMatchState_ = found ? FindMatchState::Completed : FindMatchState::Failed;
    // Runs for a found match and for a failed search alike, after the state is set, so the
    // callback can already read the outcome.
    if (callback) callback();
}
