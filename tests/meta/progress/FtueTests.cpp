/*
 * Checks the tutorial step manager after the client has reached the menu: completing steps,
 * queuing and taking show requests, and deciding when the gear tutorial is due. The fixture
 * records the manager's four static events in lists, so tests can compare what was raised and in
 * which order. The gear tests edit the client's cached profile directly and then ask the manager,
 * so their answers follow from that profile. A last test asks three entry points whether the intro
 * match is due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "match/MatchMetaLinks.h"
#include "meta/progress/FTUEManager.h"
#include "support/MetaTestSupport.h"

namespace meta_test {
namespace {

using Step = Online::Server::Models::FtueStep;

class FtueTest : public MetaE2E {
protected:
    // The events are registered after the menu is reached, so steps raised on the way there are
    // not recorded. Each callback is keyed by the address of the list it fills.
    void SetUp() override {
        MetaE2E::SetUp();
        ReachMenu();
        ftue = FTUEManager::instance();
        ASSERT_TRUE(ftue->IsReady());
        FTUEManager::StepCompletedEvent.Register(GenericVoidDelegate<Step>::Callback::Keyed(
            &completed, [this](Step step) { completed.push_back(step); }));
        FTUEManager::ShowFtueStepEvent.Register(
            GenericVoidDelegate<Step>::Callback::Keyed(&shown, [this](Step step) { shown.push_back(step); }));
        // The event hands over a pointer, so the description is copied and can be read after the
        // call has ended.
        FTUEManager::ShowFtueStepWithTextEvent.Register(
            GenericVoidDelegate<const FtueTextDescription*>::Callback::Keyed(
                &shownTexts, [this](const FtueTextDescription* text) { shownTexts.push_back(*text); }));
        FTUEManager::HideFtueStepEvent.Register(GenericVoidDelegate<Step>::Callback::Keyed(
            &hidden, [this](Step step) { hidden.push_back(step); }));
    }
    // The events are static and their callbacks capture this fixture, so they are cleared before
    // the base class shuts the client down.
    void TearDown() override {
        FTUEManager::StepCompletedEvent.UnregisterAll();
        FTUEManager::ShowFtueStepEvent.UnregisterAll();
        FTUEManager::ShowFtueStepWithTextEvent.UnregisterAll();
        FTUEManager::HideFtueStepEvent.UnregisterAll();
        MetaE2E::TearDown();
    }

    FTUEManager* ftue = nullptr;
    std::vector<Step> completed;
    std::vector<Step> shown;
    std::vector<FtueTextDescription> shownTexts;
    std::vector<Step> hidden;
};

TEST_F(FtueTest, AStepCompletedTwiceIsRecordedAndSentOnce) {
    ASSERT_FALSE(ftue->IsStepCompleted(Step::StepGearEquip));
    ftue->RequestCompleteStep(Step::StepGearEquip);
    EXPECT_TRUE(ftue->IsStepCompleted(Step::StepGearEquip)) << "at once, before the server answers";
    ftue->RequestCompleteStep(Step::StepGearEquip);
    // Thirty passes leave time for a second request to go out, if there were one, before the hits
    // are counted.
    for (int i = 0; i < 30; ++i) Run();
    EXPECT_EQ(Hits("/game/ftue-update-step"), 1u);
    // The repeated call raises no second event either.
    EXPECT_EQ(completed, std::vector<Step>{Step::StepGearEquip});
    const standin::PlayerData player = StandinPlayer();
    const auto& steps = player.game().ftueProfile.completedSteps;
    EXPECT_NE(std::find(steps.begin(), steps.end(), Step::StepGearEquip), steps.end());
    EXPECT_TRUE(ftue->IsStepCompleted(Step::StepGearEquip)) << "the server's profile keeps it";
}

TEST_F(FtueTest, ShowRequestsKeepTheFirstAreTakenOnceAndGoWithTheirHide) {
    // The request with text raises only the text event and the plain one only the step event,
    // which is why each list holds one entry after two requests for the same step.
    ftue->RequestShowStepWithText(Step::StepTournamentShow, "FTUE_TOURNAMENT", {"Daily Cup"});
    ftue->RequestShowStep(Step::StepTournamentShow);
    EXPECT_EQ(shown, std::vector<Step>{Step::StepTournamentShow}) << "raised for every request";
    ASSERT_EQ(shownTexts.size(), 1u);
    EXPECT_EQ(shownTexts.front().mainText, "FTUE_TOURNAMENT");
    EXPECT_TRUE(ftue->IsStepShown(Step::StepTournamentShow));

    // Taking the request also removes it, so the step no longer counts as shown and a second take
    // gives null.
    const std::shared_ptr<FtueTextDescription> taken =
        ftue->GetStepIfRequestedAndRemove(Step::StepTournamentShow);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->mainText, "FTUE_TOURNAMENT") << "the first request's text is kept";
    EXPECT_EQ(taken->parameters, std::vector<std::string>{"Daily Cup"});
    EXPECT_EQ(ftue->GetStepIfRequestedAndRemove(Step::StepTournamentShow), nullptr) << "taken once";
    EXPECT_FALSE(ftue->IsStepShown(Step::StepTournamentShow));

    ftue->RequestShowStep(Step::StepMissionShow);
    const std::shared_ptr<FtueTextDescription> plain =
        ftue->GetStepIfRequestedAndRemove(Step::StepMissionShow);
    // A plain request still yields a description, with both fields unset; null is kept for a step
    // nobody requested.
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->mainText.has_value()) << "a request without text has none";
    EXPECT_FALSE(plain->parameters.has_value());

    ftue->RequestShowStep(Step::StepBattlePassShow);
    ftue->RequestHideStep(Step::StepBattlePassShow);
    EXPECT_FALSE(ftue->IsStepShown(Step::StepBattlePassShow));
    ftue->RequestShowStep(Step::StepLeagueShow);
    ftue->RequestHideAndCompleteStep(Step::StepLeagueShow);
    EXPECT_FALSE(ftue->IsStepShown(Step::StepLeagueShow));
    EXPECT_TRUE(ftue->IsStepCompleted(Step::StepLeagueShow));
    // Both ways of hiding raise the hide event, but only the second completes its step.
    EXPECT_EQ(hidden, (std::vector<Step>{Step::StepBattlePassShow, Step::StepLeagueShow}));
    EXPECT_EQ(completed, std::vector<Step>{Step::StepLeagueShow});
}

// The returning player has completed the name change (21) and not the gear step (38).
struct GearCase {
    std::string name;
    // Applied to the client's cached profile just before the check.
    std::function<void(GameProfile&)> change;
    bool show;
    // Separates the two reasons for not showing: gear beyond the starter set completes the step,
    // while a tutorial that is not due yet leaves it open.
    bool gearStepCompleted;
};

void PrintTo(const GearCase& c, std::ostream* os) {
    *os << c.name;
}

class GearFtueTest : public FtueTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(GearFtueTest, StartsForStarterGearAfterTheNameChange) {
    const GearCase& c = GetParam();
    c.change(CachedGame());
    EXPECT_EQ(ftue->CheckShowGearFtue(), c.show);
    // The check has a side effect: it can complete the gear step itself, so this must be read
    // after it.
    EXPECT_EQ(ftue->IsStepCompleted(Step::StepGearEquip), c.gearStepCompleted);
}

// Changes the first loadout only and needs one to exist, so the case without loadouts clears the
// list instead of calling this.
void Equip(GameProfile& game, const std::string& ball, const std::string& shoe) {
    game.loadoutProfile.loadouts.front().loadoutModel->ballId = ball;
    game.loadoutProfile.loadouts.front().loadoutModel->shoeId = shoe;
}

// Starter gear shows the tutorial, and a ball or a shoe beyond it is enough to complete the step
// unseen. Without a loadout nothing is shown and nothing is completed.
const GearCase kGearCases[] = {
    {"StarterBallAndNoShoe", [](GameProfile& g) { Equip(g, "Item_Gear_Ball_Starter", ""); }, true, false},
    {"StarterGear", [](GameProfile& g) { Equip(g, "Item_Gear_Ball_Starter", "Item_Gear_Shoe_Starter"); },
     true, false},
    {"ABallBeyondTheStarter", [](GameProfile& g) { Equip(g, "Ball_Comet", "Item_Gear_Shoe_Starter"); }, false,
     true},
    {"AShoeBeyondTheStarter", [](GameProfile& g) { Equip(g, "", "Shoe_Striker"); }, false, true},
    {"BeforeTheNameChange",
     [](GameProfile& g) {
         // The ball equipped next would complete the step if the name change were done, so an open
         // step shows that the name change is a condition for that too.
         std::erase(g.ftueProfile.completedSteps, Step::StepChangeName);
         Equip(g, "Ball_Comet", "");
     },
     false, false},
    {"NoLoadout", [](GameProfile& g) { g.loadoutProfile.loadouts.clear(); }, false, false},
};

INSTANTIATE_TEST_SUITE_P(Loadouts, GearFtueTest, ::testing::ValuesIn(kGearCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FtueTest, TheGearTutorialPointsAtTheFirstGearWorthUpgrading) {
    using Status = FTUEManager::GearStatus;
    // A reference into the cached profile: each edit below stays in force for the checks after it.
    GameProfile& game = CachedGame();
    // The gear as the server orders it: Ball_Comet 1 (with shards), Item_Gear_Ball_Starter 2,
    // Item_Gear_Shoe_Starter 2.
    ASSERT_EQ(game.gearProfile.gearDict.begin()->first, "Ball_Comet");
    // The first entry in the dictionary's order wins. Ball_Comet qualifies at level 1 through its
    // shards, and once they are erased the answer moves on to the starter ball at level 2.
    EXPECT_EQ(ftue->GetGearStatus(), std::make_pair(Status::Ball, std::optional<std::string>("Ball_Comet")));
    game.inventoryProfile.currenciesDict.erase("Currency_Shard_Ball_Comet");
    EXPECT_EQ(ftue->GetGearStatus(),
              std::make_pair(Status::Ball, std::optional<std::string>("Item_Gear_Ball_Starter")));
    // At level 1 the starter ball drops out as well, which leaves the shoe; lowering that too
    // gives None without an id.
    game.gearProfile.gearDict.at("Item_Gear_Ball_Starter").level = 1;
    EXPECT_EQ(ftue->GetGearStatus(),
              std::make_pair(Status::Shoe, std::optional<std::string>("Item_Gear_Shoe_Starter")));
    game.gearProfile.gearDict.at("Item_Gear_Shoe_Starter").level = 1;
    EXPECT_EQ(ftue->GetGearStatus(), std::make_pair(Status::None, std::optional<std::string>()));
}

// Uses the base fixture, as no tutorial events are needed. The player here is not new, and the
// tutorial manager, the host and the match links must all agree that no intro match is due.
TEST_F(MetaE2E, TheIntroMatchIsDueForANewPlayerOnly) {
    ReachMenu();
    EXPECT_FALSE(FTUEManager::instance()->ShouldPlayIntroMatch());
    EXPECT_FALSE(Host()->ShouldPlayIntroMatch());
    EXPECT_FALSE(MatchMetaLinks::Current().ShouldPlayIntroMatch());
}

}  // namespace
}  // namespace meta_test
