#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "match/MatchMetaLinks.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "support/MetaTestSupport.h"

namespace meta_test {
namespace {

using Online::Server::Models::CharacterStatEnum;
using Online::Server::Models::GearType;

// The returning player equips Male_Human (level 3), Item_Gear_Shoe_Starter (2) and Item_Gear_Ball_Starter (2)
// and also owns Ball_Comet (1) and Fox_Hybrid (1).
class LoadoutTest : public MetaE2E {
public:
    using MetaE2E::ResultCodeFault;
    using MetaE2E::SetFault;

    void SetUp() override {
        MetaE2E::SetUp();
        ReachMenu();
        loadout = Host()->LoadoutManager();
        analytics = RecordAnalytics();
        // Registered after the menu is reached, so changes counts what the test itself causes.
        loadout->OnLoadoutChange.Register(
            EmptyVoidDelegate::Callback::Keyed(&changes, [this] { ++changes; }));
    }
    void TearDown() override {
        // The manager is null here when a test has destroyed the hub. Otherwise the callback,
        // which captures this fixture, is removed before the base class takes the game down.
        if (loadout) loadout->OnLoadoutChange.UnregisterAll();
        MetaE2E::TearDown();
    }

    // Runs a selection to its end.
    void Finish(const engine::Task<>& selection) {
        ASSERT_TRUE(RunUntil([&] { return selection.IsCompleted(); }));
        Run();
    }
    const Online::Server::Models::LoadoutModel& StandinLoadout() {
        // The copy is kept in a member because the returned reference points into it. The next
        // call replaces the copy, so an earlier reference must not be used after that.
        standin_ = StandinPlayer();
        return *standin_.game().loadoutProfile.loadouts.front().loadoutModel;
    }

