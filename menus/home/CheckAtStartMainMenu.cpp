/*
 * Turns three menu callbacks, registered while the component is enabled, into tutorial and result
 * checks. Entering the main menu starts WaitAndCheck, a coroutine that waits for one manager at a
 * time and stops at the first check that fires, so one pass leads the player to one place at most.
 * The checks are static and read the singletons afresh, which lets the callbacks call them outside
 * a pass too. The shared flag sceneFirstPass keeps the home bag panel from offering the gear
 * tutorial before the first pass has ended.
 */
#include "menus/home/CheckAtStartMainMenu.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/BaseUIContainer.h"
#include "meta/competition/DivisionManager.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MissionManager.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/session/AzureOnlineManager.h"

namespace {

using FtueStep = Online::Server::Models::FtueStep;
using Missions::MissionGroup;

// Without a tutorial manager each step reads as not done. The checks that look for an unfinished
// step also require another step to be done, so they do not fire in that case.
bool Done(FtueStep step) {
    const FTUEManager* ftue = FTUEManager::instance();
    return ftue != nullptr && ftue->IsStepCompleted(step);
}

void Request(FtueStep step) {
    if (FTUEManager* ftue = FTUEManager::instance()) ftue->RequestShowStep(step);
}

// Only the bars (and the home bag panel) are open.
bool OnlyBarsOpen() {
    const BaseUIContainer* container = BaseUIContainer::instance();
    return container != nullptr && !container->IsAnyOpenExceptTopBottom();
}

// Fires with the step, requested only while nothing but the bars is open.
bool FireWhenBarsOnly(FtueStep step) {
    // The result is true either way: an open panel drops the request but still ends the pass.
    // Nothing is recorded here, so a later menu entry can try the step again.
    if (OnlyBarsOpen()) Request(step);
    return true;
}

// Both the character-attributes and the change-name steps are behind the player.
bool NameStepsDone() {
    return Done(FtueStep::StepChangeName) && Done(FtueStep::StepCharAttributes);
}

// The player's best career points against a rating of the configuration; false without either.
bool CareerAtLeast(std::int32_t Online::Server::Models::GeneralConfig::*rating) {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    // Reaching the rating is enough: 500 points against a rating of 500 pass, 499 do not. The
    // caller selects the configuration field through the member pointer.
    return game && config && game->arenaProfile.maxCareerPoints >= config->generalConfig.*rating;
}

MissionManager* TheMissions() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->MissionManager() : nullptr;
}

// True when at least one active mission's group satisfies the predicate. Missions without a model
// are skipped, and an empty list gives false.
bool HasMissionOf(const std::function<bool(MissionGroup)>& matches) {
    const MissionManager* missions = TheMissions();
    if (!missions) return false;
    return std::any_of(missions->ActiveMissions().begin(), missions->ActiveMissions().end(),
                       [&](const auto& mission) { return mission.model && matches(mission.model->group); });
}

}  // namespace

void CheckAtStartMainMenu::OnEnable() {
    GlobalCallbacks::OnEnterMainMenu.Register<&CheckAtStartMainMenu::OnEnterMainMenu>(this);
    GlobalCallbacks::OnCloseMainMenuPanel.Register<&CheckAtStartMainMenu::OnCloseMainMenuPanel>(this);
    GlobalCallbacks::OnEnterMainMenuNavUI.Register<&CheckAtStartMainMenu::OnMainMenuPressed>(this);
}

void CheckAtStartMainMenu::OnDisable() {
    Unsubscribe();
}

void CheckAtStartMainMenu::OnDestroy() {
    Unsubscribe();
}

// The list must mirror OnEnable. Both OnDisable and OnDestroy come here, so destroying an enabled
// component can run it twice, and Unregister has to accept a handler that is already gone.
void CheckAtStartMainMenu::Unsubscribe() {
    GlobalCallbacks::OnEnterMainMenu.Unregister<&CheckAtStartMainMenu::OnEnterMainMenu>(this);
    GlobalCallbacks::OnCloseMainMenuPanel.Unregister<&CheckAtStartMainMenu::OnCloseMainMenuPanel>(this);
    GlobalCallbacks::OnEnterMainMenuNavUI.Unregister<&CheckAtStartMainMenu::OnMainMenuPressed>(this);
}

void CheckAtStartMainMenu::OnEnterMainMenu() {
    StartRoutine(WaitAndCheck());
}

void CheckAtStartMainMenu::OnCloseMainMenuPanel() {
    CheckPlayButton();
}

