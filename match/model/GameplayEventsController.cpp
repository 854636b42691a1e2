#include "match/model/GameplayEventsController.h"

#include "match/model/GameplayCallbacks.h"

void GameplayEventsController::OnDestroy() {
    // A controller replaced by a newer scene's (the newest wins) leaves the hub alone: the handlers now
    // registered are the new scene's.
    const GameplayEventsController* current = instance();
    if (current != nullptr && current != this) return;
    GameplayCallbacks::UnregisterSceneEvents();
}
