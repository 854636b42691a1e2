#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "frame/spine/SceneSingleton.h"
#include "match/field/FakeInputData.h"
#include "match/model/GameModeData.h"
#include "match/shot/IWallController.h"
#include "match/shot/InterfaceRef.h"

class BallController;
class InputManager;
class KickControllerBase;
class LineDrawingController;

// The match scene's entry point: it takes the match model handed over across the scene change, initialises
// the scene's kick controller and touch input, allows the wall, announces that the game has started and
// then reports itself initialised, which lets the kick controller take the first turn. During the match it
// is the scene's registry of the active ball, the entry point of the bot's kicks and of a forfeit; other
// components read the match model through it. Main thread only.
class Initialiser : public SceneSingleton<Initialiser> {
public:
    // Scene data.
    engine::Ref<KickControllerBase> activeKickController;
    engine::Ref<::LineDrawingController> lineDrawingController;
    engine::Ref<InputManager> inputManager;
    InterfaceRef<IWallController> wallController;  // none in scenes without a wall
    // The scene runs the endless kick simulation: the model only binds the input.
    bool endlessKickSimulation = false;

    // The model of the match this scene plays, or null before the hand-over.
    std::shared_ptr<GameModeData> gameModeData;
    // Every ball that has announced itself, in order.
    std::vector<engine::Ref<BallController>> activeBallsList;

    ::LineDrawingController* LineDrawingController() const;
    IWallController* Wall() const { return wallController.Get(); }

    // Takes the model and starts the scene's set-up (in the simulation scene it only binds the input).
    void SetGameModeDataOwnership(std::shared_ptr<GameModeData> model);
    // The player leaves the match: the kick controller's forfeit. A scene without a kick controller (a
    // placeholder) forfeits the model itself and announces the end.
    void ForfeitMatch();
    // The bot's delay has ended: its swipe, then the kick at its aim point.
    void StartKickAtPositionForBots(engine::Vector3 position, std::optional<FakeInputData> fakeInput);

    // A ball that has become active: it joins the list, the input and the kick controller take it, and the
    // cameras and the look-at and follow updaters, then GameplayCallbacks::OnBallBecameActive. Null is
    // ignored.
    void OnBallBecameActive(BallController* ball);

    // True once the set-up has ended (the name is spelled so).
    bool IsInitialzed() const { return isInitialzed_; }

protected:
    void OnAwake() override {}

private:
    engine::Routine Initialise(std::shared_ptr<GameModeData> model);
    void BindInput();

    bool isInitialzed_ = false;
};
