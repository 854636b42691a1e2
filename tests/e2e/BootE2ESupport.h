#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/GameFlowLinks.h"
#include "frame/boot/RebootManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/spine/ContentPaths.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/shot/GameplayCheats.h"
#include "online/catalogue/CatalogueClientSupport.h"
#include "online/models/ProfileRecords.h"
#include "online/session/AzureOnlineManager.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/SplashScreenLoader.h"
#include "services/AdsManager.h"
#include "services/AttributionManager.h"
#include "services/EventStreamTrackingManager.h"
#include "services/PushServiceManager.h"
#include "services/kits/KitEventLog.h"
#include "services/kits/Kits.h"
#include "services/mirelon/AnalyticsApiHost.h"
#include "support/OpenPopups.h"

namespace boot_e2e {

using Online::Server::Models::GameModeType;

// The whole game from its first scene against the stand-in backend (in-process, HTTPS with a test CA), with
// the shipped fixture configuration, profiles, shop and content bundles, preferences and caches of the test's
// own. The player is a returning one unless a test sets returningPlayers to false. Frames are stepped by
// hand; worker jobs (HTTP, downloads, parses) come back between frames (Run).
class BootE2E : public catalogue_test::CatalogueClientTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        // The stand-in reads its content bundles when it is built.
        const std::filesystem::path shipped = std::filesystem::path(GAME_SOURCE_DIR) / "content" / "bundles";
        const std::filesystem::path bundles = std::filesystem::path(folder / "content") / "bundles";
        std::filesystem::create_directories(bundles);
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::copy_file(entry.path(), bundles / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        catalogue_test::CatalogueClientTest::SetUp();

        engine::Device::ResetForTesting();
        // Whatever this machine's region, no consent form unless a test asks for one; the kits start afresh.
        ResetServicesProcessState();
        KitSettings kits;
        kits.consentRequired = KitSettings::ConsentRequirement::No;
        Kits::InstallDesktop(kits);
        engine::Random::SetShared(std::make_shared<engine::RandomSource>(20240501u));
        RebootManager::isReboot = false;
        GameplayCheats::Arena::SelectedArena = -1;
        if (termsAccepted) engine::Preferences::SetInt("TOS", 1);
        engine::AssetCatalogue::Current().SetStaticContentBaseUrl(server->StaticBaseUrl());
        // The shipped content folder, as the launcher adds it.
        engine::AssetCatalogue::Current().AddContentFolder(ContentPaths::Root());
        scenes::RegisterAll();
        bootBuilds = 0;
        sceneWatch =
            engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene scene, engine::LoadSceneMode) {
                if (scene.name() == scenes::kFirstScene) ++bootBuilds;
            });
    }

    void TearDown() override {
        engine::SceneManager::sceneLoaded().Unsubscribe(sceneWatch);
        // The session owner goes first, so its client stops retrying before the stand-in stops.
        if (AzureOnlineManager* online = AzureOnlineManager::instance())
            engine::DestroyImmediate(online->gameObject());
        catalogue_test::CatalogueClientTest::TearDown();
        GameFlowLinks::Install(nullptr);
        Kits::ResetForTesting();
        ResetServicesProcessState();
        engine::Random::SetShared(nullptr);
        engine::Device::ResetForTesting();
        RebootManager::isReboot = false;
    }

    // What the platform services keep for the whole process, as a new process would have it.
    static void ResetServicesProcessState() {
        AttributionManager::ResetProcessStateForTesting();
        AdsManager::ResetProcessStateForTesting();
        PushServiceManager::ResetProcessStateForTesting();
        EventStreamTrackingManager::ResetProcessStateForTesting();
        Mirelon::AnalyticsApiHost::ResetProcessStateForTesting();
    }

    // The fixture profile as a player who has or has not played the intro match.
    void SetIntroPlayedInProfileTemplate(bool played) {
        const std::string path = folder / "content/fixtures/profile.json";
        std::ifstream in(path);
        nlohmann::json profile = nlohmann::json::parse(in);
        nlohmann::json& root = profile.contains("up") ? profile["up"] : profile;
        root["gp"]["fp"]["imp"] = played;
        std::ofstream(path) << profile.dump();
    }

    void Launch() { engine::SceneManager::LoadSceneAsync(scenes::kFirstScene); }

    void Run(float dt = kFrame) {
        harness.Step(dt);
        Settle();
    }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Run(dt);
        }
        return condition();
    }
    // Frames without waiting for worker jobs, for replies the stand-in holds back on purpose.
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) harness.Step(dt);
    }

    static bool Loaded(const std::string& name) {
        return engine::SceneManager::GetSceneByName(name).isLoaded();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    static SplashScreenLoader* Splash() {
        engine::GameObject* canvas = engine::GameObject::Find("Splash");
        return canvas ? canvas->GetComponent<SplashScreenLoader>() : nullptr;
    }

    // At the menu with every start-up step done and no reboot running.
    bool AtMenu() const {
        return Loaded("MainMenu") && !Loaded(scenes::kFirstScene) && !RebootManager::isReboot &&
               AzureOnlineManager::exists();
    }

    // A tap at the middle of the object on screen, through the hit test.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto* rect = engine::RectTransform::Ensure(go);
        rect->ForceUpdateRectTransforms();
        const auto corners = rect->GetWorldCorners();
        engine::testing::InputScript input(harness);
        input.Tap({(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f});
        Settle();
    }

    // The simple popups on screen with that text.
    static std::vector<SimplePopupBehaviour*> SimplePopups(const std::string& description) {
        return test_support::OpenPopups<SimplePopupBehaviour>(description);
    }
    static std::vector<BlockingPopupBehaviour*> BlockingPopups(const std::string& description) {
        return test_support::OpenPopups<BlockingPopupBehaviour>(description);
    }

    // A league match of the signed-in player, as the league screen makes it (the model takes the player's
    // character and stats from the hub's loadout manager).
    static std::shared_ptr<FreeKicksGameModeData> LeagueMatch(const std::string& league) {
        return std::make_shared<FreeKicksGameModeData>(GameModeType::FreeKicks, league);
    }

    bool termsAccepted = true;
    int bootBuilds = 0;
    std::uint64_t sceneWatch = 0;
    prefs_test::PrefsFolder prefs;
};

}  // namespace boot_e2e
