#pragma once

#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/tasks/Task.h"
#include "minigames/EndMinigameOptions.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/GameModeType.h"

class GameModeData;

// What the minigame screens need of the meta game: the daily challenges manager (start and end of a play on
// the server) and the manager hub (loading the minigame's arena). The meta game is built on top of the
// minigames, so it installs an implementation while the hub lives; until then every question answers
// "nothing there". Main thread only.
class MinigameMetaLinks {
public:
    using GameModeType = Online::Server::Models::GameModeType;
    using MinigameTier = Online::Server::Models::MinigameTier;
    using PaymentType = DailyChallenges::PaymentType;

    virtual ~MinigameMetaLinks() = default;

    // ---- The daily challenges manager ----
    virtual bool DailyChallengesManagerExists() const { return false; }
    // True once the server started the play; false without a manager.
    virtual engine::Task<bool> StartMinigameAsync(GameModeType gameType, PaymentType paymentType,
                                                  MinigameTier tier);
    // Reports the play's end; `replied` hears whether a reply came (false without a manager).
    virtual void EndMinigame(EndMinigameOptions options, std::function<void(bool replied)> replied) {
        (void)options;
        if (replied) replied(false);
    }

    // ---- The manager hub ----
    // Loads the minigame's arena and calls `loaded` once it is in. Without a hub nothing loads: `loaded` runs
    // at once and the handle is empty.
    virtual engine::RoutineHandle StartGameModeAndLoadEnviromentScene(
        std::shared_ptr<GameModeData> gameModeData, std::function<void()> loaded,
        float smoothInDelaySeconds) {
        (void)gameModeData;
        (void)smoothInDelaySeconds;
        if (loaded) loaded();
        return {};
    }

    // The installed links; the empty ones when nothing is installed.
    static MinigameMetaLinks& Current();
    // Replaces the installed links; null puts the empty ones back.
    static void Install(std::shared_ptr<MinigameMetaLinks> links);
};
