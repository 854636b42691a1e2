/*
 * Holds the one installed GameFlowLinks and falls back to a plain base object while none is
 * installed.
 */
#include "frame/boot/GameFlowLinks.h"

#include <utility>

namespace {

std::shared_ptr<GameFlowLinks>& Installed() {
    static std::shared_ptr<GameFlowLinks> links;
    return links;
}

}  // namespace

GameFlowLinks::GameModeType GameFlowLinks::GameModeOf(const GameModeData& gameModeData) const {
    (void)gameModeData;
    return GameModeType::FreeKicks;
}

// Returns a plain reference without ownership: do not keep it across an Install, which may destroy
// the object behind it.
GameFlowLinks& GameFlowLinks::Current() {
    static GameFlowLinks empty;
    std::shared_ptr<GameFlowLinks>& links = Installed();
    return links ? *links : empty;
}

void GameFlowLinks::Install(std::shared_ptr<GameFlowLinks> links) {
    Installed() = std::move(links);
}
