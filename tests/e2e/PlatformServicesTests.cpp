#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "e2e/BootE2ESupport.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/LoadingPanel.h"
#include "services/kits/DesktopAdMediationKit.h"
#include "services/kits/DesktopLocalNotificationKit.h"

namespace boot_e2e {
namespace {

// The platform services of a headless run against the stand-in, with the desktop kits.
class PlatformServicesE2E : public BootE2E {
protected:
    void ReachMenu() {
        Launch();
        ASSERT_TRUE(RunUntil([&] { return AtMenu(); }));
    }
    static std::string CacheFile(const std::string& name) {
        return engine::Platform::TemporaryCachePath() + "/" + name;
    }
    // A file that is missing or cannot be opened reads as an empty string, so callers see it as a
    // failed search or as text that is not JSON.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static DesktopAdMediationKit* AdKit() { return dynamic_cast<DesktopAdMediationKit*>(&Kits::Ads()); }

    // Watches the dummy ad; the player closes it after `watchSeconds` on screen.
    std::optional<WatchRewardedAdResult> WatchDummyAd(float watchSeconds) {
        // Stays empty when no ad becomes available, no card is found or the callback does not come
        // in time, so callers check has_value() before they look inside.
        std::optional<WatchRewardedAdResult> result;
        if (!RunUntil([] { return IRewardedAds::IsAvailable(); }, 600)) return result;
        IRewardedAds::Watch([&result](const WatchRewardedAdResult& r) { result = r; });
        DummyAdCard* card = AdKit() ? AdKit()->Card() : nullptr;
        EXPECT_NE(card, nullptr);
        if (card == nullptr) return result;
        // The card may be destroyed while the frames below run. The Ref then gives null and the
        // click is left out, where the raw pointer would dangle.
        const engine::Ref<DummyAdCard> shown(card);
        // Runs whole frames until their sum reaches watchSeconds, so the card is on screen for
        // that long plus less than one frame.
        for (float t = 0.0f; t < watchSeconds; t += kFrame) Run();
        if (DummyAdCard* still = shown.Get()) still->CloseButton()->onClick.Invoke();
        RunUntil([&result] { return result.has_value(); }, 60);
        return result;
    }

    // Finds the signed-in player's entry by its "aid" and returns its menu time. A missing
    // account, path or integer counts as 0, so a caller can subtract two readings even if nothing
    // was stored before the first.
    std::int64_t StandinMenuPlaytime() const {
        const std::string account = AzureOnlineManager::instance()->UserProfile()->azure_id;
        return server->state().Read([&account](const nlohmann::json& root) -> std::int64_t {
            auto accounts = root.find("accounts");
            if (accounts == root.end() || !accounts->is_object()) return 0;
            for (const nlohmann::json& entry : *accounts) {
                // The type is tested first because value() throws on anything but an object.
                if (!entry.is_object() || entry.value("aid", "") != account) continue;
                const nlohmann::json::json_pointer path("/profile/gp/statp/pt/mpt");
                // The json is const here, so indexing cannot create a missing path; contains() has
                // to confirm it first.
                return entry.contains(path) && entry[path].is_number_integer()
                           ? entry[path].get<std::int64_t>()
                           : 0;
            }
            return 0;
        });
    }
};

TEST_F(PlatformServicesE2E, TheDummyAdIsWatchedToARewardAndToACancel) {
    ReachMenu();
    // Six seconds on screen earn the reward and one second does not, so the two calls lie on
    // either side of the ad's limit.
    const std::optional<WatchRewardedAdResult> watched = WatchDummyAd(6.0f);
    ASSERT_TRUE(watched.has_value());
    EXPECT_TRUE(watched->success) << watched->error;
    EXPECT_EQ(watched->adInstanceName, "Dummy");
    EXPECT_EQ(watched->customAdId.size(), 36u);

    const std::optional<WatchRewardedAdResult> cancelled = WatchDummyAd(1.0f);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_FALSE(cancelled->success);
    EXPECT_EQ(cancelled->error, "Ad cancelled");
    // Both watches, the rewarded and the cancelled one, must have given back what they asked of
    // the loading panel.
    EXPECT_EQ(PopupFactory::instance()->loadingPanel->neededCalls(), 0);

    const std::string events = Read(CacheFile("kit-events.jsonl"));
    EXPECT_NE(events.find(R"("kit":"ads","call":"RewardedVideoRewarded")"), std::string::npos);
    EXPECT_NE(events.find(R"("kit":"analytics","call":"LogEvent","name":"ad_impression")"),
              std::string::npos);
    EXPECT_NE(events.find(R"("kit":"attribution","call":"LogAdRevenue")"), std::string::npos);
}

TEST_F(PlatformServicesE2E, APauseWithAnUnlockingBagWritesItsNotificationToTheScheduleFile) {
    ReachMenu();
    const std::string schedule = CacheFile(DesktopLocalNotificationKit::FileName);
    engine::Device::RaisePause(true);
    // With exceptions turned off, text that is not JSON gives a discarded value, which fails
    // is_object() below and prints the file instead of throwing.
    nlohmann::json file = nlohmann::json::parse(Read(schedule), nullptr, false);
    ASSERT_TRUE(file.is_object()) << Read(schedule);
    // The manager hub's entries: the free bag, the fixture's unlocking bag and the tournament reminder.
    std::vector<std::string> titles;
    std::string bagText;
    for (const nlohmann::json& entry : file["notifications"]) {
        titles.push_back(entry.value("title", ""));
        if (titles.back() == "Your Common is ready!") bagText = entry.value("text", "");
    }
    // Comparing whole vectors fixes the order and the number of entries too; one extra
    // notification fails the test.
    EXPECT_EQ(titles, (std::vector<std::string>{"Free bag!", "Your Common is ready!",
                                                "The tournament has started!"}));
    EXPECT_EQ(bagText, "Open it now and see what is inside.");

    engine::Device::RaisePause(false);
    file = nlohmann::json::parse(Read(schedule), nullptr, false);
    EXPECT_TRUE(file["notifications"].empty()) << "withdrawn in the foreground";
}

TEST_F(PlatformServicesE2E, TheMenuTimeReachesTheStandinWhenAMatchSceneIsEntered) {
    ReachMenu();
    // The account may already hold menu time, so the checks at the end use the difference.
    const std::int64_t before = StandinMenuPlaytime();
    // The start-of-menu checks raise this once the menu shell is there; until then the test does.
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    for (int i = 0; i < 180; ++i) Run();  // three seconds in the menu

    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    transitions->LoadArenaInBackground(LeagueMatch("League_1"), 0.0f);
    transitions->PreloadGameScene(GameModeType::FreeKicks);
    ASSERT_TRUE(RunUntil([&] { return transitions->IsGameSceneReadyForActivation(); }, 600));
    transitions->ActivateGameSceneAndUnloadMenuScene(GameModeType::FreeKicks);
    ASSERT_TRUE(RunUntil([&] { return Hits("/game/record-menu-playtime") == 1u; }, 600));
    // The request being counted does not yet mean that the state has been written, so the new
    // value is waited for separately.
    ASSERT_TRUE(RunUntil([&] { return StandinMenuPlaytime() > before; }, 60));
    EXPECT_GE(StandinMenuPlaytime() - before, 3);
    // The upper bound leaves room for the loading frames but catches a wrong unit: three seconds
    // sent as milliseconds would add about 3000.
    EXPECT_LE(StandinMenuPlaytime() - before, 30);
}

}  // namespace
}  // namespace boot_e2e
