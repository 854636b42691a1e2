/*
 * Ties the manager hub to the life of a scene object. Init waits for the session and the profile
 * to build the hub, then for the game configuration to build its managers; OnSingletonDestroy
 * undoes this in a fixed order. Match-making runs as one routine at a time:
 * StartGameModeAndLoadEnviromentScene starts it or queues a callback on it, FindMatchWithCallback
 * loads the arena while the opponent is sought, and RunFindCallbacks reports the end through
 * findCallbacks_. A separate callback adds the meta game's notifications when they are about to be
 * scheduled.
 */
#include "meta/hub/GameplayManagerHost.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/services/ILocalNotifications.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "match/MatchMetaLinks.h"
#include "meta/competition/DivisionManager.h"
#include "meta/competition/GlobalRankManager.h"
#include "meta/competition/TournamentManager.h"
#include "meta/economy/BagsManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/HubMatchLinks.h"
#include "meta/hub/HubMinigameLinks.h"
#include "meta/hub/LeaderboardManager.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"

namespace {

using Group = ::NotificationGroup;

// Without a LocalizationManager the id itself is returned in brackets, so STRING_X becomes
// [STRING_X].
std::string Text(const std::string& id) {
    if (const LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

// The display name of a bag's bundle; empty when the bundle or its details are missing.
std::string BagDisplayName(const std::string& bundleId) {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto bundles = online ? online->BundlesConfig() : nullptr;
    if (!bundles) return {};
    auto bundle = bundles->bundleModelsDict.find(bundleId);
    if (bundle == bundles->bundleModelsDict.end() || !bundle->second.details) return {};
    return bundle->second.details->displayName;
}

// The next 18:09 local time, today when it is still ahead, as Unix seconds.
std::int64_t NextTournamentReminder() {
    const engine::DateTime local = TimerUtility::CurrentTime().ToLocalTime();
    engine::DateTime reminder(local.Year(), local.Month(), local.Day(), 18, 9, 0,
                              engine::DateTimeKind::Local);
    // At 17:00 the reminder stays at 18:09 today; at 20:00 that is already past, and 24 hours more
    // give 18:09 tomorrow. At exactly 18:09:00 it stays today, as only an earlier time is moved.
    if (reminder < local) reminder = reminder.AddHours(24);
    return TimerUtility::ConvertToTimestamp(reminder.ToUniversalTime());
}

}  // namespace

void GameplayManagerHost::OnAwake() {
    ILocalNotifications::OnLocalNotificationsWillSchedule
        .Register<&GameplayManagerHost::OnLocalNotificationsWillScheduleCB>(this);
    // The links go in before Init starts waiting, so the match can ask its questions while there
    // is no hub yet.
    matchLinks_ = std::make_shared<HubMatchLinks>();
    MatchMetaLinks::Install(matchLinks_);
    minigameLinks_ = std::make_shared<HubMinigameLinks>();
    MinigameMetaLinks::Install(minigameLinks_);
    StartRoutine(Init());
}

engine::Routine GameplayManagerHost::Init() {
    const engine::WaitUntil sessionExists{[] { return IOnlineSession::Instance() != nullptr; }};
    co_await sessionExists;
    const engine::WaitUntil profileKnown{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->UserProfile() != nullptr && online->SDK() != nullptr;
    }};
    co_await profileKnown;
    IOnlineSession* online = IOnlineSession::Instance();
    // From here IsReady is true, but the manager accessors still return null until the
    // configuration arrives.
    gameplayManager = std::make_shared<::GameplayManager>(online->SDK(), online->DefaultErrorHandler());

    const engine::WaitUntil configured{[] {
        const IOnlineSession* session = IOnlineSession::Instance();
        return session != nullptr && session->GameConfig() != nullptr;
    }};
    co_await configured;
    gameplayManager->InitializeManagers();
    gameplayManager->LeaderboardManager()->StartLazyUpdate();
    gameplayManager->BagsManager()->StartLazyUpdate();
    gameplayManager->ShopManager()->StartLazyUpdate();
    // The predicate owns the hub, so it can still be polled after OnSingletonDestroy has reset the
    // member.
    const std::shared_ptr<::GameplayManager> hub = gameplayManager;
    const engine::WaitUntil initialized{[hub] { return hub->IsInitialized(); }};
    co_await initialized;
}

// Stops the recurring work but keeps the hub; OnSingletonDestroy releases it. Each manager is
// tested for null because the hub exists for a while without managers. A stopped update loop
// cannot be started again on the same manager.
void GameplayManagerHost::ResetInstance() {
    if (!gameplayManager) return;
    if (auto* leaderboard = gameplayManager->LeaderboardManager()) leaderboard->StopLazyUpdate();
    if (auto* bags = gameplayManager->BagsManager()) bags->StopLazyUpdate();
    if (auto* division = gameplayManager->DivisionManager()) {
        division->StopLazyUpdate();
        division->StopPeriodicRefresh();
    }
    if (auto* globalRank = gameplayManager->GlobalRankManager()) {
        globalRank->StopLazyUpdate();
        globalRank->StopPeriodicRefresh();
    }
    if (auto* tournaments = gameplayManager->TournamentManager()) tournaments->Cleanup();
    if (auto* shop = gameplayManager->ShopManager()) shop->StopLazyUpdate();
}

void GameplayManagerHost::OnSingletonDestroy() {
    ILocalNotifications::OnLocalNotificationsWillSchedule
        .Unregister<&GameplayManagerHost::OnLocalNotificationsWillScheduleCB>(this);
    // Only this host's own links are taken out: if another object has been installed since, it
    // stays.
    if (matchLinks_ && &MatchMetaLinks::Current() == matchLinks_.get()) MatchMetaLinks::Install(nullptr);
    matchLinks_.reset();
    if (minigameLinks_ && &MinigameMetaLinks::Current() == minigameLinks_.get())
        MinigameMetaLinks::Install(nullptr);
    minigameLinks_.reset();
    // Caught here so that Dispose below still runs when the reset fails.
    try {
        ResetInstance();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The hub's reset failed: ") + e.what());
    }
    // Dispose has to be called explicitly: a start-up run in progress holds its own reference, so
    // dropping the member alone would not run the destructor, and the run would go on to its next
    // step.
    if (gameplayManager) gameplayManager->Dispose();
    gameplayManager.reset();
}

bool GameplayManagerHost::ShouldPlayIntroMatch() const {
    const FTUEManager* ftue = FTUEManager::instance();
    return ftue != nullptr && ftue->ShouldPlayIntroMatch();
}

engine::RoutineHandle GameplayManagerHost::StartGameModeAndLoadEnviromentScene(
    std::shared_ptr<GameModeData> gameModeData, std::function<void()> callback, float smoothInDelaySeconds) {
    // Both tests are needed. While the callbacks run, the routine is still running but the flag is
    // already false, so a callback can start a new find; a routine that ended without clearing the
    // flag is caught by the handle. A joining start adds only its callback; its model and delay
    // are not used.
    if (findRunning_ && findRoutine_.IsRunning()) {
        // Another find would open a second server match and charge the league fee again.
        engine::Log::Warning("Match-making is already running; the new start waits for it");
        if (callback) findCallbacks_.push_back(std::move(callback));
        return findRoutine_;
    }
    // Drops callbacks left by a find that ended before it could run them.
    findCallbacks_.clear();
    if (callback) findCallbacks_.push_back(std::move(callback));
    findRunning_ = true;
    findRoutine_ = StartRoutine(FindMatchWithCallback(std::move(gameModeData), smoothInDelaySeconds));
    return findRoutine_;
}

engine::Routine GameplayManagerHost::FindMatchWithCallback(std::shared_ptr<GameModeData> gameModeData,
                                                           float smoothInDelaySeconds) {
    GlobalCallbacks::OnFindMatchStarted.NotifyAction();
    findMatchEndpointResultStatus_ = FindMatchStatus::Started;
    engine::RoutineHandle arenaLoading;
    // Started before the search so that both run side by side; the arena is awaited only after the
    // find has ended.
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
        arenaLoading = transitions->LoadArenaInBackground(gameModeData, smoothInDelaySeconds);
    else
        engine::Log::Error("No scene-transition manager to load the match's arena");

    // A start in the frame the profile arrived in finds the hub a frame later.
    const engine::WaitWhile hubComing{[this] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return !gameplayManager && online != nullptr && online->UserProfile() != nullptr;
    }};
    // With no hub and no profile this does not wait; StartFindTask then logs the absent hub and
    // the status becomes Failed.
    co_await hubComing;