    LoadoutManager* loadout = nullptr;
    std::shared_ptr<RecordingDestination> analytics;
    int changes = 0;
    standin::PlayerData standin_;
};

// The three numbers are separate because a selection can change the loadout without a successful
// save, or save without a new local change.
struct Selection {
    std::string name;
    std::function<void(LoadoutTest&)> run;
    int changes;
    int updateRequests;
    int events;
    std::string standinBall;  // the ball the stand-in holds in the end
};

// GoogleTest finds this overload by argument type and prints the case name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const Selection& s, std::ostream* os) {
    *os << s.name;
}

class LoadoutSelectionTest : public LoadoutTest, public ::testing::WithParamInterface<Selection> {};

TEST_P(LoadoutSelectionTest, ChangesSavesAndReportsOnlyWhatDiffersFromTheSavedLoadout) {
    const Selection& s = GetParam();
    s.run(*this);
    EXPECT_EQ(changes, s.changes);
    // The absolute count works because reaching the menu sends no such request, as the cases
    // expecting 0 show.
    EXPECT_EQ(Hits("/game/update-loadout"), static_cast<std::size_t>(s.updateRequests));
    EXPECT_EQ(analytics->Count("loadout_changed"), s.events);
    EXPECT_EQ(StandinLoadout().ballId, s.standinBall);
    EXPECT_EQ(SpinnerRequests(), 0) << "the save's spinner is given back";
}

// Columns after the lambda are change events, update requests, analytics events and the final
// ball. Going back to the starter ball costs a second save, because the first one made Ball_Comet
// the saved loadout. In the failed-save case the first try gives one change and one request but no
// event; the repeat gives no change, a second request and the single event, hence 1, 2, 1.
const Selection kSelections[] = {
    {"TheEquippedCharacter", [](LoadoutTest& t) { t.Finish(t.loadout->SelectCharacter("Male_Human")); }, 0, 0,
     0, "Item_Gear_Ball_Starter"},
    {"ANewBall", [](LoadoutTest& t) { t.Finish(t.loadout->SelectGear(GearType::Ball, "Ball_Comet")); }, 1, 1,
     1, "Ball_Comet"},
    {"ANewBallAndBackAgain",
     [](LoadoutTest& t) {
         t.Finish(t.loadout->SelectGear(GearType::Ball, "Ball_Comet"));
         t.Finish(t.loadout->SelectGear(GearType::Ball, "Item_Gear_Ball_Starter"));
     },
     2, 2, 2, "Item_Gear_Ball_Starter"},
    {"TheEquippedBall",
     [](LoadoutTest& t) { t.Finish(t.loadout->SelectGear(GearType::Ball, "Item_Gear_Ball_Starter")); }, 0, 0,
     0, "Item_Gear_Ball_Starter"},
    // The failed save keeps the local change; the same ball again changes nothing locally but is saved.
    {"AFailedSaveIsSentAgainAtTheNextSelection",
     [](LoadoutTest& t) {
         t.SetFault("/game/update-loadout", LoadoutTest::ResultCodeFault(3001, 500));
         t.Finish(t.loadout->SelectGear(GearType::Ball, "Ball_Comet"));
         EXPECT_EQ(t.loadout->CurrentLoadout()->ballId, "Ball_Comet");
         EXPECT_EQ(t.loadout->originalLoadout().ballId, "Item_Gear_Ball_Starter");
         t.Finish(t.loadout->SelectGear(GearType::Ball, "Ball_Comet"));
     },
     1, 2, 1, "Ball_Comet"},
    {"ANewCharacter", [](LoadoutTest& t) { t.Finish(t.loadout->SelectCharacter("Fox_Hybrid")); }, 1, 1, 1,
     "Item_Gear_Ball_Starter"},
};

INSTANTIATE_TEST_SUITE_P(Selections, LoadoutSelectionTest, ::testing::ValuesIn(kSelections),
                         [](const auto& info) { return info.param.name; });

TEST_F(LoadoutTest, TheSavedChangeIsReportedWithItsLevelsAndOneLoadoutAtIndexZero) {
    // An empty id takes the shoe off, and it is saved and reported like any other choice.
    Finish(loadout->SelectGear(GearType::Shoe, ""));
    ASSERT_EQ(analytics->loadouts.size(), 1u);
    const LoadoutChangedEvent& event = analytics->loadouts.front();
    EXPECT_EQ(event.character_id, "Male_Human");
    EXPECT_EQ(event.character_level, 3);
    EXPECT_EQ(event.football_id, "Item_Gear_Ball_Starter");
    EXPECT_EQ(event.football_level, 2);
    EXPECT_EQ(event.shoe_id, "");
    EXPECT_EQ(event.shoe_level, 0) << "no shoe, no level";
    EXPECT_EQ(analytics->types.back(), EventType::character);
    const standin::PlayerData player = StandinPlayer();
    // The save writes into slot 0 and must not replace the list by a single loadout.
    ASSERT_EQ(player.game().loadoutProfile.loadouts.size(), 3u) << "the fixture's three slots stay";
    EXPECT_EQ(player.game().loadoutProfile.loadouts.front().loadoutModel->shoeId, "");
    EXPECT_EQ(player.game().loadoutProfile.selectedIndex, 0);
}

TEST_F(LoadoutTest, AnUnknownGearTypeFailsAndChangesNothing) {
    // The value 5 is not a gear type the manager handles. The error is stored in the returned task
    // and does not leave the call itself.
    const engine::Task<> selection = loadout->SelectGear(static_cast<GearType>(5), "Ball_Comet");
    Finish(selection);
    ASSERT_TRUE(selection.IsFaulted());
    EXPECT_EQ(selection.ErrorMessage(), "GearType 5 not implemented!");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Hits("/game/update-loadout"), 0u);
    EXPECT_EQ(loadout->CurrentLoadout()->ballId, "Item_Gear_Ball_Starter");
}

