#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/spine/SceneSingleton.h"
#include "match/model/GameModeData.h"

class BallController;

// Its set-up is a stand-in until the free-kick match lands, which replaces it with the real one; the ball
// registry is the real one.
// The match scene's entry point: it takes the match model handed over across the scene change and starts
// the match. Here the match "begins" one frame after the hand-over and runs until it is forfeited. During
// the match it is the scene's registry of the active ball.
class Initialiser : public SceneSingleton<Initialiser> {
public:
    // Scene data: the scene runs the endless kick simulation and never takes a handed-over match.
    bool endlessKickSimulation = false;

    // The model of the match this scene plays, or null before the hand-over.
    std::shared_ptr<GameModeData> gameModeData;
    // Every ball that has announced itself, in order.
    std::vector<engine::Ref<BallController>> activeBallsList;

    // Takes the model and, unless the scene is the kick simulation, starts the match initialisation, which
    // raises OnGameStarted when the match begins.
    void SetGameModeDataOwnership(std::shared_ptr<GameModeData> model);
    // Ends the running match as a forfeit and raises OnGameFinished.
    void ForfeitMatch();

    // A ball that has become active: it joins the list, and the scene's users of the ball (cameras, input,
    // kick controller) take it through GameplayCallbacks::OnBallBecameActive. Null is ignored.
    void OnBallBecameActive(BallController* ball);

    // True once the set-up has ended (the name is spelled so).
    bool IsInitialzed() const { return isInitialzed_; }

protected:
    void OnAwake() override {}

private:
    engine::Routine InitialiseMatch();

    bool isInitialzed_ = false;
};
