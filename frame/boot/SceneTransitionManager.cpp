/*
 * Moves the game between the menu, the match scenes and the arena scenes. A match usually starts
 * with LoadArenaInBackground, which picks the arena and loads it additively, while
 * ActivateGameSceneAndUnloadMenuScene waits for that load before letting the match scene in.
 * OnSceneLoaded reacts to the scenes that arrive: it makes the arena the active scene and lifts
 * the curtain, or drops the arena when the menu is back. arenaLoadingState_ ties these routines
 * together, and `handle` identifies the current arena load, so a routine can tell whether its load
 * has been released meanwhile.
 */
#include "frame/boot/SceneTransitionManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/GameFlowLinks.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/ui/PopupFactory.h"
#include "online/models/ArenaRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

namespace {

using Online::Server::Models::GameModeType;

// Arena scenes load ahead of everything else the content system has queued.
constexpr int kArenaLoadPriority = 100;

}  // namespace

void SceneTransitionManager::OnAwake() {
    StartRoutine(StartUp());
}

engine::Routine SceneTransitionManager::StartUp() {
    // Three modes share "Game", so a scene preloaded for one of them serves the others. Scene
    // names need not match the mode: Minigame_GoalSize plays in "Minigame_Curve". The table is
    // filled before the wait below, so names can be looked up before the manager is ready.
    gameModeScenesDict_ = {
        {GameModeType::IntroMatch, "Game"},
        {GameModeType::Tournament, "Game"},
        {GameModeType::FreeKicks, "Game"},
        {GameModeType::Minigame_Power, "Minigame_Power"},
        {GameModeType::Minigame_Targets, "Minigame_Targets"},
        {GameModeType::Minigame_GoalSize, "Minigame_Curve"},
        {GameModeType::Minigame_JustShooting, "Minigame_JustShooting"},
    };
    const engine::WaitUntil tutorialReady{[] { return GameFlowLinks::Current().IsFtueReady(); }};
    co_await tutorialReady;
    isReady_ = true;
}

void SceneTransitionManager::ResetInstance() {
    // Emptying the handle also tells an arena routine still waiting on its load that the load was
    // given up on purpose, so it shows no failure popup.
    ReleaseArenaHandle();
    isReady_ = false;
}

