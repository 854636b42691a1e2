#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/GlobalCallbacks.h"
#include "services/AdsManager.h"

namespace {

using Result = IRewardedAds::WatchRewardedAdResult;

// Every watch of the ads stand-in ends with exactly one callback, whatever cuts it short.
class AdsStandinTest : public ::testing::Test {
public:
    void SetUp() override {
        object = engine::GameObject::Create("AdsManager");
        ads = object->AddComponent<AdsManager>();
    }
    void TearDown() override {
        if (AdsManager::exists()) engine::DestroyImmediate(object);
    }
    IRewardedAds::RewardedAdCallback Record() {
        return [this](const Result& result) { results.push_back(result.success ? "ok" : result.error); };
    }

    engine::testing::Harness harness;
    engine::GameObject* object = nullptr;
    AdsManager* ads = nullptr;
    std::vector<std::string> results;
};

TEST_F(AdsStandinTest, IsTheInstalledAdsWhileItLives) {
    EXPECT_EQ(IRewardedAds::Instance(), ads);
    EXPECT_TRUE(IRewardedAds::Available());
    engine::DestroyImmediate(object);
    EXPECT_EQ(IRewardedAds::Instance(), nullptr);
    EXPECT_FALSE(IRewardedAds::Available());
    IRewardedAds::Watch(Record());
    EXPECT_EQ(results, std::vector<std::string>{"No rewarded ads in this game"});
}

struct WatchCase {
    std::string name;
    std::function<void(AdsStandinTest&)> during;  // after the watch has started
    std::vector<std::string> expected;
};

void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsWatchTest : public AdsStandinTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(AdsWatchTest, CallsBackOnce) {
    ads->WatchRewardedAd(Record());
    GetParam().during(*this);
    for (int i = 0; i < 5; ++i) harness.Step(0.1f);
    EXPECT_EQ(results, GetParam().expected);
    if (AdsManager::exists()) {
        EXPECT_FALSE(ads->IsWatching());
    }
}

const WatchCase kWatchCases[] = {
    {"Rewarded", [](AdsStandinTest&) {}, {"ok"}},
    {"NotRewarded", [](AdsStandinTest& t) { t.ads->nextWatchRewards = false; }, {"Ad cancelled"}},
    {"ASecondWatchWhileOnePlays",
     [](AdsStandinTest& t) { t.ads->WatchRewardedAd(t.Record()); },
     {"A rewarded ad is playing already", "ok"}},
    {"ASoftReboot", [](AdsStandinTest&) { GlobalCallbacks::OnRebootGame.NotifyAction(); }, {"Ad cancelled"}},
    {"TheManagerGoes", [](AdsStandinTest& t) { engine::DestroyImmediate(t.object); }, {"Ad cancelled"}},
};

INSTANTIATE_TEST_SUITE_P(Watches, AdsWatchTest, ::testing::ValuesIn(kWatchCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdsStandinTest, WithoutAnAdTheWatchFailsAtOnce) {
    ads->rewardedAdAvailable = false;
    ads->WatchRewardedAd(Record());
    EXPECT_EQ(results, std::vector<std::string>{"No rewarded ad is available"});
}

}  // namespace