void CheckAtStartMainMenu::OnMainMenuPressed() {
    // Held back during the first pass because that pass puts the gear tutorial behind its other
    // checks and offers it itself when none of them fires.
    if (!sceneFirstPass) TriggerSecondaryFtues();
}

// The predicate is a plain function pointer, so only lambdas without captures fit; they look their
// managers up on each call and therefore notice one that appears during the wait.
engine::Routine CheckAtStartMainMenu::WaitBounded(bool (*ready)(), std::string_view what, bool& reached) {
    // An absolute deadline on the unscaled clock, so a slowed or stopped time scale does not
    // lengthen the wait. With a bound of 20, a wait entered at 100 ends at 120 at the latest.
    const double deadline = engine::Time::unscaledTimeAsDouble() + maxWaitSeconds;
    const engine::WaitUntil wait{
        [ready, deadline] { return ready() || engine::Time::unscaledTimeAsDouble() >= deadline; }};
    co_await wait;
    // Asked again because the wait also ends on the deadline; a manager that becomes ready at that
    // very moment still counts as reached.
    reached = ready();
    if (!reached) engine::Log::Warning(std::string(LogTag) + "gave up waiting for " + std::string(what));
}

engine::Routine CheckAtStartMainMenu::WaitAndCheck() {
    ++passesStarted;
    // Ends the first pass on every way out, a stopped routine included.
    struct PassEnd {
        // Held as a Ref because the routine's frame may be torn down after the component is
        // destroyed; the destructor then finds null and touches nothing.
        engine::Ref<CheckAtStartMainMenu> self;
        ~PassEnd() {
            if (CheckAtStartMainMenu* checks = self.Get()) {
                checks->sceneFirstPass = false;
                ++checks->passesEnded;
            }
        }
    } const passEnd{engine::Ref<CheckAtStartMainMenu>(this)};

    // Lives in this routine's frame, which stays alive while a nested wait is suspended, so the
    // reference passed to WaitBounded remains valid. Each wait overwrites it.
    bool reached = false;
    co_await WaitBounded([] { return AzureOnlineManager::exists(); }, "the session", reached);
    co_await WaitBounded([] { return GameplayManagerHost::exists(); }, "the manager hub", reached);
    // The outcome of the two waits above is not consulted: these checks read the tutorial manager
    // and the panel container, and neither fires without the former.
    if (CheckUnlockCharacter() || CheckFtueChangeName()) co_return;

    co_await WaitBounded(
        [] {
            const MissionManager* missions = TheMissions();
            return missions != nullptr && missions->IsLoaded;
        },
        "the missions", reached);
    // The reached test comes first, so a check never runs on a mission list that has not loaded.
    // Leaving by co_return still runs PassEnd.
    if (reached && CheckFtueShowMissions()) co_return;

    co_await WaitBounded(
        [] {
            const BattlePassAssetManager* assets = BattlePassAssetManager::instance();
            return assets != nullptr && assets->assetsLoaded;
        },
        "the battle-pass assets", reached);
    if (reached && CheckFtueShowBattlePass()) co_return;

    co_await WaitBounded(
        [] {
            const GameplayManagerHost* host = GameplayManagerHost::instance();
            const TournamentManager* tournaments = host ? host->TournamentManager() : nullptr;
            return tournaments != nullptr && tournaments->IsLoaded();
        },
        "the tournaments", reached);
    if (reached && CheckFtueShowTournament()) co_return;

    co_await WaitBounded(
        [] {
            const DailyChallengesManager* challenges = DailyChallengesManager::instance();
            return challenges != nullptr && challenges->IsLoaded;
        },
        "the daily challenges", reached);
    if (reached && CheckFtueShowDailyChallenge()) co_return;

    co_await WaitBounded(
        [] {
            const GameplayManagerHost* host = GameplayManagerHost::instance();
            const DivisionManager* divisions = host ? host->DivisionManager() : nullptr;
            return divisions != nullptr && divisions->IsLoaded();
        },
        "the divisions", reached);
    // The gear tutorial is offered both when the divisions did not load in time and when they
    // loaded but there is no result to present.
    if (!(reached && CheckDivisionCompleted())) TriggerSecondaryFtues();
}

bool CheckAtStartMainMenu::CheckUnlockCharacter() {
    // Fires between two steps: the bag unlock is done and the character menu is not.
    if (Done(FtueStep::StepCharMenu) || !Done(FtueStep::StepBagUnlock)) return false;
    Request(FtueStep::StepCharMenu);
    return true;
}

