/*
 * Parks the match model in a public member and runs a routine that moves it on to the initialiser
 * as soon as one exists.
 */
#include "frame/boot/SceneTransitionOwnershipHandler.h"

#include <utility>

#include "frame/boot/GameFlowLinks.h"

void SceneTransitionOwnershipHandler::PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(
    std::shared_ptr<GameModeData> gameModeData) {
    TemporaryOwnershipDuringSceneTransitionGameModeData = std::move(gameModeData);
    // Two waiting hand-overs would take from the same member, and the later one would pass on
    // null.
    StopRoutine(handOver_);
    handOver_ = StartRoutine(HandOver());
}

engine::Routine SceneTransitionOwnershipHandler::HandOver() {
    const engine::WaitUntil initialiserExists{[] { return GameFlowLinks::Current().InitialiserExists(); }};
    co_await initialiserExists;
    std::shared_ptr<GameModeData> model = std::move(TemporaryOwnershipDuringSceneTransitionGameModeData);
    TemporaryOwnershipDuringSceneTransitionGameModeData.reset();
    GameFlowLinks::Current().SetGameModeDataOwnership(std::move(model));
}
