#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "frame/boot/EnvironmentConfig.h"
#include "frame/boot/GameFlowLinks.h"
#include "frame/boot/RebootManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "match/model/GameModeData.h"
#include "online/models/ArenaRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"
#include "scenes/kit/UiTemplates.h"
#include "support/FrameStepping.h"
#include "support/OpenPopups.h"

namespace boot_test {

namespace Models = Online::Server::Models;
using Models::GameModeType;

// A match model of a mode and league; the frame only reads those two, so no participant is loaded.
class TestMatch final : public GameModeData {
public:
    TestMatch(GameModeType mode, std::optional<std::string> league)
        : GameModeData(mode), league(std::move(league)) {}
    void RegisterResult(const ShotResultData& shot) override { (void)shot; }
    bool IsGameFinished() const override { return false; }

    std::optional<std::string> league;
};

// The frame's view of the match, meta and session parts, set by each test.
class FakeLinks : public GameFlowLinks {
public:
    bool initialiserExists = false;
    std::vector<std::shared_ptr<GameModeData>> handedOver;
    bool ingame = false;
    std::vector<std::string>* log = nullptr;
    engine::Ref<engine::GameObject> cameraRig;
    int selectedArena = -1;
    bool ftueReady = true;
    std::optional<int> tournamentArenaId;
    std::shared_ptr<const Models::UserProfile> profile;
    std::shared_ptr<const Models::PublicGameConfig> config;

    bool InitialiserExists() const override { return initialiserExists; }
    void SetGameModeDataOwnership(std::shared_ptr<GameModeData> gameModeData) override {
        handedOver.push_back(std::move(gameModeData));
    }
    bool IsIngame() const override { return ingame; }
    void ForfeitMatch() override {
        ingame = false;
        if (log) log->push_back(engine::Time::timeScale() == 0.0f ? "forfeit at time scale 0" : "forfeit");
    }
    engine::GameObject* CameraControllerObject() const override { return cameraRig.Get(); }
    GameModeType GameModeOf(const GameModeData& model) const override { return model.GameMode(); }
    std::optional<std::string> LeagueIdOf(const GameModeData& model) const override {
        if (const auto* match = dynamic_cast<const TestMatch*>(&model)) return match->league;
        return std::nullopt;
    }
    int SelectedArena() const override { return selectedArena; }
    bool IsFtueReady() const override { return ftueReady; }
    std::optional<int> CurrentTournamentArenaId() const override { return tournamentArenaId; }
    std::shared_ptr<const Models::UserProfile> UserProfile() const override { return profile; }
    std::shared_ptr<const Models::PublicGameConfig> GameConfig() const override { return config; }
};

// Draws taken from a list, so a test picks which element a random choice lands on.
class ScriptedRandom : public engine::RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> draws)
        : engine::RandomSource(1), draws_(std::move(draws)) {}
    std::uint32_t NextUInt32() override {
        if (draws_.empty()) return 0;
        const std::uint32_t next = draws_.front();
        draws_.erase(draws_.begin());
        return next;
    }

private:
    std::vector<std::uint32_t> draws_;
};

// Four arenas whose scenes are local catalogue entries, so nothing needs the network:
// 0 "Arena_Zero" (Env_Zero, GK_A), 1 "Arena_One" (Env_One, GK_B), 2 "Arena_Minigame_Two" (Env_Two, GK_C),
// 3 "Arena_Three" (Env_Three, GK_D).
inline std::shared_ptr<const EnvironmentConfig> TestArenas() {
    auto config = std::make_shared<EnvironmentConfig>();
    const char* ids[] = {"Arena_Zero", "Arena_One", "Arena_Minigame_Two", "Arena_Three"};
    const char* envs[] = {"Env_Zero", "Env_One", "Env_Two", "Env_Three"};
    const char* keepers[] = {"GK_A", "GK_B", "GK_C", "GK_D"};
    for (int i = 0; i < 4; ++i) {
        ArenaData arena;
        arena.arenaId = ids[i];
        arena.displayName = envs[i];
        arena.arenaAsset = std::string("arena/") + ids[i];
        arena.goalkeeperID = keepers[i];
        arena.banner.id = std::string("banner_") + ids[i];
        config->arenas.push_back(arena);
    }
    return config;
}