// The totals add the ball and the shoe to the character; a ball or shoe that is not set or not owned adds
// nothing.
TEST_F(LoadoutTest, TotalStatsAddTheEquippedGearToTheCharacter) {
    const auto config = AzureOnlineManager::instance()->GameConfig();
    const GameProfile& game = CachedGame();
    const auto& character = game.charactersProfile.charactersDict.at("Male_Human");
    // Gives 0 for an id missing from the player's gear, which covers both the empty id and the
    // ball nobody owns.
    const auto stat = [&](const std::string& gearId, CharacterStatEnum which) {
        auto it = game.gearProfile.gearDict.find(gearId);
        return it == game.gearProfile.gearDict.end()
                   ? 0
                   : GearSaveExtensions::GetStatValue(&it->second, which, config.get());
    };
    struct Case {
        std::string ball;
        std::string shoe;
    };
    for (const Case& c :
         {Case{"Item_Gear_Ball_Starter", "Item_Gear_Shoe_Starter"},
          Case{"Ball_Comet", "Item_Gear_Shoe_Starter"}, Case{"", ""}, Case{"Ball_Nobody_Owns", ""}}) {
        // Names the ball and shoe in a failure message, since the four cases share the same
        // checks.
        SCOPED_TRACE(c.ball + "/" + c.shoe);
        loadout->SelectBall(c.ball);
        loadout->SelectShoe(c.shoe);
        const std::map<CharacterStatEnum, std::int32_t> totals = loadout->GetTotalStats();
        ASSERT_EQ(totals.size(), 3u);
        for (CharacterStatEnum which :
             {CharacterStatEnum::Power, CharacterStatEnum::Accuracy, CharacterStatEnum::Curvature}) {
            const std::int32_t own = CharacterSaveExtensions::GetStatValue(&character, which, config.get());
            // A character value of zero would let a total that leaves the character out pass the
            // sum below.
            EXPECT_GT(own, 0);
            // With no ball and no shoe, or with the unowned ball, both stat terms are 0 and the
            // total must equal the character's own value.
            EXPECT_EQ(totals.at(which), own + stat(c.ball, which) + stat(c.shoe, which));
        }
        EXPECT_EQ(MatchMetaLinks::Current().GetTotalStats(), totals) << "the match reads the same totals";
    }
    EXPECT_EQ(MatchMetaLinks::Current().CurrentLoadout(), loadout->CurrentLoadout());
}

// What the match hears through its links: loadout changes while its subscription lives, nothing after, and a
// subscription that outlives the hub (a soft reboot) ends without touching the retired manager.
TEST_F(LoadoutTest, TheMatchLinksHearLoadoutChangesWhileSubscribedAndOutliveTheHub) {
    int heard = 0;
    engine::Subscription subscription = MatchMetaLinks::Current().SubscribeLoadoutChanged([&] { ++heard; });
    loadout->SelectBall("Ball_Comet");
    EXPECT_EQ(heard, 1);
    subscription.Reset();
    loadout->SelectBall("Item_Gear_Ball_Starter");
    EXPECT_EQ(heard, 1) << "an ended subscription hears nothing";

    engine::Subscription outliving = MatchMetaLinks::Current().SubscribeLoadoutChanged([&] { ++heard; });
    engine::GameObject* hostObject = Host()->gameObject();
    // The manager dies with the hub, so the pointer is cleared first; TearDown would otherwise
    // call into a destroyed object.
    loadout = nullptr;
    engine::DestroyImmediate(hostObject);
    outliving.Reset();  // the manager has gone; ending must do nothing
    EXPECT_EQ(heard, 1);
}

TEST_F(LoadoutTest, TheMatchLinksAnswerTutorialStepsAndHearThemComplete) {
    ASSERT_TRUE(MatchMetaLinks::Current().TutorialManagerExists());
    std::vector<Online::Server::Models::FtueStep> completed;
    engine::Subscription subscription = MatchMetaLinks::Current().SubscribeStepCompleted(
        [&](Online::Server::Models::FtueStep step) { completed.push_back(step); });
    FTUEManager::StepCompletedEvent.NotifyAction(Online::Server::Models::FtueStep::StepCharSelect);
    subscription.Reset();
    // Sent after the subscription has ended, so the list must still hold the one step from the
    // first notification.
    FTUEManager::StepCompletedEvent.NotifyAction(Online::Server::Models::FtueStep::StepCharSelect);
    EXPECT_EQ(completed.size(), 1u);
}

}  // namespace
}  // namespace meta_test
