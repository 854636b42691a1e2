/*
 * Runs a minigame without a level: Init binds the model and sets up attacker and HUD, and each
 * turn takes its spot from the position controller.
 */
#include "minigames/KickControllerJustShooting.h"

#include "match/field/KickPositionController.h"

void KickControllerJustShooting::OnStartCompleted() {
    InitPositionData(0);
}

void KickControllerJustShooting::Init(std::shared_ptr<GameModeData> gameModeData) {
    // A refused model has already opened the end screen, so nothing more is set up.
    if (!BindModel<MinigameGameModeData>(gameModeData, "KickControllerJustShooting")) return;
    InitAttackerAndHud();
}

void KickControllerJustShooting::AssignPositionsInKickData() {
    KickPositionController* positions = kickPositionController.Get();
    const std::optional<PositionPair> next = positions ? positions->GetNextPosition() : std::nullopt;
    // Without a next spot the kick keeps the position it had.
    if (next && next->KickPosition() != nullptr)
        kickEventData->kickPosition = next->KickPosition()->position();
}

void KickControllerJustShooting::RegisterResult(ShotResult result) {
    RegisterCommonResult(result);
}