    bool hasTask = false;
    engine::Task<std::shared_ptr<GameModeData>> finding = StartFindTask(gameModeData, hasTask);
    if (!hasTask) {
        // A mode without match-making: the status stays Started and nobody is called back.
        findRunning_ = false;
        findCallbacks_.clear();
        co_return;
    }
    co_await finding;
    co_await arenaLoading;
    // A null result counts as a failure too, but only a faulted task is logged here.
    const bool found = finding.IsCompletedSuccessfully() && finding.Result() != nullptr;
    if (!found && finding.IsFaulted()) engine::Log::Error("Match-making failed: " + finding.ErrorMessage());
    findMatchEndpointResultStatus_ = found ? FindMatchStatus::Completed : FindMatchStatus::Failed;
    // The callbacks run after a failure as well, so they have to read the status, which is set
    // before them.
    RunFindCallbacks();
}

void GameplayManagerHost::RunFindCallbacks() {
    // A callback may start the next match-making: this one is over for it.
    findRunning_ = false;
    std::vector<std::function<void()>> callbacks;
    // Swapped out first: a callback that starts a find clears and refills findCallbacks_, which
    // would break a loop over the member itself.
    callbacks.swap(findCallbacks_);
    for (const std::function<void()>& callback : callbacks) callback();
}

