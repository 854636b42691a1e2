#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/text/WallClock.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "meta/economy/BagsManager.h"
#include "meta/economy/ShopManager.h"
#include "online/models/CommonRecords.h"
#include "support/BuyPanels.h"
#include "support/MetaTestSupport.h"

namespace economy_test {

using Online::Server::Models::CurrencyValue;

using test_support::CoinsPanel;
using test_support::GemsPanel;

// Any other panel records the options it was opened with.
class RecordingPanel : public BaseUIPanel {
public:
    void Init(UIPanelOptionsPtr options) override { opened.push_back(std::move(options)); }
    std::vector<UIPanelOptionsPtr> opened;
};

// The menu's container as the economy screens will have it: the buy panels (206, 207), the
// not-enough-currency popup (204), the no-ad popup (205) and the rewards panel (13).
class EconomyPanels : public BaseUIContainer {
public:
    engine::Ref<CoinsPanel> coins;
    engine::Ref<GemsPanel> gems;
    std::map<UIPanel, engine::Ref<RecordingPanel>> recording;

    using BaseUIContainer::GetPanel;
    BaseUIPanel* GetPanel(UIPanel panel) override {
        if (panel == UIPanel::NotEnoughCurrencyBuyPopup) return coins.Get();
        if (panel == UIPanel::NotEnoughGemsBuyPopup) return gems.Get();
        auto it = recording.find(panel);
        return it == recording.end() ? nullptr : it->second.Get();
    }
    // How often a recording panel was opened.
    std::size_t Opened(UIPanel panel) const {
        auto it = recording.find(panel);
        return it == recording.end() || !it->second ? 0 : it->second->opened.size();
    }
};

// Rewards handed to the reveal.
class RecordingReveal : public IRewardsReveal {
public:
    RecordingReveal() { SetInstance(this); }
    ~RecordingReveal() override { ClearInstance(this); }
    RecordingReveal(const RecordingReveal&) = delete;
    RecordingReveal& operator=(const RecordingReveal&) = delete;

    void Show(std::shared_ptr<BagRewardsPopupOptions> options) override {
        shown.push_back(std::move(options));
    }
    std::vector<std::shared_ptr<BagRewardsPopupOptions>> shown;
};

// Rewarded ads on the test's word: whether one is available and whether the next watches earn their reward.
// Like a real video, a watch ends a frame later with the server-call spinner up meanwhile; a soft reboot cuts
// it short. Installed over the game's ads manager once the menu is reached.
class ScriptedAds : public engine::Behaviour, public IRewardedAds {
public:
    bool rewardedAdAvailable = true;
    bool nextWatchRewards = true;
    int watches = 0;

    bool IsRewardedAdAvailable() const override { return rewardedAdAvailable; }
    void WatchRewardedAd(RewardedAdCallback callback) override {
        if (!callback) return;
        if (pending_ || !rewardedAdAvailable) {
            callback(Result(NotAvailableError));
            return;
        }
        pending_ = std::move(callback);
        spinner_ = std::make_unique<ServerCallSpinner>(true);
        framesLeft_ = 1;
    }

protected:
    void Awake() override {
        IRewardedAds::SetInstance(this);
        GlobalCallbacks::OnRebootGame.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { Finish(Result("Ad cancelled")); }));
    }
    void Update() override {
        if (!pending_ || framesLeft_-- > 0) return;
        Finish(nextWatchRewards ? Result("") : Result("Ad cancelled"));
    }
    void OnDestroy() override {
        GlobalCallbacks::OnRebootGame.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        Finish(Result("Ad cancelled"));
        IRewardedAds::ClearInstance(this);
    }

private:
    WatchRewardedAdResult Result(const std::string& error) {
        WatchRewardedAdResult result;
        result.success = error.empty();
        result.error = error;
        if (result.success) {
            ++watches;
            result.adUnit = "DummyAdUnit";
            result.adPlacement = "DummyAdPlacement";
            result.adInstanceName = "Dummy";
            result.adInstanceId = "instance-" + std::to_string(watches);
            result.customAdId = "custom-" + std::to_string(watches);
        }
        return result;
    }
    void Finish(const WatchRewardedAdResult& result) {
        spinner_.reset();
        RewardedAdCallback callback = std::move(pending_);
        pending_ = nullptr;
        if (callback) callback(result);
    }

    RewardedAdCallback pending_;
    std::unique_ptr<ServerCallSpinner> spinner_;
    int framesLeft_ = 0;
};

// The game booted against the stand-in with the wall clock in the test's hand (the stand-in reads the same
// clock), so the client's countdowns and the stand-in's timers move together.
class EconomyE2E : public meta_test::MetaE2E {
protected:
    static constexpr std::int64_t kStart = 1740571200;  // 2025-02-26T12:00:00Z

