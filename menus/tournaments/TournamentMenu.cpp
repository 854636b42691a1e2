/*
 * Runs the tournament sub-menu from opening to match start. InitSubMenu waits for the manager and
 * then shows the body that fits, while state updates and ForceRefresh lead to the same
 * ShowEventRoutine. These display routines share the handle showing_, and starting one stops the
 * one before. Joining and playing run apart from it, each guarded by its own flag. The manager is
 * looked up again after waits, because the hub may have gone in the meantime.
 */
#include "menus/tournaments/TournamentMenu.h"

#include <memory>

#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/ui/MatchPanelOptions.h"
#include "menus/bars/NotificationDotsManager.h"
#include "menus/common/ManagerLoadWait.h"
#include "menus/common/MenuInputBlock.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/tournaments/TournamentFtueListener.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"

using Online::Server::Models::FtueStep;
using Online::Server::Models::GameModeType;
using State = TournamentManager::EventState;

namespace {

// The arena fades in this long after the start, as the loading screen expects.
constexpr float kSmoothInDelaySeconds = 1.3f;

// Handed to WaitForManagerLoaded as its condition; a missing manager counts as not loaded yet.
bool ManagerLoaded() {
    const TournamentManager* manager = TournamentMenu::Manager();
    return manager && manager->IsLoaded();
}

}  // namespace

TournamentManager* TournamentMenu::Manager() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->TournamentManager() : nullptr;
}

void TournamentMenu::OnEnable() {
    EventSubMenu::OnEnable();
    // One registration per enabled period, matched by the check in OnDisable.
    if (listening_) return;
    listening_ = true;
    GlobalCallbacks::TournamentStateUpdated.Register<&TournamentMenu::OnTournamentStateUpdated>(this);
}

void TournamentMenu::OnDisable() {
    if (listening_) {
        listening_ = false;
        GlobalCallbacks::TournamentStateUpdated.Unregister<&TournamentMenu::OnTournamentStateUpdated>(this);
    }
    EventSubMenu::OnDisable();
}

void TournamentMenu::OnTournamentStateUpdated() {
    // A closed menu ignores the update; InitSubMenu reads the state afresh when it opens.
    if (isOpen) ShowEventSync();
}

void TournamentMenu::InitSubMenu() {
    StopRoutine(showing_);
    showing_ = StartRoutine(WaitForManager());
    if (FTUEManager* tutorial = FTUEManager::instance())
        tutorial->RequestCompleteStep(FtueStep::StepTournamentShow);
    if (NotificationDotsManager* dots = NotificationDotsManager::instance())
        dots->RemoveDot(NotificationTrigger::TournamentAvailable, "");
    // Sent after the dot is removed, so that listeners such as TournamentNotification count
    // without it.
    GlobalCallbacks::OnNotificationsDotUpdated.NotifyAction();
}

engine::Routine TournamentMenu::WaitForManager() {
    HideAll();
    bool ok = false;
    co_await WaitForManagerLoaded(ManagerLoaded, managerWaitSeconds, ok);
    // ShowEvent stops and replaces the routine in showing_, so nothing may follow it here. When
    // the wait fails, both bodies stay hidden.
    if (ok) ShowEvent();
}

void TournamentMenu::HideAll() {
    if (engine::GameObject* body = activeEventContainer.Get()) body->SetActive(false);
    if (NoActiveTournamentContainer* body = noActiveEventContainer.Get())
        body->gameObject()->SetActive(false);
}

void TournamentMenu::ShowEvent() {
    StopRoutine(showing_);
    showing_ = StartRoutine(ShowEventRoutine(false));
}

void TournamentMenu::ShowEventSync() {
    StopRoutine(showing_);
    showing_ = StartRoutine(ShowEventRoutine(true));
}

engine::Routine TournamentMenu::ShowEventRoutine(bool sync) {
    engine::GameObject* active = activeEventContainer.Get();
    NoActiveTournamentContainer* none = noActiveEventContainer.Get();
    const TournamentManager* manager = Manager();
    // Checked before either body is touched, so the two are switched together or not at all.
    if (active == nullptr || none == nullptr || manager == nullptr) co_return;
    const Tournament* current = manager->CurrentTournament();
    // The menu keeps its own copy, so it holds no pointer into the manager across frames.
    tournament = current ? std::optional<Tournament>(*current) : std::nullopt;
    if (TournamentFtueListener* tutorial = GetComponent<TournamentFtueListener>()) tutorial->Init(manager);
    if (tournament) {
        none->gameObject()->SetActive(false);
        active->SetActive(true);
        // The body was only just activated and gets a frame before it is filled. The sync form
        // fills it at once, so an update to an open menu shows no unfilled frame.
        if (!sync) co_await engine::EndOfFrame{};
        InitActiveContainer();
    } else {
        active->SetActive(false);
        none->gameObject()->SetActive(true);
        none->ShowClientVersionTooLow(manager->ClientVersionTooLow());
    }
}

