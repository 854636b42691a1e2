// Stand-in until the free-kick match lands; it replaces this file with the real implementation.
#include "match/Initialiser.h"

#include <utility>

#include "engine/core/Log.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/model/FreeKicksGameModeData.h"

void Initialiser::SetGameModeDataOwnership(std::shared_ptr<GameModeData> model) {
    gameModeData = std::move(model);
    if (endlessKickSimulation) return;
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
    matchStarted_ = true;
    GlobalCallbacks::OnGameStarted.NotifyAction();
}
