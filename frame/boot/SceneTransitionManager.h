#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "frame/boot/ArenaData.h"
#include "frame/boot/EnvironmentConfig.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/Intent.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/spine/SceneLoadEvents.h"
#include "online/models/GameModeType.h"

class GameModeData;

enum class ArenaLoadingState { NotLoaded = 0, Loading = 1, Loaded = 2, Unloading = 3 };

// Owns the moves between the first scene, the menu scene and the match scenes. The next scene is preloaded
// with its activation held, so the switch itself is quick; a match scene always comes with an arena scene
// (downloadable content, loaded additively), which is loaded while the server finds an opponent, and the
// match scene activates only once the arena is in. It also keeps the navigation intent for the next menu
// visit. Main thread only; every wait is a frame-stepped routine.
class SceneTransitionManager : public PersistentSingleton<SceneTransitionManager> {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    // Scene data.
    std::shared_ptr<const EnvironmentConfig> environment;
    std::string menuSceneName = "MainMenu";

    // Raised just before the menu scene activates, and once a match scene has been activated.
    static inline EmptyVoidDelegate& OnMenuLoad = SceneLoadEvents::OnMenuLoad;
    static inline EmptyVoidDelegate& OnGameLoad = SceneLoadEvents::OnGameLoad;

    // The scene of a mode. A mode without a scene (the saving minigame) is a broken invariant.
    const std::string& GetSceneName(GameModeType gameModeType) const;
    const std::map<GameModeType, std::string>& gameModeScenesDict() const { return gameModeScenesDict_; }

    // Starts loading the mode's scene additively with its activation held, unless a preload of that scene is
    // held. A held preload of another scene (left from a match that never started) gives way to it.
    void PreloadGameScene(GameModeType gameModeType);
    // A preload is held, still waits for permission and reports the engine's "loaded" progress 0.9.
    bool IsGameSceneReadyForActivation() const;
    bool IsMenuSceneReadyForActivation() const;
    // Activates the mode's scene once the arena is loaded, then unloads the scene that was active.
    engine::RoutineHandle ActivateGameSceneAndUnloadMenuScene(GameModeType gameModeType);
    // Loads the menu scene in single mode with its activation held; replaces a kept preload.
    void PreloadMenuScene();
    // Raises OnMenuLoad, then lets the held menu preload activate (or loads the menu scene directly).
    void ActivateMenuScene();

    // Picks the arena for the match at once and loads it in the background; the routine ends once it is in.
    engine::RoutineHandle LoadArenaInBackground(std::shared_ptr<GameModeData> gameModeData,
                                                float smoothInDelaySeconds);
    // Unloads the arena scene through the content system.
    void UnloadEnvironment();
    // The arena a match is played in (see the rules per mode in the implementation).
    ArenaData GetArena(const GameModeData* gameModeData) const;

    void SetTargetIntent(std::string action, std::string target, std::vector<Intent::Pair> pairs = {});
    void ClearTargetIntent() { targetIntent_.reset(); }
    // The stored intent, or null.
    Intent* TargetIntent() { return targetIntent_ ? &*targetIntent_ : nullptr; }
    const Intent* TargetIntent() const { return targetIntent_ ? &*targetIntent_ : nullptr; }

    // The arena of the current or last match, or null before the first one.
    const ArenaData* LastArena() const { return lastArena_ ? &*lastArena_ : nullptr; }
    ::ArenaLoadingState ArenaLoadingState() const { return arenaLoadingState_; }
    const EnvironmentConfig* ArenaConfig() const { return environment.get(); }
    bool IsReady() const { return isReady_; }

protected:
    void OnAwake() override;
    // Releases a loaded arena's handle and clears IsReady; the rebuilt manager starts over.
    void ResetInstance() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine StartUp();
    engine::Routine LoadArenaInBackgroundRoutine(ArenaData arena, float smoothInDelaySeconds);
    engine::Routine LoadArenaForMatchScene();
    engine::Routine LoadGameWhenArenaIsAlreadyLoaded(std::string gameSceneName);
    engine::Routine UnloadArena();
    void DiscardHeldGamePreload();
    engine::Routine DiscardHeldLoad(engine::AsyncOperationPtr load, engine::Scene scene);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    bool IsMatchScene(const std::string& sceneName) const;
    const ArenaData& ArenaAt(int index) const;
    ArenaData LeagueArena(const std::optional<std::string>& leagueId) const;
    void ReleaseArenaHandle();
    static void HideCurtain();
    static void ShowDownloadFailure();

    std::map<GameModeType, std::string> gameModeScenesDict_;
    engine::AssetHandle<engine::LoadedScene> handle;
    ::ArenaLoadingState arenaLoadingState_ = ::ArenaLoadingState::NotLoaded;
    bool isReady_ = false;
    std::optional<ArenaData> lastArena_;
    engine::AsyncOperationPtr preloadGameSceneOp;
    std::string preloadGameSceneName_;  // the scene of the held game preload
    engine::Scene preloadGameScene_;
    engine::AsyncOperationPtr preloadMenuSceneOp;
    std::optional<Intent> targetIntent_;
    std::uint64_t sceneLoadedSubscription_ = 0;
    engine::Event<engine::Scene, engine::LoadSceneMode>* sceneLoadedEvent_ = nullptr;
};
