/*
 * Drives the home menu in a running scene and checks which objects show, where they stand and how
 * many listeners the events hold. A test first changes the player fixture if it needs to, then
 * reaches the menu, and only then looks objects up by their path. From there it fires events,
 * opens or closes panels and runs frames. The mission source is installed globally, so the fixture
 * takes it out again after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/ui/IMissionButtonSource.h"
#include "menus/home/CharacterLevelBadge.h"
#include "menus/home/MainMenuCharacterLevelBadge.h"
#include "menus/home/MatchOtherRectTransformPositionAndScale.h"
#include "menus/missions/MissionButton.h"
#include "meta/progress/LoadoutManager.h"
#include "online/AzureSdk.h"
#include "support/MenuTestSupport.h"
#include "support/UiBuild.h"

namespace menu_test {
namespace {

using Missions::MissionGroup;

// The missions as their owner would report them.
class FakeMissions : public IMissionButtonSource {
public:
    bool IsLoaded() const override { return loaded; }
    bool CareerRatingTooLow() const override { return ratingTooLow; }
    std::vector<MissionGroup> ActiveMissionGroups() const override { return groups; }

    bool loaded = false;
    bool ratingTooLow = false;
    std::vector<MissionGroup> groups;
};

class ShippedMenuTest : public MenuE2E {
public:
    void SetUp() override {
        // Set ahead of the base SetUp, so the choice already holds while the base does its work.
        withPlainScreens = false;
        MenuE2E::SetUp();
    }
    void TearDown() override {
        // The installed source is static and would outlive the test, so it is removed before the
        // menu is torn down and cannot leak into the next test.
        IMissionButtonSource::Install(nullptr);
        MenuE2E::TearDown();
    }

    // Looks at the inner container, not at the button. Hiding the container leaves the button's
    // listener registered, which is how a hidden button can show itself again.
    static GameObject* MissionsShown() {
        return Find("Panels/BelowTopBar/Container/Right/MissionsButton/Container");
    }
    static CharacterLevelBadge* Badges() {
        return Find("Panels/BelowTopBar/Container/Left/LevelBadge")->GetComponent<CharacterLevelBadge>();
    }
    // The levels whose badge shows, level 1 first.
    static std::vector<int> ShownBadges() {
        // Badges are stored from level 1 upwards, so index 2 is reported as level 3. The result is
        // a list, which makes two badges showing at once a failure as well.
        std::vector<int> shown;
        const auto& badges = Badges()->badges;
        for (std::size_t i = 0; i < badges.size(); ++i)
            if (badges[i]->activeSelf()) shown.push_back(static_cast<int>(i) + 1);
        return shown;
    }
};

struct MissionsCase {
    std::string name;
    bool ratingTooLow;
    std::vector<MissionGroup> groups;
    // The state expected once the missions have loaded; before that each case expects the button
    // to be hidden.
    bool shown;
};

// GoogleTest finds this by its name and uses it to print the case's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const MissionsCase& c, std::ostream* os) {
    *os << c.name;
}

class MissionsButtonTest : public ShippedMenuTest, public ::testing::WithParamInterface<MissionsCase> {};

TEST_P(MissionsButtonTest, ShowsOnceLoadedOnlyForDailyAndWeeklyMissionsAndEnoughRating) {
    const MissionsCase& c = GetParam();
    auto missions = std::make_shared<FakeMissions>();
    missions->ratingTooLow = c.ratingTooLow;
    missions->groups = c.groups;
    ReachTheMenu();
    // The test's missions in place of the hub's mission manager.
    IMissionButtonSource::Install(missions);
    // The button is checked right after the event without running a frame, so it has to react
    // inside the notification itself.
    IMissionButtonSource::MissionProgressChanged.NotifyAction();
    EXPECT_FALSE(MissionsShown()->activeSelf()) << "hidden until the missions have loaded";
    missions->loaded = true;
    IMissionButtonSource::MissionProgressChanged.NotifyAction();
    Settled(2);
    EXPECT_EQ(MissionsShown()->activeSelf(), c.shown);

    // A refresh that changes the missions is heard.
    missions->groups = {MissionGroup::Group_Daily, MissionGroup::Group_Weekly};
    // Together with the new groups this meets both conditions whatever the case started with, so
    // every case ends with the button showing. For the hidden cases this proves that the button
    // was still listening.
    missions->ratingTooLow = false;
    IMissionButtonSource::MissionProgressChanged.NotifyAction();
    EXPECT_TRUE(MissionsShown()->activeSelf());
}

// Daily and weekly missions are needed together, in any order, and a further group between them
// does no harm. A rating that is too low hides the button even when both groups are there.
const MissionsCase kMissionCases[] = {
    {"DailyOnly", false, {MissionGroup::Group_Daily}, false},
    {"DailyAndWeekly",
     false,
     {MissionGroup::Group_Weekly, MissionGroup::Group_Battle_Pass, MissionGroup::Group_Daily},
     true},
    {"WeeklyOnly", false, {MissionGroup::Group_Weekly}, false},
    {"RatingTooLow", true, {MissionGroup::Group_Daily, MissionGroup::Group_Weekly}, false},
    {"NoMissions", false, {}, false},
};

INSTANTIATE_TEST_SUITE_P(Menu, MissionsButtonTest, ::testing::ValuesIn(kMissionCases),
                         [](const ::testing::TestParamInfo<MissionsCase>& info) { return info.param.name; });

TEST_F(ShippedMenuTest, WithNoMissionsKnownTheButtonStaysHiddenAndLetsGoOfTheEventWhenDisabled) {
    ReachTheMenu();
    Settled();
    IMissionButtonSource::Install(nullptr);
    IMissionButtonSource::MissionProgressChanged.NotifyAction();
    EXPECT_FALSE(MissionsShown()->activeSelf());
    // The one listener belongs to the hidden button. Closing the panel that holds it brings the
    // count to 0.
    EXPECT_EQ(IMissionButtonSource::MissionProgressChanged.ListenerCount(), 1u);
    Menu()->ClosePanel(UIPanel::BelowTopBar);
    Settled();
    EXPECT_EQ(IMissionButtonSource::MissionProgressChanged.ListenerCount(), 0u);
}

TEST_F(ShippedMenuTest, TheLevelBadgeShowsTheEquippedCharactersLevelAndSlidesOnALoadoutChange) {
    ReachTheMenu();
    EXPECT_EQ(ShownBadges(), std::vector<int>{3}) << "the returning player's Male_Human is at level 3";
    auto* slider = engine::RectTransform::Ensure(Find("Panels/BelowTopBar/Container/Left/LevelBadge"));
    ASSERT_FLOAT_EQ(slider->anchoredPosition().x, 0.0f);

    // The change plays in two halves: the old badge slides out, the level is swapped out of sight,
    // and the new one slides in. The checks at 0.1 and 0.2 seconds fall on either side of the
    // swap, so they depend on the length of the slide.
    Host()->LoadoutManager()->SelectCharacter("Female_Human");
    RunSeconds(0.1f);
    EXPECT_LT(slider->anchoredPosition().x, -150.0f) << "on its way out";
    EXPECT_EQ(ShownBadges(), std::vector<int>{3}) << "the badge changes once it is out of sight";
    RunSeconds(0.1f);
    EXPECT_EQ(ShownBadges(), std::vector<int>{1});
    // Still to the right of the slide-out position but not necessarily home; the exact 0 is
    // expected only after the menu has settled.
    EXPECT_GT(slider->anchoredPosition().x, MainMenuCharacterLevelBadge::slideOutX) << "on its way back";
    Settled();
    EXPECT_FLOAT_EQ(slider->anchoredPosition().x, 0.0f);
    EXPECT_EQ(ShownBadges(), std::vector<int>{1});
}

TEST_F(ShippedMenuTest, TheLevelBadgeShowsNothingForACharacterNotOwned) {
    // Edited before the menu is reached, so the character is already absent when the badge first
    // reads its level. Level 0 matches no badge, since badges start at level 1.
    EditFixture([](nlohmann::json& game) { game["cp"]["c_d"].erase("Male_Human"); });
    ReachTheMenu();
    EXPECT_EQ(MainMenuCharacterLevelBadge::CurrentCharacterLevel(), 0);
    EXPECT_EQ(ShownBadges(), std::vector<int>{});
}

TEST_F(ShippedMenuTest, TheBadgesListenersGoWhenItIsDisabledOrDestroyed) {
    ReachTheMenu();
    LoadoutManager* loadouts = Host()->LoadoutManager();
    const std::shared_ptr<AzureSdk> sdk = AzureOnlineManager::instance()->SDK();
    // Other parts of the menu may listen to these events too, so the test keeps the starting
    // counts and checks differences of one.
    const std::size_t loadoutListeners = loadouts->OnLoadoutChange.ListenerCount();
    const std::size_t profileListeners = sdk->OnUserProfileCacheUpdated.ListenerCount();
    Menu()->ClosePanel(UIPanel::BelowTopBar);
    Settled();
    EXPECT_EQ(loadouts->OnLoadoutChange.ListenerCount(), loadoutListeners - 1);
    EXPECT_EQ(sdk->OnUserProfileCacheUpdated.ListenerCount(), profileListeners - 1);
    Menu()->ShowPanel(UIPanel::BelowTopBar);
    Settled();
    // Back at exactly the starting count: showing the panel again registers once and leaves no
    // second listener behind.
    EXPECT_EQ(loadouts->OnLoadoutChange.ListenerCount(), loadoutListeners);
    // Destroys at once, so the counts can be read without running a frame. It covers the way out
    // where the panel is destroyed while open and not closed first.
    engine::DestroyImmediate(Find("Panels/BelowTopBar"));
    EXPECT_EQ(loadouts->OnLoadoutChange.ListenerCount(), loadoutListeners - 1);
    EXPECT_EQ(sdk->OnUserProfileCacheUpdated.ListenerCount(), profileListeners - 1);
}

TEST_F(ShippedMenuTest, TheBottomBarsListenersGoWithTheBar) {
    ReachTheMenu();
    // Taken with the menu up, so the six listeners that are to disappear are included.
    const std::size_t closed = GlobalCallbacks::OnPanelClosed.ListenerCount();
    engine::DestroyImmediate(Find("Panels/BottomBar"));
    // The five entries and the home button listened.
    EXPECT_EQ(GlobalCallbacks::OnPanelClosed.ListenerCount(), closed - 6);
    // Closes another panel now that the bar is gone. There is no expectation here; the step passes
    // if the close runs through without the bar's listeners.
    Menu()->ClosePanel(UIPanel::TopBar);
    Settled();
}

TEST_F(ShippedMenuTest, AnEntryWhoseFeatureStillLoadsShowsASpinnerAndCannotBeTappedUntilItIsReady) {
    ReachTheMenu();
    BottomBarButton* events = Entry("EventsEntry");
    bool loading = true;
    // The delegate captures the flag by reference, so changing the local changes the answer
    // without setting the delegate again.
    events->SetFeatureStillLoadingDelegate([&loading] { return loading; });
    // The watch starts when the entry is enabled.
    Menu()->ClosePanel(UIPanel::BottomBar);
    Settled();
    Menu()->ShowPanel(UIPanel::BottomBar);
    Settled(3);
    EXPECT_TRUE(events->spinnerObject->activeSelf());
    EXPECT_FALSE(events->touchAreaObject->activeSelf());
    EXPECT_EQ(events->icon->color(), events->stillLoadingColor);
    loading = false;
    // A single run is enough for the entry to notice that loading has ended and to swap the
    // spinner for the tap area and the normal colour.
    Run();
    EXPECT_FALSE(events->spinnerObject->activeSelf());
    EXPECT_TRUE(events->touchAreaObject->activeSelf());
    EXPECT_EQ(events->icon->color(), events->defaultColor);
    // The gate says loading again, but nobody asks it any more: once ready, the entry stays ready
    // for as long as it remains enabled.
    loading = true;
    Settled(3);
    EXPECT_FALSE(events->spinnerObject->activeSelf()) << "the watch has ended";
    EXPECT_FALSE(Entry("ShopEntry")->spinnerObject->activeSelf()) << "an entry without a gate never spins";
}

TEST_F(ShippedMenuTest, TheDebugButtonIsGoneAndTheDummyAdPanelIsThere) {
    ReachTheMenu();
    EXPECT_EQ(Find("Panels/TopBar/Container/DebugButton"), nullptr);
    EXPECT_TRUE(Menu()->IsPanelSupported(UIPanel::DummyRewardedAdPopup));
    EXPECT_TRUE(Menu()->IsPanelSupported(UIPanel::MainMenuRightPanel));
    EXPECT_TRUE(Menu()->IsPanelSupported(UIPanel::MainMenuBagsPanel));
    EXPECT_TRUE(Menu()->IsPanelSupported(UIPanel::BagUnlockPopup));
    EXPECT_TRUE(Menu()->IsPanelSupported(UIPanel::BagRewardsPopup));
    // Shows that the query can also answer no, which gives the positive answers above their
    // weight.
    EXPECT_FALSE(Menu()->IsPanelSupported(UIPanel::TrainingMenu));
}

TEST_F(ShippedMenuTest, AFollowerSitsOnItsTargetEveryFrame) {
    ReachTheMenu();
    GameObject* target = Find("Panels/BelowTopBar/Container/Right/RankingButton");
    GameObject* follower = nullptr;
    {
        // The scope closes before any frame runs, so the follower is complete, with its target
        // set, when it is first updated.
        test_support::BuildScope scope;
        follower = test_support::Element("Follower", GameObject::Find("MenuUI")->transform());
        follower->AddComponent<MatchOtherRectTransformPositionAndScale>()->otherRectTransform =
            engine::RectTransform::Ensure(target);
    }
    // Scaled after the follower was connected, so the match cannot come from values copied at the
    // start.
    target->transform()->SetLocalScale({1.5f, 1.5f, 1.0f});
    Run();
    // Compared in world space because the two objects have different parents; equal local
    // positions would not put them in the same place.
    EXPECT_NEAR((follower->transform()->position() - target->transform()->position()).magnitude(), 0.0f,
                0.01f);
    EXPECT_FLOAT_EQ(follower->transform()->localScale().x, 1.5f);
}

}  // namespace
}  // namespace menu_test