// A running engine with scenes of the test's own: "Start" (build index 0, where the test's managers live),
// the menu, the match scenes and the arena scenes behind local catalogue addresses. Builders count how
// often each scene was built. Frames are 0.05 s.
class BootWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    BootWorld() : harness(kFrame) {
        links = std::make_shared<FakeLinks>();
        GameFlowLinks::Install(links);
        RebootManager::isReboot = false;
        engine::SceneManager::ClearRegistryForTesting();
        Register("Start", 0);
        for (const char* name : {"MainMenu", "Game", "Minigame_Power", "Minigame_Targets", "Minigame_Curve",
                                 "Minigame_JustShooting"})
            Register(name, -1);
        const std::shared_ptr<const EnvironmentConfig> arenas = TestArenas();
        for (const ArenaData& arena : arenas->arenas) {
            const std::string sceneName = "Scene_" + arena.arenaId;
            Register(sceneName, -1);
            engine::AssetCatalogue::Current().RegisterScene(arena.arenaAsset, sceneName);
        }
        scenes::RegisterUiTemplates();
    }

    ~BootWorld() override {
        GameFlowLinks::Install(nullptr);
        engine::Random::SetShared(nullptr);
        RebootManager::isReboot = false;
        GlobalCallbacks::UnregisterAll();
    }

    void Register(const std::string& name, int buildIndex) {
        auto builder = [this, name](engine::Scene) {
            ++built[name];
            if (onBuild) onBuild(name);
        };
        if (buildIndex >= 0)
            engine::SceneManager::RegisterScene(name, buildIndex, builder);
        else
            engine::SceneManager::RegisterScene(name, builder);
    }

    // Makes a component on a new object, sets it up while the object is off, then wakes it.
    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& setUp = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        T* component = go->AddComponent<T>();
        if (setUp) setUp(*component);
        go->SetActive(true);
        return component;
    }

    SceneTransitionManager* MakeTransitions() {
        return Make<SceneTransitionManager>("SceneTransitionManager",
                                            [](SceneTransitionManager& m) { m.environment = TestArenas(); });
    }

    PopupFactory* MakeFactory() {
        return engine::Templates::Instantiate(scenes::kPopupFactoryTemplate)->GetComponent<PopupFactory>();
    }

    // The simple popups of the factory that are up, by description.
    std::vector<SimplePopupBehaviour*> SimplePopups(const std::string& description) const {
        return test_support::OpenPopups<SimplePopupBehaviour>(description);
    }

    bool Loaded(const std::string& name) const {
        return engine::SceneManager::GetSceneByName(name).isLoaded();
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name(); }

    void Step(int frames = 1) { harness.StepFrames(frames); }
    // As StepUntil, letting worker jobs come back between frames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            Settle();
            if (condition()) return true;
            Step();
        }
        Settle();
        return condition();
    }
    // Frames that do not move the clock until no worker job and no main-thread work is left.
    void Settle() { test_support::SettleWork(harness); }
    // Frames until the condition holds; worker jobs (file reads, catalogue work) are waited for before each
    // frame, so how busy the machine is never decides the outcome.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 200) {
        return test_support::StepUntilDone(harness, condition, maxFrames);
    }

    engine::testing::Harness harness;
    std::shared_ptr<FakeLinks> links;
    std::map<std::string, int> built;
    std::function<void(const std::string&)> onBuild;
};

// A match model of a mode, with a league.
inline std::shared_ptr<GameModeData> Match(GameModeType mode,
                                           std::optional<std::string> league = std::nullopt) {
    return std::make_shared<TestMatch>(mode, std::move(league));
}

}  // namespace boot_test