void GameplayManagerHost::ShowCouldNotSendScore() {
    if (PopupFactory* factory = PopupFactory::instance())
        factory->ShowSimpleErrorPopup("Could not send score. Match is no longer available", nullptr);
}

void GameplayManagerHost::OnLocalNotificationsWillScheduleCB() {
    if (!IPrivacyGate::IsOpen()) return;
    // One reading of the clock serves the free bag and the bag timers: with now at 1000 and 90
    // seconds left, the notification is set for 1090.
    const std::int64_t now = TimerUtility::CurrentTs();

    if (const ::BagsManager* bags = BagsManager()) {
        if (const Online::Timer* freeBag = bags->FreeBagTimer(); freeBag && freeBag->SecondsRemaining() > 0)
            ILocalNotifications::ScheduleLocalNotificationWithUtcTimestamp(
                Text("STRING_PN_FREE_BAG_AVAILABLE_TITLE"), Text("STRING_PN_FREE_BAG_AVAILABLE_MESSAGE"),
                now + freeBag->SecondsRemaining(), Group::FreeBags);
        for (const auto& [id, bag] : bags->BagDataCache()) {
            if (!bag || !bag->IsUnlocking() || bag->timer->SecondsRemaining() <= 0) continue;
            const std::string displayName = BagDisplayName(bag->bagModel->bundleId);
            const LocalizationManager* texts = LocalizationManager::instance();
            const std::string title =
                texts ? texts->GetStringF("STRING_PN_BAG_TIMER_COMPLETED_TITLE", displayName)
                      : "[STRING_PN_BAG_TIMER_COMPLETED_TITLE]";
            ILocalNotifications::ScheduleLocalNotificationWithUtcTimestamp(
                title, Text("STRING_PN_BAG_TIMER_COMPLETED_MESSAGE"), now + bag->timer->SecondsRemaining(),
                Group::FreeBags);
        }
    }
    const ::TournamentManager* tournaments = TournamentManager();
    if (tournaments && tournaments->IsLoaded())
        ILocalNotifications::ScheduleLocalNotificationWithUtcTimestamp(
            Text("STRING_PN_TOURNAMENT_STARTED_TITLE"), Text("STRING_PN_TOURNAMENT_STARTED_MESSAGE"),
            NextTournamentReminder(), Group::Tournaments);
}
