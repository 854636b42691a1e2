#include "match/Initialiser.h"

#include <utility>

#include "engine/core/Log.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/ball/BallController.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"

void Initialiser::SetGameModeDataOwnership(std::shared_ptr<GameModeData> model) {
    gameModeData = std::move(model);
    if (endlessKickSimulation) {
        isInitialzed_ = true;
        return;
    }
    StartRoutine(InitialiseMatch());
}

void Initialiser::ForfeitMatch() {
    if (!gameModeData) {
        engine::Log::Warning("Initialiser: no match to forfeit");
        return;
    }
    if (auto* freeKicks = dynamic_cast<FreeKicksGameModeData*>(gameModeData.get())) freeKicks->Forfeit();
    GlobalCallbacks::OnGameFinished.NotifyAction();
}

engine::Routine Initialiser::InitialiseMatch() {
    co_await engine::NextFrame{};
    GlobalCallbacks::OnGameStarted.NotifyAction();
    isInitialzed_ = true;
}

void Initialiser::OnBallBecameActive(BallController* ball) {
    if (ball == nullptr) return;
    activeBallsList.emplace_back(ball);
    GameplayCallbacks::OnBallBecameActive.NotifyAction(ball);
}