bool CheckAtStartMainMenu::CheckFtueChangeName() {
    if (!Done(FtueStep::StepCharAttributes) || Done(FtueStep::StepChangeName)) return false;
    // Opens the options menu directly instead of requesting a tutorial step as the other tutorial
    // checks do.
    if (BaseUIContainer* container = BaseUIContainer::instance()) container->ShowPanel(UIPanel::OptionsMenu);
    return true;
}

bool CheckAtStartMainMenu::CheckFtueShowMissions() {
    const MissionManager* missions = TheMissions();
    if (!missions || !NameStepsDone() || Done(FtueStep::StepMissionShow) || missions->CareerRatingTooLow)
        return false;
    // One mission of each kind is required; a list with daily missions alone does not fire.
    if (!HasMissionOf([](MissionGroup g) { return g == MissionGroup::Group_Daily; }) ||
        !HasMissionOf([](MissionGroup g) { return g == MissionGroup::Group_Weekly; }))
        return false;
    return FireWhenBarsOnly(FtueStep::StepMissionShow);
}

bool CheckAtStartMainMenu::CheckFtueShowBattlePass() {
    if (!NameStepsDone() || Done(FtueStep::StepBattlePassShow) ||
        !CareerAtLeast(&Online::Server::Models::GeneralConfig::eventRequiredCareerRating))
        return false;
    // Looks for a mission outside the daily and weekly groups: a list holding only those two kinds
    // fails, and one mission of another group is enough to pass.
    if (!HasMissionOf(
            [](MissionGroup g) { return g != MissionGroup::Group_Daily && g != MissionGroup::Group_Weekly; }))
        return false;
    return FireWhenBarsOnly(FtueStep::StepBattlePassShow);
}

bool CheckAtStartMainMenu::CheckFtueShowTournament() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const TournamentManager* tournaments = host ? host->TournamentManager() : nullptr;
    const auto* tournament = tournaments ? tournaments->CurrentTournament() : nullptr;
    if (!tournament || !NameStepsDone() || Done(FtueStep::StepTournamentShow) ||
        !CareerAtLeast(&Online::Server::Models::GeneralConfig::tournamentRequiredCareerRating))
        return false;
    const std::int64_t now = TimerUtility::CurrentTs();
    // Keeps 180 timestamp units clear of both ends, with the limits themselves excluded. For a
    // start of 1000 and an end of 2000 the step can fire from 1181 to 1819.
    if (now <= tournament->startDate + 180 || now >= tournament->endDate - 180) return false;
    return FireWhenBarsOnly(FtueStep::StepTournamentShow);
}

bool CheckAtStartMainMenu::CheckFtueShowDailyChallenge() {
    if (!NameStepsDone() || Done(FtueStep::StepDailyChallengeShow) ||
        !CareerAtLeast(&Online::Server::Models::GeneralConfig::dailyChallengeRequiredCareerRating))
        return false;
    return FireWhenBarsOnly(FtueStep::StepDailyChallengeShow);
}

bool CheckAtStartMainMenu::CheckDivisionCompleted() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const DivisionManager* divisions = host ? host->DivisionManager() : nullptr;
    // The presented flag is only read here. Until it becomes true, each pass that gets this far
    // with a cached result opens the standings again.
    if (!game || !divisions || game->leaderboardProfile.divisionResultPresented) return false;
    // Ids and positions count from 1, so zero or less means there is no previous period; the
    // cached leaderboard must also have entries to show.
    if (divisions->previousDivisionId() <= 0 || divisions->cachedPreviousPosition() <= 0 ||
        divisions->GetCachedPreviousLeaderboard().empty())
        return false;
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ShowPanel(UIPanel::DivisionStandings);
    return true;
}

bool CheckAtStartMainMenu::TriggerSecondaryFtues() {
    FTUEManager* ftue = FTUEManager::instance();
    if (!ftue || !ftue->CheckShowGearFtue()) return false;
    const auto gear = ftue->GetGearStatus().second;
    // The id may be missing or present but empty; both mean no pending item, and the step is not
    // requested without one.
    if (!gear || gear->empty()) return false;
    ftue->RequestShowStep(FtueStep::StepGearMainMenu);
    return true;
}

bool CheckAtStartMainMenu::CheckPlayButton() {
    // Requested on each panel close once the character-menu step is done, until the play-button
    // step itself is completed.
    if (!Done(FtueStep::StepShowPlayButton) && Done(FtueStep::StepCharMenu))
        Request(FtueStep::StepShowPlayButton);
    return false;
}
