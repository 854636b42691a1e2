/*
 * Answers the frame's questions about the match, the meta managers and the online session by
 * looking up the live object on each call. Nothing is cached, so answers follow managers that come
 * and go with scenes or reboots. Where an object is absent, queries give false, null or an empty
 * optional, and commands do nothing.
 */
#include "scenes/boot/GameLinks.h"

#include <utility>

#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameModeData.h"
#include "match/presentation/CameraController.h"
#include "match/shot/GameplayCheats.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"

namespace scenes {

bool GameLinks::InitialiserExists() const {
    return Initialiser::exists();
}

// Without an Initialiser the data is not kept for later: this copy of the pointer is simply
// released on return. Check InitialiserExists first when the handover matters.
void GameLinks::SetGameModeDataOwnership(std::shared_ptr<GameModeData> gameModeData) {
    if (Initialiser* initialiser = Initialiser::instance())
        initialiser->SetGameModeDataOwnership(std::move(gameModeData));
}

// True while a match has its data and is not finished; a finished match still on screen counts as
// not in game.
bool GameLinks::IsIngame() const {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser != nullptr && initialiser->gameModeData &&
           !initialiser->gameModeData->IsGameFinished();
}

void GameLinks::ForfeitMatch() {
    if (Initialiser* initialiser = Initialiser::instance()) initialiser->ForfeitMatch();
}

engine::GameObject* GameLinks::CameraControllerObject() const {
    const CameraController* controller = CameraController::instance();
    return controller ? controller->gameObject() : nullptr;
}

GameFlowLinks::GameModeType GameLinks::GameModeOf(const GameModeData& gameModeData) const {
    return gameModeData.GameMode();
}

// The league id is read from free-kicks data; other modes give an empty result.
std::optional<std::string> GameLinks::LeagueIdOf(const GameModeData& gameModeData) const {
    if (const auto* freeKicks = dynamic_cast<const FreeKicksGameModeData*>(&gameModeData))
        return freeKicks->LeagueId;
    return std::nullopt;
}

int GameLinks::SelectedArena() const {
    return GameplayCheats::Arena::SelectedArena;
}

bool GameLinks::IsFtueReady() const {
    const FTUEManager* ftue = FTUEManager::instance();
    return ftue != nullptr && ftue->IsReady();
}

// Host, manager and tournament may each be absent, and any gap ends the chain with nullopt, which
// keeps "no tournament" distinct from an arena id of 0.
std::optional<int> GameLinks::CurrentTournamentArenaId() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const TournamentManager* tournaments = host ? host->TournamentManager() : nullptr;
    const auto* tournament = tournaments ? tournaments->CurrentTournament() : nullptr;
    if (tournament == nullptr) return std::nullopt;
    return tournament->arenaId;
}

// Through the installed session: the session owner in the game, whatever session a headless run installs.
std::shared_ptr<const Online::Server::Models::UserProfile> GameLinks::UserProfile() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->UserProfile() : nullptr;
}

std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameLinks::GameConfig() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->GameConfig() : nullptr;
}

// GameLinks has no fields of its own, so a repeated install loses no state here.
void GameLinks::Install() {
    GameFlowLinks::Install(std::make_shared<GameLinks>());
}

}  // namespace scenes
