#pragma once

#include <functional>
#include <memory>

#include "minigames/MinigameMetaLinks.h"

// The minigame screens' view of the meta game while the manager hub lives: the daily challenges manager's
// start and end of a play, and the hub's arena loading.
class HubMinigameLinks final : public MinigameMetaLinks {
public:
    bool DailyChallengesManagerExists() const override;
    engine::Task<bool> StartMinigameAsync(GameModeType gameType, PaymentType paymentType,
                                          MinigameTier tier) override;
    void EndMinigame(EndMinigameOptions options, std::function<void(bool replied)> replied) override;
    engine::RoutineHandle StartGameModeAndLoadEnviromentScene(std::shared_ptr<GameModeData> gameModeData,
                                                              std::function<void()> loaded,
                                                              float smoothInDelaySeconds) override;
};
