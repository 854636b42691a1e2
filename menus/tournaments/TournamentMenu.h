#pragma once

#include <functional>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menus/events/EventSubMenu.h"
#include "menus/tournaments/NoActiveTournamentContainer.h"
#include "meta/competition/TournamentManager.h"

// The tournament sub-menu of the events screen: the active-tournament body while the manager has a current
// tournament, else the no-tournament body. It joins the tournament and starts its matches, and follows the
// tournament's state while enabled.
class TournamentMenu : public EventSubMenu {
public:
    using Tournament = TournamentManager::Tournament;
    // Fills the active body for this menu, manager and tournament (the active-tournament container's Init).
    using ActiveContainerInit = std::function<void(TournamentMenu&, TournamentManager&, const Tournament&)>;

    // Scene data.
    engine::Ref<engine::GameObject> activeEventContainer;
    ActiveContainerInit initActiveEventContainer;
    engine::Ref<NoActiveTournamentContainer> noActiveEventContainer;
    // How long the menu waits for the manager behind its spinner before it gives up with an error.
    float managerWaitSeconds = 20.0f;

    std::optional<Tournament> tournament;

    // Null while the manager hub does not exist.
    static TournamentManager* Manager();

    void InitSubMenu() override;
    // Ignored while a join runs.
    void Join();
    // Ignored while a started match is still being found.
    void Play();
    void ForceRefresh();
    void ShowEvent();
    void ShowEventSync();
    void HideAll();

    bool IsJoinRunning() const { return joinRunning_; }
    bool IsStartPending() const { return startPending_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WaitForManager();
    engine::Routine WaitAndJoin();
    engine::Routine ForceRefreshRoutine();
    engine::Routine ShowEventRoutine(bool sync);
    void OnTournamentStateUpdated();
    void InitActiveContainer();

    engine::RoutineHandle showing_;
    bool joinRunning_ = false;
    bool startPending_ = false;
    bool listening_ = false;
};