void SceneTransitionManager::OnEnable() {
    // The event's address is kept so that OnDisable unsubscribes from the same object, and so that
    // an OnDisable without a subscription does nothing.
    sceneLoadedEvent_ = &engine::SceneManager::sceneLoaded();
    sceneLoadedSubscription_ = sceneLoadedEvent_->Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void SceneTransitionManager::OnDisable() {
    if (sceneLoadedEvent_ != nullptr) sceneLoadedEvent_->Unsubscribe(sceneLoadedSubscription_);
    sceneLoadedEvent_ = nullptr;
    sceneLoadedSubscription_ = 0;
}

// Throws for a mode without an entry in the table, so a new mode needs a scene there before it can
// be played. The reference points into the table.
const std::string& SceneTransitionManager::GetSceneName(GameModeType gameModeType) const {
    const auto it = gameModeScenesDict_.find(gameModeType);
    if (it == gameModeScenesDict_.end())
        throw std::invalid_argument("no scene for game mode " +
                                    std::to_string(static_cast<int>(gameModeType)));
    return it->second;
}

// Searches the scene names, not the modes: "Minigame_Curve" is a match scene, while a name absent
// from the table is not.
bool SceneTransitionManager::IsMatchScene(const std::string& sceneName) const {
    return std::any_of(gameModeScenesDict_.begin(), gameModeScenesDict_.end(),
                       [&](const auto& entry) { return entry.second == sceneName; });
}

// ---- Held preloads ----

void SceneTransitionManager::PreloadGameScene(GameModeType gameModeType) {
    const std::string& sceneName = GetSceneName(gameModeType);
    if (preloadGameSceneOp) {
        // Compares scene names rather than modes: with an IntroMatch preload held, a call for
        // Tournament also wants "Game" and keeps it.
        if (preloadGameSceneName_ == sceneName) return;
        // Kept, it would be the scene activated for the next match, whatever that match's mode.
        DiscardHeldGamePreload();
    }
    preloadGameSceneOp = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    if (!preloadGameSceneOp) return;
    // Set in the same step as the request, so the scene cannot activate before the hold is in
    // place.
    preloadGameSceneOp->SetAllowSceneActivation(false);
    preloadGameSceneName_ = sceneName;
    // The load's scene record is the newest one of that name.
    preloadGameScene_ = {};
    for (int i = engine::SceneManager::sceneCount() - 1; i >= 0; --i) {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        // A scene of that name that is already loaded belongs to an earlier load; taking it would
        // make a later discard unload the wrong scene. When no record fits, preloadGameScene_
        // stays invalid and DiscardHeldLoad leaves the load held.
        if (scene.name() == sceneName && !scene.isLoaded()) {
            preloadGameScene_ = scene;
            break;
        }
    }
}

void SceneTransitionManager::DiscardHeldGamePreload() {
    // The routine receives its own copies of the operation and the scene, so the members can be
    // cleared at once and are free for the next preload while the discard is still running.
    if (preloadGameSceneOp) StartRoutine(DiscardHeldLoad(preloadGameSceneOp, preloadGameScene_));
    preloadGameSceneOp.reset();
    preloadGameSceneName_.clear();
    preloadGameScene_ = {};
}

engine::Routine SceneTransitionManager::DiscardHeldLoad(engine::AsyncOperationPtr load, engine::Scene scene) {
    // A held load cannot be cancelled: its scene record goes first, so that when the load is let through it
    // finds nothing to build and just ends.
    const engine::AsyncOperationPtr unload =
        scene.IsValid() ? engine::SceneManager::UnloadSceneAsync(scene) : engine::AsyncOperationPtr{};
    if (!unload) {
        // Let through, it would build the scene; held, it only waits until the next reboot clears it.
        engine::Log::Warning("SceneTransitionManager: a held preload of another scene stays held");
        co_return;
    }
    while (!unload->isDone()) co_await engine::NextFrame{};
    load->SetAllowSceneActivation(true);
}

namespace {

bool ReadyForActivation(const engine::AsyncOperationPtr& op) {
    // Ready means held and waiting at 0.9. A missing load, one already let through, or one at 0.5
    // gives false.
    return op && !op->allowSceneActivation() && op->progress() == 0.9f;
}

}  // namespace

bool SceneTransitionManager::IsGameSceneReadyForActivation() const {
    return ReadyForActivation(preloadGameSceneOp);
}

bool SceneTransitionManager::IsMenuSceneReadyForActivation() const {
    return ReadyForActivation(preloadMenuSceneOp);
}

void SceneTransitionManager::PreloadMenuScene() {
    preloadMenuSceneOp = engine::SceneManager::LoadSceneAsync(menuSceneName, engine::LoadSceneMode::Single);
    if (preloadMenuSceneOp) preloadMenuSceneOp->SetAllowSceneActivation(false);
}

void SceneTransitionManager::ActivateMenuScene() {
    // Raised before the menu is let in, so listeners run while the scene being left is still
    // there.
    OnMenuLoad.NotifyAction();
    if (preloadMenuSceneOp) {
        preloadMenuSceneOp->SetAllowSceneActivation(true);
        preloadMenuSceneOp.reset();
        return;
    }
    // Without a held preload, or when its request returned nothing, the menu is loaded directly.
    engine::SceneManager::LoadSceneAsync(menuSceneName, engine::LoadSceneMode::Single);
}

engine::RoutineHandle SceneTransitionManager::ActivateGameSceneAndUnloadMenuScene(GameModeType gameModeType) {
    // The name is looked up here, so an unknown mode throws to the caller instead of inside the
    // routine.
    return StartRoutine(LoadGameWhenArenaIsAlreadyLoaded(GetSceneName(gameModeType)));
}

engine::Routine SceneTransitionManager::LoadGameWhenArenaIsAlreadyLoaded(std::string gameSceneName) {
    // Taken before the first wait, because the scene to unload is the one active at the time of
    // the call; the active scene may change while the arena loads.
    const engine::Scene previous = engine::SceneManager::GetActiveScene();
    const engine::WaitUntil arenaLoaded{[this] { return arenaLoadingState_ == ::ArenaLoadingState::Loaded; }};
    // Has no time limit: after a failed arena load the state returns to NotLoaded and this keeps
    // waiting, which is why the arena routine offers the restart.
    co_await arenaLoaded;

    engine::AsyncOperationPtr gameLoad;
    if (preloadGameSceneOp && preloadGameSceneName_ == gameSceneName)
        gameLoad = preloadGameSceneOp;
    else if (preloadGameSceneOp)
        DiscardHeldGamePreload();  // held for another mode's scene
    if (!gameLoad)
        gameLoad = engine::SceneManager::LoadSceneAsync(gameSceneName, engine::LoadSceneMode::Additive);
    if (!gameLoad) {
        engine::Log::Error("SceneTransitionManager: cannot load the match scene " + gameSceneName);
        co_return;
    }
    // Has to come before the waits below: a preload still held would not finish, and the routine
    // would hang.
    gameLoad->SetAllowSceneActivation(true);

    engine::AsyncOperationPtr unload;
    if (previous.IsValid() && previous.isLoaded()) unload = engine::SceneManager::UnloadSceneAsync(previous);
    while (unload && !unload->isDone()) co_await engine::NextFrame{};
    while (!gameLoad->isDone()) co_await engine::NextFrame{};

    // Clears the preload only if it is still the one used here. A different preload requested
    // during the waits stays held for its own match.
    if (preloadGameSceneOp == gameLoad) {
        preloadGameSceneOp.reset();
        preloadGameSceneName_.clear();
        preloadGameScene_ = {};
    }
    OnGameLoad.NotifyAction();
}

// ---- Arenas ----

engine::RoutineHandle SceneTransitionManager::LoadArenaInBackground(
    std::shared_ptr<GameModeData> gameModeData, float smoothInDelaySeconds) {
    // The arena is chosen before the routine starts, and the routine keeps its own copy. The model
    // is therefore not needed during the load, and a random league pick is made once per call.
    return StartRoutine(LoadArenaInBackgroundRoutine(GetArena(gameModeData.get()), smoothInDelaySeconds));
}

engine::Routine SceneTransitionManager::LoadArenaInBackgroundRoutine(ArenaData arena,
                                                                     float smoothInDelaySeconds) {
    // One arena scene at a time.
    if (arenaLoadingState_ != ::ArenaLoadingState::NotLoaded) co_return;
    // Remembered beyond this load: LoadArenaForMatchScene loads the same arena again, and
    // OnSceneLoaded ignores scenes until a first arena is set.
    lastArena_ = arena;
    arenaLoadingState_ = ::ArenaLoadingState::Loading;

    // Shared with the download routine, which writes the outcome. False later means that the
    // download failed and, with its error popup requested here, has already offered the restart;
    // the scene load is still tried.
    auto downloaded = std::make_shared<bool>(false);
    if (DLCManager* dlc = DLCManager::instance()) {
        engine::Routine downloading = dlc->LoadAssetWithProgress(arena.arenaAsset, true, downloaded);
        co_await std::move(downloading);
    } else {
        engine::Log::Warning(
            "SceneTransitionManager: no content manager; loading the arena without a download");
        *downloaded = true;
    }

    // The delay starts after the download and adds to it: a 2 s download with a 0.5 s delay starts
    // the scene load after about 2.5 s. Zero or less skips the wait.
    if (smoothInDelaySeconds > 0.0f) co_await engine::WaitSeconds{smoothInDelaySeconds};

    handle = engine::AssetCatalogue::Current().LoadSceneAsync(
        arena.arenaAsset, engine::LoadSceneMode::Additive, true, kArenaLoadPriority);
    // The member may be emptied or replaced during the wait. This copy keeps the load's own result
    // and its Id, which is compared with the member after a failure.
    const engine::AssetHandle<engine::LoadedScene> loading = handle;
    co_await loading;

    if (loading.Status() != engine::AssetOperationStatus::Succeeded) {
        // Nothing was loaded, so the next match may try again; a match waiting for this arena could never
        // start, so the player is offered the restart (unless the failed download has offered it already).
        engine::Log::Error("SceneTransitionManager: the arena scene " + arena.arenaAsset +
                           " could not be loaded: " + loading.Error());
        // A load released on purpose (a reboot's reset, the menu) has nobody waiting for it: no popup then.
        if (handle.Id() == loading.Id()) {
            ReleaseArenaHandle();
            arenaLoadingState_ = ::ArenaLoadingState::NotLoaded;
            if (*downloaded) ShowDownloadFailure();
        }
        co_return;
    }
    if (arenaLoadingState_ == ::ArenaLoadingState::Unloading) {
        // The environment was sent away while it was still loading: finish that unload now.
        StartRoutine(UnloadArena());
        co_return;
    }
    // Releases the wait in LoadGameWhenArenaIsAlreadyLoaded. The arena becomes the active scene
    // later, when the match scene arrives in OnSceneLoaded.
    arenaLoadingState_ = ::ArenaLoadingState::Loaded;
}

// Loads the remembered arena for a match scene that came in without one, for example after the
// menu dropped it. OnSceneLoaded has already set the state to Loading. No download step runs here,
// and since the match scene is already present, this routine activates the arena and lifts the
// curtain itself.
engine::Routine SceneTransitionManager::LoadArenaForMatchScene() {
    if (!lastArena_) co_return;
    handle = engine::AssetCatalogue::Current().LoadSceneAsync(
        lastArena_->arenaAsset, engine::LoadSceneMode::Additive, true, kArenaLoadPriority);
    const engine::AssetHandle<engine::LoadedScene> loading = handle;
    co_await loading;
    if (loading.HasResult()) {
        // Comes before HideCurtain, so the arena is the active scene by the time the player can
        // see it.
        engine::SceneManager::SetActiveScene(loading.Result().scene);
        HideCurtain();
        arenaLoadingState_ = ::ArenaLoadingState::Loaded;
    } else {
        engine::Log::Error("SceneTransitionManager: the arena scene of the match could not be loaded: " +
                           loading.Error());
        if (handle.Id() == loading.Id()) {
            ReleaseArenaHandle();
            // The match scene is in and waits behind the curtain for an arena that will not come: without
            // the restart offer the player would be left there. A load released on purpose (reboot, menu)
            // has nobody waiting for it.
            ShowDownloadFailure();
        }
        arenaLoadingState_ = ::ArenaLoadingState::NotLoaded;
    }
}

void SceneTransitionManager::UnloadEnvironment() {
    // Separates a load still running, which cannot be unloaded yet, from a finished one. An
    // invalid handle counts as neither and is dealt with first.
    const bool loading = handle.IsValid() && !handle.IsDone();
    if (!handle.IsValid()) {
        // No arena scene to send away.
        arenaLoadingState_ = ::ArenaLoadingState::NotLoaded;
        return;
    }
    // Set before the unload starts: while it stands, neither LoadArenaInBackground nor an arriving
    // match scene begins another arena load.
    arenaLoadingState_ = ::ArenaLoadingState::Unloading;
    // A load still under way is unloaded as soon as it ends (see the arena routine).
    if (!loading) StartRoutine(UnloadArena());
}

engine::Routine SceneTransitionManager::UnloadArena() {
    // The unload needs the handle, so it is emptied only after success; emptying it earlier would
    // lose the way to reach the scene.
    const engine::AssetOperation unloading = engine::AssetCatalogue::Current().UnloadSceneAsync(handle);
    co_await unloading;
    if (unloading.Status() == engine::AssetOperationStatus::Succeeded) {
        // The catalogue has released the handle with the unload.
        handle = {};
        arenaLoadingState_ = ::ArenaLoadingState::NotLoaded;
    } else {
        engine::Log::Error("SceneTransitionManager: the arena scene could not be unloaded: " +
                           unloading.Error());
    }
}

// Can be called repeatedly: after the first call the handle is empty and nothing is released
// twice. Arena routines still waiting see the changed Id and treat their load as given up.
void SceneTransitionManager::ReleaseArenaHandle() {
    if (handle.IsValid()) engine::AssetCatalogue::Current().Release(handle);
    handle = {};
}

void SceneTransitionManager::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
    (void)mode;
    if (!lastArena_) return;
    const std::string name = scene.name();
    if (name == menuSceneName) {
        // The single-mode load took the arena scene with it.
        arenaLoadingState_ = ::ArenaLoadingState::NotLoaded;
        engine::SceneManager::SetActiveScene(scene);
        ReleaseArenaHandle();
        return;
    }
    if (!IsMatchScene(name)) return;
    switch (arenaLoadingState_) {
        // The arena was dropped or never finished loading, so it is loaded now. Loading is set
        // before the routine starts, which keeps a second request from starting another load.
        case ::ArenaLoadingState::NotLoaded:
            arenaLoadingState_ = ::ArenaLoadingState::Loading;
            StartRoutine(LoadArenaForMatchScene());
            break;
        case ::ArenaLoadingState::Loaded:
            // The state alone does not prove that there is a scene to activate, so the result is
            // checked before it is read.
            if (handle.HasResult()) {
                engine::SceneManager::SetActiveScene(handle.Result().scene);
                HideCurtain();
            }
            break;
        case ::ArenaLoadingState::Loading:
        case ::ArenaLoadingState::Unloading:
            break;
    }
}

