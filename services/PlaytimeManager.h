#pragma once

#include <map>

#include "engine/core/Routine.h"
#include "frame/services/IPlayTime.h"
#include "frame/spine/PersistentSingleton.h"

// How long the player spends in the menus and in a match, in game time (nothing counts while the time scale
// is 0). The menu time goes to the backend each time a match scene is entered; the match time goes into
// the finished match's data through IPlayTime. The time on the end-of-match screens counts nowhere.
class PlaytimeManager : public PersistentSingleton<PlaytimeManager>, public IPlayTime {
public:
    enum class State { None = 0, Menus = 1, Gameplay = 2 };

    int GetCurrentGamePlayTime() const override;

    State currentState() const { return currentState_; }
    // Seconds per state; an entry exists once time was added or it was cleared.
    const std::map<State, float>& playTime() const { return playTime_; }

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;
    void Update() override;

private:
    engine::Routine RegisterEvents();
    void UnregisterEvents();
    void OnEnterMainMenu();
    void OnEnterGameScene();
    void OnGameFinished();
    void ReportMenuPlaytime();

    State currentState_ = State::None;
    std::map<State, float> playTime_;
};
