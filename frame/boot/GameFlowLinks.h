#pragma once

#include <memory>
#include <optional>
#include <string>

#include "online/models/GameModeType.h"

class GameModeData;  // the match model (match/)

namespace engine {
class GameObject;
}

namespace Online::Server::Models {
struct PublicGameConfig;
struct UserProfile;
}  // namespace Online::Server::Models

// What the scene moves, the match hand-over and the soft reboot need to know of the parts of the game built
// on top of the frame: the match scene and its model, the meta managers and the session owner. The frame
// cannot link against those, so the game installs an implementation when it registers its scenes; until it
// does (and in tests that want none), every question answers "nothing there".
// Main thread only.
class GameFlowLinks {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    virtual ~GameFlowLinks() = default;

    // ---- The match scene ----
    // Its Initialiser exists.
    virtual bool InitialiserExists() const { return false; }
    // Hands the model to the Initialiser, which starts the match; nothing when there is none.
    virtual void SetGameModeDataOwnership(std::shared_ptr<GameModeData> gameModeData) { (void)gameModeData; }
    // The Initialiser exists, holds a model, and that match is not finished.
    virtual bool IsIngame() const { return false; }
    // The running match ends as a forfeit.
    virtual void ForfeitMatch() {}
    // The object of the match scene's camera controller, or null.
    virtual engine::GameObject* CameraControllerObject() const { return nullptr; }

    // ---- The match model ----
    virtual GameModeType GameModeOf(const GameModeData& gameModeData) const;
    // The league a free-kick match counts for; none for other models or when it has none.
    virtual std::optional<std::string> LeagueIdOf(const GameModeData& gameModeData) const {
        (void)gameModeData;
        return std::nullopt;
    }
    // The developer-forced arena index, -1 when none.
    virtual int SelectedArena() const { return -1; }

    // ---- The meta managers ----
    // The tutorial manager exists and is ready.
    virtual bool IsFtueReady() const { return false; }
    // The arena id of the tournament the player currently plays; none without a current tournament.
    virtual std::optional<int> CurrentTournamentArenaId() const { return std::nullopt; }

    // ---- The session owner's caches (null when absent) ----
    virtual std::shared_ptr<const Online::Server::Models::UserProfile> UserProfile() const { return nullptr; }
    virtual std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameConfig() const {
        return nullptr;
    }

    // The installed links; the empty ones when nothing is installed.
    static GameFlowLinks& Current();
    // Replaces the installed links; null puts the empty ones back.
    static void Install(std::shared_ptr<GameFlowLinks> links);
};