void SceneTransitionManager::HideCurtain() {
    if (PopupFactory* factory = PopupFactory::instance()) factory->HideSceneTransition();
}

void SceneTransitionManager::ShowDownloadFailure() {
    // The popup's callback is the static ReloadGame, so it does not depend on a DLCManager
    // instance being alive. Without a popup factory nothing is shown.
    if (PopupFactory* factory = PopupFactory::instance())
        factory->ShowSimpleErrorPopup(DLCManager::DownloadFailedText, &DLCManager::ReloadGame);
}

// ---- Arena choice ----

const ArenaData& SceneTransitionManager::ArenaAt(int index) const {
    // Comes before the clamp, which needs a valid range: an empty list would make `last` -1, below
    // the lower bound of 0.
    if (!environment || environment->arenas.empty())
        throw std::logic_error("SceneTransitionManager has no arenas in its environment configuration");
    const std::vector<ArenaData>& arenas = environment->arenas;
    // Fewer arenas than the rules assume play in the last one rather than outside the list.
    const int last = static_cast<int>(arenas.size()) - 1;
    // With two arenas, index 2 is clamped to 1 and plays in the second; index -1 plays in the
    // first.
    return arenas[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// Picks the arena by game mode and returns a copy, which callers can keep independently of the
// configuration. A null model and modes without a rule of their own get the first arena.
ArenaData SceneTransitionManager::GetArena(const GameModeData* gameModeData) const {
    if (gameModeData == nullptr) return ArenaAt(0);
    const GameFlowLinks& links = GameFlowLinks::Current();
    switch (links.GameModeOf(*gameModeData)) {
        case GameModeType::FreeKicks:
            return LeagueArena(links.LeagueIdOf(*gameModeData));
        case GameModeType::Tournament: {
            const std::optional<int> arenaId = links.CurrentTournamentArenaId();
            // No current tournament means the second arena, whereas a negative id from an existing
            // one means the first.
            if (!arenaId) return ArenaAt(1);
            return ArenaAt(*arenaId < 0 ? 0 : *arenaId);
        }
        case GameModeType::Minigame_Targets:
        case GameModeType::Minigame_Power:
        case GameModeType::Minigame_GoalSize:
        case GameModeType::Minigame_JustShooting: {
            // Called for its check only: it throws when the configuration is missing or empty,
            // before the loop below dereferences it.
            ArenaAt(0);  // the list exists
            // The first arena in list order whose id contains "Minigame" wins, whichever minigame
            // is played; without one the third arena is used.
            for (const ArenaData& arena : environment->arenas)
                if (arena.arenaId.find("Minigame") != std::string::npos) return arena;
            return ArenaAt(2);
        }
        case GameModeType::IntroMatch:
            return ArenaAt(2);
        default:
            return ArenaAt(0);
    }
}

// Follows a chain of lookups: league id, league definition, a random arena id from its list, the
// arena model, and finally the configured arena. A missing link up to the model gives the first
// arena as configured.
ArenaData SceneTransitionManager::LeagueArena(const std::optional<std::string>& leagueId) const {
    const GameFlowLinks& links = GameFlowLinks::Current();
    // Goes ahead of the league lookup, so it works without a profile or configuration. 0 is a real
    // choice, the first arena; only negative values mean none.
    if (const int forced = links.SelectedArena(); forced >= 0) return ArenaAt(forced);

    const auto config = links.GameConfig();
    const auto profile = links.UserProfile();
    if (!config || !config->arenasConfig || !profile || !profile->gameProfile || !leagueId) return ArenaAt(0);
    const Online::Server::Models::ArenasConfig& arenas = *config->arenasConfig;
    const auto league = arenas.newLeaguesDefinitionsDict.find(*leagueId);
    if (league == arenas.newLeaguesDefinitionsDict.end()) return ArenaAt(0);

    const std::vector<std::string>& arenaIds = league->second.arenaIdsList;
    // Checked before the random pick, which needs at least one id to choose from.
    if (arenaIds.empty()) return ArenaAt(0);
    const std::string& pickedId = SceneObjectExtensions::GetRandom(arenaIds);
    const auto model = arenas.arenaDataModelsDict.find(pickedId);
    if (model == arenas.arenaDataModelsDict.end()) return ArenaAt(0);

    const ArenaData* chosen = &ArenaAt(0);
    for (const ArenaData& arena : environment->arenas) {
        // The server's environmentId is matched against displayName, not arenaId, so renaming an
        // arena for display breaks this link. The first match wins; without one the first arena
        // stays chosen.
        if (arena.displayName == model->second.environmentId) {
            chosen = &arena;
            break;
        }
    }
    // The model's goalkeeper takes precedence, even when the arena is the fallback. It goes into a
    // new ArenaData, so the shared configuration entry keeps its own.
    if (chosen->goalkeeperID != model->second.goalKeeperId)
        return ArenaData(*chosen, model->second.goalKeeperId);
    return *chosen;
}

// ---- Intents ----

void SceneTransitionManager::SetTargetIntent(std::string action, std::string target,
                                             std::vector<Intent::Pair> pairs) {
    // Replaces an intent set earlier, so only the latest one is kept.
    targetIntent_.emplace(std::move(action), std::move(target), std::move(pairs));
}
