#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "menus/tournaments/ActiveTournamentFooterAction.h"
#include "menus/tournaments/TournamentStateLooks.h"

class ActiveTournamentContainer;

// The bottom of the tournament screen: one state container per tournament state of the player (join with its
// cost, play with the entry fee, waits with their timers, final messages). At most one footer timer and the
// join tutorial's copy run at a time; every load stops the earlier ones.
class ActiveTournamentFooter : public engine::Behaviour {
public:
    using EventState = TournamentManager::EventState;

    // Scene data.
    engine::Ref<engine::GameObject> nothingContainer;
    engine::Ref<engine::GameObject> lostRoundContainer;
    engine::Ref<engine::GameObject> finishedContainer;
    engine::Ref<engine::GameObject> levelTooLow;
    engine::Ref<ActiveTournamentFooterAction> joinContainer;
    engine::Ref<ActiveTournamentFooterAction> ftueJoinContainer;
    engine::Ref<ActiveTournamentFooterAction> playContainer;
    engine::Ref<ActiveTournamentFooterAction> maxMatchesContainer;
    engine::Ref<ActiveTournamentFooterAction> pendingRoundContainer;
    engine::Ref<ActiveTournamentFooterAction> pendingFinishContainer;
    engine::Ref<ActiveTournamentFooterAction> missedJoinContainer;
    engine::Ref<ActiveTournamentFooterAction> pendingJoinContainer;
    engine::Ref<engine::Label> levelText;

    engine::Ref<ActiveTournamentContainer> container;
    EventState state = EventState::Undefined;
    // What the last load showed.
    TournamentStateLooks::Snapshot data;
    TournamentStateLooks::Footer look;

    void LoadData(ActiveTournamentContainer* owner, const TournamentManager* manager, EventState newState);
    // Bound to the footer's buttons.
    void Join();
    // Checks the gold against the entry fee first.
    void Play();

    bool TimerRunning() const { return updateRoutine.IsRunning(); }
    bool FtueTimerRunning() const { return ftueUpdateRoutine.IsRunning(); }

protected:
    void OnDisable() override;

private:
    engine::Routine UpdateRoutine();
    void StopTimers();
    void Fill(ActiveTournamentFooterAction* action);
    void StartTimer(ActiveTournamentFooterAction* action, engine::RoutineHandle& handle);
    // The state container of a slot that has actions; null for the plain ones.
    ActiveTournamentFooterAction* ActionFor(TournamentStateLooks::FooterSlot slot) const;
    engine::GameObject* SlotObject(TournamentStateLooks::FooterSlot slot) const;

    engine::RoutineHandle fill_;
    engine::RoutineHandle updateRoutine;
    engine::RoutineHandle ftueUpdateRoutine;
};
