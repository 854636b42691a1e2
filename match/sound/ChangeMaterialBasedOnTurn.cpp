/*
 * Picks the material at the start of each free kick from who is shooting, listening only while
 * enabled.
 */
#include "match/sound/ChangeMaterialBasedOnTurn.h"

#include "match/model/GameplayCallbacks.h"
#include "match/model/PlayerData.h"

void ChangeMaterialBasedOnTurn::OnEnable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&ChangeMaterialBasedOnTurn::OnReadyToStartFreeKick>(
        this);
}

void ChangeMaterialBasedOnTurn::OnDisable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&ChangeMaterialBasedOnTurn::OnReadyToStartFreeKick>(
        this);
}

void ChangeMaterialBasedOnTurn::OnReadyToStartFreeKick(std::shared_ptr<PlayerData> attacker) {
    engine::Renderer* renderer = meshRenderer.Get();
    if (renderer == nullptr) return;
    // No attacker counts as the opponent's turn, so the goalkeeper's material is shown.
    const bool local = attacker != nullptr && attacker->isLocalPlayer;
    renderer->SetSharedMaterial(local ? playerPerspectiveMat : goalkeeperPerspectiveMat);
}