    void SetUp() override {
        meta_test::MetaE2E::SetUp();
        clock = std::make_shared<engine::ManualWallClock>(TimerUtility::ConvertToDateTime(kStart));
        engine::WallClock::Set(clock);
    }
    void TearDown() override {
        if (server) server->SetRequestObserver(nullptr);
        meta_test::MetaE2E::TearDown();
        engine::WallClock::Set(nullptr);
    }

    static BagsManager* Bags() { return Host()->BagsManager(); }
    static ShopManager* Shop() { return Host()->ShopManager(); }
    ScriptedAds* Ads() { return ads.Get(); }
    // The menu reached, with the test's ads installed.
    void ReachMenu() {
        meta_test::MetaE2E::ReachMenu();
        engine::GameObject* go = engine::GameObject::Create("ScriptedAds");
        engine::DontDestroyOnLoad(go);
        ads = engine::Ref<ScriptedAds>(go->AddComponent<ScriptedAds>());
    }
    engine::Ref<ScriptedAds> ads;

    // Moves the wall clock on, then runs one second of game time: the hub's once-a-second loop ticks once.
    void Tick(std::int64_t seconds) {
        clock->Advance(engine::TimeSpan::FromSeconds(static_cast<double>(seconds)));
        Run(1.0f);
    }

    template <class T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        if constexpr (!std::is_void_v<T>) return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }

    // Changes a fixture document of the stand-in's content folder ("config.json", "shop.json"); the stand-in
    // reads a changed file again.
    void EditFixtureFile(const std::string& name,
                         const std::function<void(nlohmann::json& document)>& change) {
        const std::string path = folder / ("content/fixtures/" + name);
        std::ifstream in(path);
        nlohmann::json document = nlohmann::json::parse(in);
        in.close();
        change(document);
        std::ofstream(path) << document.dump();
    }
    void EditConfig(const std::function<void(nlohmann::json& config)>& change) {
        EditFixtureFile("config.json", change);
    }

    // The scene's container becomes one with the economy panels.
    EconomyPanels* MakePanels() {
        engine::GameObject* root = engine::GameObject::Create("EconomyPanels");
        auto* container = root->AddComponent<EconomyPanels>();
        container->coins = engine::GameObject::Create("Coins", root->transform())->AddComponent<CoinsPanel>();
        container->gems = engine::GameObject::Create("Gems", root->transform())->AddComponent<GemsPanel>();
        for (UIPanel id :
             {UIPanel::NotEnoughCurrencyPopup, UIPanel::AdNotAvailablePopup, UIPanel::BagRewardsPopup}) {
            auto* panel = engine::GameObject::Create(UIPanelName(id), root->transform())
                              ->AddComponent<RecordingPanel>();
            panel->myPanelType = id;
            container->recording[id] = engine::Ref<RecordingPanel>(panel);
        }
        return container;
    }

    // Bodies of the requests the stand-in gets from here on, by game API path.
    void ObserveBodies() {
        server->SetRequestObserver([this](const standin::ApiRequest& request) {
            std::lock_guard lock(bodiesMutex);
            bodies[request.fullPath.substr(std::string("/api/v1").size())].push_back(request.json);
        });
    }
    std::vector<nlohmann::json> Bodies(const std::string& path) {
        std::lock_guard lock(bodiesMutex);
        return bodies[path];
    }

    std::int32_t StandinAmount(const std::string& currency) {
        const standin::PlayerData player = StandinPlayer();
        const auto& held = player.game().inventoryProfile.currenciesDict;
        auto it = held.find(currency);
        return it == held.end() ? 0 : it->second.value;
    }
    static std::int32_t CachedAmount(const std::string& currency) {
        const auto& held = CachedGame().inventoryProfile.currenciesDict;
        auto it = held.find(currency);
        return it == held.end() ? 0 : it->second.value;
    }
    static std::map<std::string, std::int32_t> Amounts(
        const Online::Server::Models::InventoryProfile& inventory) {
        std::map<std::string, std::int32_t> amounts;
        for (const auto& [id, value] : inventory.currenciesDict) amounts[id] = value.value;
        return amounts;
    }
    // The client's inventory is the stand-in's.
    void ExpectWalletsAgree() {
        EXPECT_EQ(Amounts(StandinPlayer().game().inventoryProfile), Amounts(CachedGame().inventoryProfile));
    }

    // The popups on screen, by description.
    static std::vector<std::string> PopupTexts() {
        std::vector<std::string> texts;
        for (SimplePopupBehaviour* popup : AllSimplePopups())
            texts.push_back(popup->description ? popup->description->text() : std::string());
        return texts;
    }

    std::shared_ptr<engine::ManualWallClock> clock;
    std::mutex bodiesMutex;
    std::map<std::string, std::vector<nlohmann::json>> bodies;
};

}  // namespace economy_test
