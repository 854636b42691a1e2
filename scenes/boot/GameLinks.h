#pragma once

#include "frame/boot/GameFlowLinks.h"

namespace scenes {

// The frame's view of the match scene, the match model, the meta managers and the session owner, answered
// from the real objects. Installed by RegisterAll.
class GameLinks final : public GameFlowLinks {
public:
    bool InitialiserExists() const override;
    void SetGameModeDataOwnership(std::shared_ptr<GameModeData> gameModeData) override;
    bool IsIngame() const override;
    void ForfeitMatch() override;
    engine::GameObject* CameraControllerObject() const override;

    GameModeType GameModeOf(const GameModeData& gameModeData) const override;
    std::optional<std::string> LeagueIdOf(const GameModeData& gameModeData) const override;
    int SelectedArena() const override;

    bool IsFtueReady() const override;
    std::optional<int> CurrentTournamentArenaId() const override;

    std::shared_ptr<const Online::Server::Models::UserProfile> UserProfile() const override;
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameConfig() const override;

    // Installs one instance (again: a fresh one).
    static void Install();
};

}  // namespace scenes
