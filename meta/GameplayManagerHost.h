#pragma once

#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "meta/BagsManager.h"
#include "meta/TournamentManager.h"

class GameModeData;  // the match model of the free-kick match

// Stand-in until the manager hub lands; it replaces this file with the real host.
// The manager hub: once the session owner holds a profile and the game configuration, the hub's managers
// are built (IsReady); a frame later their initialisation counts as done (IsInitialized). Match-making runs
// the find-match request with a default body. Before the game goes to the background it queues a local
// notification for each bag whose unlock timer runs.
//
// The session owner (online, built before this folder) calls BagsManager, which must stay inline: the online
// library cannot link against code of this one.
class GameplayManagerHost : public PersistentSingleton<GameplayManagerHost> {
public:
    enum class FindMatchState { NotStarted, Started, Completed, Failed };

    bool IsReady() const { return bagsManager_ != nullptr; }
    bool IsInitialized() const { return isInitialized_; }
    // True while the tutorial profile says the intro match has not been played.
    bool ShouldPlayIntroMatch() const;

    // Null until the hub exists.
    ::BagsManager* BagsManager() const { return bagsManager_.get(); }
    ::TournamentManager* TournamentManager() const { return tournamentManager_.get(); }

    // Raises OnFindMatchStarted, runs the match-making request, records its outcome and calls `callback`
    // whatever it was. The routine runs on the host.
    engine::RoutineHandle StartGameModeAndLoadEnviromentScene(std::shared_ptr<GameModeData> gameModeData,
                                                              std::function<void()> callback,
                                                              float smoothInDelaySeconds);
    FindMatchState findMatchState() const { return findMatchState_; }

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;
    void Update() override;

private:
    // Queues a reminder for each bag whose unlock timer runs, once the privacy checks are done.
    void OnLocalNotificationsWillScheduleCB();
    engine::Routine FindMatch(std::function<void()> callback);

    std::unique_ptr<::BagsManager> bagsManager_;
    std::unique_ptr<::TournamentManager> tournamentManager_;
    bool isInitialized_ = false;
    FindMatchState findMatchState_ = FindMatchState::NotStarted;
};
