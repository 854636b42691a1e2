/*
 * Waits for the character controller, switches on its cameras, loads the player's character and
 * writes the outcome through the pointer it was given.
 */
#include "minigames/ui/MinigameScreenCharacter.h"

#include <string>
#include <utility>

#include "engine/tasks/Task.h"
#include "match/model/GameModeData.h"
#include "match/presentation/CharacterSelectionController.h"

engine::Routine LoadMinigameScreenCharacter(std::shared_ptr<GameModeData> model,
                                            engine::Ref<CharatcerSkinController>* loaded) {
    // The id is copied before the first wait, so later changes to the model have no effect. With
    // no model or local player an empty id goes to the loader.
    const std::string characterId =
        model && model->LocalPlayer() ? model->LocalPlayer()->characterId : std::string();
    const engine::WaitUntil controllerExists{
        [] { return CharacterSelectionController::instance() != nullptr; }};
    co_await controllerExists;
    co_await engine::NextFrame{};
    // Fetched anew because a frame has passed since the wait ended. If the controller is gone,
    // `loaded` keeps its earlier value.
    CharacterSelectionController* controller = CharacterSelectionController::instance();
    if (controller == nullptr) co_return;
    controller->ActivateLoadingMatchCameras();
    engine::Task<engine::Ref<CharatcerSkinController>> loading =
        controller->LoadLeftMatchPlayer(characterId, "main");
    // The result is read only after a successful load; any other ending stores an empty reference.
    co_await loading;
    *loaded = loading.IsCompletedSuccessfully() ? loading.Result() : engine::Ref<CharatcerSkinController>{};
}
