#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "frame/spine/SceneSingleton.h"
#include "match/model/GameModeData.h"

// Stand-in until the free-kick match lands; it replaces this file with the real match initialiser.
// The match scene's entry point: it takes the match model handed over across the scene change and starts
// the match. Here the match "begins" one frame after the hand-over and runs until it is forfeited.
class Initialiser : public SceneSingleton<Initialiser> {
public:
    // Scene data: the scene runs the endless kick simulation and never takes a handed-over match.
    bool endlessKickSimulation = false;

    // The model of the match this scene plays, or null before the hand-over.
    std::shared_ptr<GameModeData> gameModeData;

    // Takes the model and, unless the scene is the kick simulation, starts the match initialisation, which
    // raises OnGameStarted when the match begins.
    void SetGameModeDataOwnership(std::shared_ptr<GameModeData> model);
    // Ends the running match as a forfeit and raises OnGameFinished.
    void ForfeitMatch();

    bool IsMatchStarted() const { return matchStarted_; }

protected:
    void OnAwake() override {}

private:
    engine::Routine InitialiseMatch();

    bool matchStarted_ = false;
};
