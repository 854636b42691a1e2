#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"

class GameModeData;

// Carries the match model across the scene change: it keeps the model while the match scene loads and hands
// it to the scene's Initialiser as soon as that exists.
class SceneTransitionOwnershipHandler : public PersistentSingleton<SceneTransitionOwnershipHandler> {
public:
    // The model in transit, or null.
    std::shared_ptr<GameModeData> TemporaryOwnershipDuringSceneTransitionGameModeData;

    // Keeps the model and hands it over once the match scene's Initialiser exists. A second call before the
    // hand-over replaces the model in transit: only the newest match is started.
    void PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(
        std::shared_ptr<GameModeData> gameModeData);

protected:
    void OnAwake() override {}
    // Nothing to reset.
    void ResetInstance() override {}

private:
    engine::Routine HandOver();

    engine::RoutineHandle handOver_;
};