void TournamentMenu::InitActiveContainer() {
    // Fetched again rather than passed in, since a frame or a server call may lie between the
    // caller's check and this one.
    TournamentManager* manager = Manager();
    if (manager && tournament && initActiveEventContainer)
        initActiveEventContainer(*this, *manager, *tournament);
}

void TournamentMenu::Join() {
    // One register and one ticket per tap, however often it is tapped while the first runs.
    if (joinRunning_ || !tournament) return;
    StartRoutine(WaitAndJoin());
}

engine::Routine TournamentMenu::WaitAndJoin() {
    joinRunning_ = true;
    // Clears the flag on each way out of the routine, early returns included. It holds a Ref
    // instead of a plain pointer because the menu may be destroyed while the join waits.
    struct Clear {
        engine::Ref<TournamentMenu> menu;
        ~Clear() {
            if (TournamentMenu* m = menu.Get()) m->joinRunning_ = false;
        }
    } clear{engine::Ref<TournamentMenu>(this)};
    ServerCallSpinner spinner(true);
    TournamentManager* manager = Manager();
    if (manager == nullptr) co_return;
    // A state update during the waits can replace or empty the member, so both server calls work
    // on this copy.
    const Tournament joining = *tournament;
    engine::Task<TournamentManager::TournamentOpResultEnum> join = manager->JoinTournament(joining.id);
    co_await join;
    manager = Manager();
    if (manager == nullptr) co_return;
    engine::Task<std::shared_ptr<const TournamentManager::LeaderboardSimpleResult>> board =
        manager->RefreshAndGetLeaderboard(joining);
    co_await board;
    // Hidden before the body is filled again, rather than when the routine ends.
    spinner.Hide();
    manager = Manager();
    if (manager == nullptr) co_return;
    // Without a current tournament the menu keeps the copy it had.
    if (const Tournament* current = manager->CurrentTournament()) tournament = *current;
    InitActiveContainer();
    // The state after the join decides whether it counts: the event and the callback go out only
    // when the player is now in a round.
    if (manager->CurrentState() == State::StateInRound) {
        IUniqueEvents::Track(IUniqueEvents::Events::first_tournament_join);
        GlobalCallbacks::OnJoinedTournament.NotifyAction();
    }
}

void TournamentMenu::Play() {
    if (startPending_) return;
    GameplayManagerHost* host = GameplayManagerHost::instance();
    if (host == nullptr) return;
    ServerCallSpinner spinner(true);
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    MenuInputBlock block(menu ? menu->inputBlocker.Get() : nullptr, this);

    // Set before the start call, so that a callback which runs at once can still clear it.
    startPending_ = true;
    // One shared object serves the callback and the loading panel, and lives as long as either
    // needs it.
    auto match = std::make_shared<FreeKicksGameModeData>(GameModeType::Tournament, std::nullopt);
    host->StartGameModeAndLoadEnviromentScene(
        match,
        [match, self = engine::Ref<TournamentMenu>(this)] {
            // The menu may be gone when the search ends, but the hand-over below must still
            // happen, so a missing menu does not end the callback.
            if (TournamentMenu* m = self.Get()) m->startPending_ = false;
            const GameplayManagerHost* h = GameplayManagerHost::instance();
            // A failed search hands nothing over: the loading screen reports it.
            if (!h || h->findMatchEndpointResultStatus() != GameplayManagerHost::FindMatchStatus::Completed)
                return;
            if (SceneTransitionOwnershipHandler* handOver = SceneTransitionOwnershipHandler::instance())
                handOver->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(match);
        },
        kSmoothInDelaySeconds);

    auto options = std::make_shared<LoadingMatchMenuOptions>();
    options->gameModeData = match;
    // Without a main menu the match still starts, only with no loading panel opened from here.
    if (menu != nullptr) menu->ShowPanel(UIPanel::LoadingMatchMenu, options);
}

void TournamentMenu::ForceRefresh() {
    StopRoutine(showing_);
    showing_ = StartRoutine(ForceRefreshRoutine());
}

engine::Routine TournamentMenu::ForceRefreshRoutine() {
    HideAll();
    {
        // The inner block ends the spinner's life before ShowEvent runs. With no manager the
        // routine leaves here, and both bodies stay hidden.
        ServerCallSpinner spinner(true);
        TournamentManager* manager = Manager();
        if (manager == nullptr) co_return;
        engine::Task<> refresh = manager->ForceRefresh();
        co_await refresh;
    }
    ShowEvent();
}
