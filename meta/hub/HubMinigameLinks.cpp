/*
 * Passes the start and end of a minigame to the daily challenges manager and its scene loading to
 * the hub. Each call looks its manager up afresh and has its own answer when there is none: a
 * start yields false, an end reports that no reply came, and scene loading falls back to the base
 * class.
 */
#include "meta/hub/HubMinigameLinks.h"

#include <utility>

#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/DailyChallengesManager.h"

bool HubMinigameLinks::DailyChallengesManagerExists() const {
    return DailyChallengesManager::instance() != nullptr;
}

engine::Task<bool> HubMinigameLinks::StartMinigameAsync(GameModeType gameType, PaymentType paymentType,
                                                        MinigameTier tier) {
    DailyChallengesManager* manager = DailyChallengesManager::instance();
    if (manager == nullptr) co_return false;
    co_return co_await manager->StartMinigameAsync(gameType, paymentType, tier);
}

void HubMinigameLinks::EndMinigame(EndMinigameOptions options, std::function<void(bool replied)> replied) {
    DailyChallengesManager* manager = DailyChallengesManager::instance();
    if (manager == nullptr) {
        // Called at once, before EndMinigame returns, so a caller waiting for the end is not left
        // hanging.
        if (replied) replied(false);
        return;
    }
    // The callback moves into the wrapper, which reduces the reply to a yes or no: a null reply
    // becomes false.
    manager->EndMinigame(options, [replied = std::move(replied)](
                                      std::shared_ptr<DailyChallengesManager::EndMinigameResponse> reply) {
        if (replied) replied(reply != nullptr);
    });
}

engine::RoutineHandle HubMinigameLinks::StartGameModeAndLoadEnviromentScene(
    std::shared_ptr<GameModeData> gameModeData, std::function<void()> loaded, float smoothInDelaySeconds) {
    GameplayManagerHost* host = GameplayManagerHost::instance();
    if (host == nullptr)
        return MinigameMetaLinks::StartGameModeAndLoadEnviromentScene(
            std::move(gameModeData), std::move(loaded), smoothInDelaySeconds);
    return host->StartGameModeAndLoadEnviromentScene(std::move(gameModeData), std::move(loaded),
                                                     smoothInDelaySeconds);
}
