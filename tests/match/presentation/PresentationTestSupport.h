#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Folders.h"
#include "engine/testing/Harness.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/MatchTestSupport.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/presentation/GearLoadingManager.h"
#include "support/FrameStepping.h"
#include "support/TempFolder.h"
#include "support/UiBuild.h"

namespace presentation_test {

using FtueStep = Online::Server::Models::FtueStep;
using GearType = Online::Server::Models::GearType;

// The meta game as the character screens reach it: a hub with a loadout whose changes can be announced,
// and a tutorial manager whose steps the test completes.
class MetaLinks : public match_test::FakeMetaLinks {
public:
    bool tutorialExists = false;
    std::set<FtueStep> completed;
    engine::Event<> loadoutChanged;
    engine::Event<FtueStep> stepCompleted;

    engine::Subscription SubscribeLoadoutChanged(std::function<void()> callback) override {
        return engine::Subscription(loadoutChanged, std::move(callback));
    }
    bool TutorialManagerExists() const override { return tutorialExists; }
    bool IsStepCompleted(FtueStep step) const override { return completed.count(step) != 0; }
    engine::Subscription SubscribeStepCompleted(std::function<void(FtueStep)> callback) override {
        return engine::Subscription(stepCompleted, std::move(callback));
    }

    void SetLoadout(const std::string& characterId, const std::string& ballId) {
        auto model = std::make_shared<LoadoutModel>();
        model->characterId = characterId;
        model->ballId = ballId;
        model->shoeId = "Item_Gear_Shoe_Starter";
        loadout = model;
    }
    void ChangeLoadout(const std::string& characterId, const std::string& ballId) {
        SetLoadout(characterId, ballId);
        loadoutChanged.Raise();
    }
    void CompleteStep(FtueStep step) {
        completed.insert(step);
        stepCompleted.Raise(step);
    }
};

// A running engine with both model loaders, a cache folder of its own and the meta links installed. Tests
// give the loaders data and register the templates the data names.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::SetTemporaryCachePath(folder / "cache");
        MatchMetaLinks::Install(meta);
        engine::GameObject* loaders = engine::GameObject::Create("Loaders");
        characters = loaders->AddComponent<CharacterLoadingManager>();
        gear = loaders->AddComponent<GearLoadingManager>();
    }
    void TearDown() override {
        test_support::SettleWork(harness);
        MatchMetaLinks::Install(nullptr);
        IOnlineSession::SetInstance(nullptr);
        engine::Templates::ClearForTesting();
        engine::Platform::SetTemporaryCachePath("");
    }

    engine::AssetCatalogue& catalogue() { return harness.runtime().Service<engine::AssetCatalogue>(); }

    // An empty template at address; its instances' roots carry the address as their name.
    void RegisterModel(const std::string& address) {
        engine::Templates::Register(address, [](engine::GameObject&) {});
        catalogue().RegisterTemplate(address, address);
    }

    template <class T>
    T Await(const engine::Task<T>& task) {
        return test_support::AwaitResult(harness, task);
    }

    void SoftReboot() { GlobalCallbacks::OnRebootGame.NotifyAction(); }

    test_support::TempFolder folder;
    // Before the engine, so the objects' subscriptions end while the links are still there.
    std::shared_ptr<MetaLinks> meta = std::make_shared<MetaLinks>();
    engine::testing::Harness harness;
    CharacterLoadingManager* characters = nullptr;
    GearLoadingManager* gear = nullptr;
};

// The address a loaded template names; empty for none.
inline std::string AddressOf(const std::optional<engine::LoadedTemplate>& model) {
    return model ? model->address : std::string();
}

}  // namespace presentation_test
