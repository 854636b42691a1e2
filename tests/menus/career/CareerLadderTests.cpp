#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "frame/spine/GlobalCallbacks.h"
#include "menus/career/CareerUIPanel.h"
#include "standin/Server.h"
#include "support/MenuTestSupport.h"

namespace competition_test {
namespace {

using Online::Server::Models::CareerMilestoneDefinition;
using Online::Server::Models::CareerReward;
using Online::Server::Models::ItemPool;
using Online::Server::Models::PublicGameConfig;
using Online::Server::Models::RarityType;

// ---- The rewards section's bar ----

CareerMilestoneDefinition Milestone(std::int32_t minPoints, std::int32_t maxPoints,
                                    std::vector<std::int32_t> points) {
    CareerMilestoneDefinition definition;
    definition.careerId = "Career_X";
    definition.minPoints = minPoints;
    definition.maxPoints = maxPoints;
    // Each reward is named after its points, so 300 gives R300, and the list keeps the caller's
    // order, which lets a test hand in an unsorted one.
    for (std::int32_t p : points) definition.rewardsList.push_back({"R" + std::to_string(p), p, "Bundle"});
    return definition;
}

// Each reward adds 500 to a base height of 300, so three give 300 + 3 * 500 = 1800. They cut the
// range from 100 to 500 at 200, 300 and 400, which leaves four stretches, listed from the top
// down.
TEST(CareerSegments, ThreeRewardsMakeFourStretchesOverEighteenHundred) {
    float height = 0.0f;
    // Given out of order: the section sorts them, highest first.
    const auto segments = CareerUIPanelArenaRewards::Segments(Milestone(100, 500, {300, 200, 400}), height);
    ASSERT_FLOAT_EQ(height, 1800.0f);
    // The loop below reads four entries, so a wrong count has to end the test here.
    ASSERT_EQ(segments.size(), 4u);
    struct Expected {
        std::int64_t min, max;
        float minFill, maxFill;
    };
    // Fills count from the bottom of the bar, while the rewards sit 500, 1000 and 1500 below its
    // top. A margin of 50 stays free at both ends, so the top stretch is 450 long and the bottom
    // one 250, against 500 for the two between.
    const Expected expected[] = {{400, 500, 1.0f - 500.0f / 1800.0f, 1.0f - 50.0f / 1800.0f},
                                 {300, 400, 1.0f - 1000.0f / 1800.0f, 1.0f - 500.0f / 1800.0f},
                                 {200, 300, 1.0f - 1500.0f / 1800.0f, 1.0f - 1000.0f / 1800.0f},
                                 {100, 200, 50.0f / 1800.0f, 1.0f - 1500.0f / 1800.0f}};
    // Neighbours share their bounds: the lower rating and fill of one stretch are the upper ones
    // of the next, so the bar has no gaps.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[i].minRating, expected[i].min) << i;
        EXPECT_EQ(segments[i].maxRating, expected[i].max) << i;
        EXPECT_FLOAT_EQ(segments[i].minFillPercentage, expected[i].minFill) << i;
        EXPECT_FLOAT_EQ(segments[i].maxFillPercentage, expected[i].maxFill) << i;
    }
}

struct FillCase {
    std::string name;
    std::int32_t maxPoints;
    std::int64_t rating;
    float fill;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on a
// failure instead of raw bytes, so it has to stay in the namespace of its type.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class CareerFillTest : public ::testing::TestWithParam<FillCase> {};

// A rating is placed in proportion within its stretch: 250 is halfway from 200 to 300, so its fill
// lies midway between 300/1800 and 800/1800. That is 550/1800, the same as 1 - 1250/1800.
TEST_P(CareerFillTest, FillOfARating) {
    float height = 0.0f;
    const auto segments =
        CareerUIPanelArenaRewards::Segments(Milestone(100, GetParam().maxPoints, {400, 300, 200}), height);
    EXPECT_NEAR(CareerUIPanelArenaRewards::Fill(segments, height, GetParam().rating), GetParam().fill, 1e-5f);
}

// Ratings above the maximum are held at the top: 900 gives the same fill as 500. A rating on a
// shared bound, such as 300, gives 800/1800 whichever stretch answers. A stretch without range has
// no proportion to work out, so its lower end is expected. The suffixes made from the names must
// be unique and alphanumeric for GoogleTest.
INSTANTIATE_TEST_SUITE_P(
    Ratings, CareerFillTest,
    ::testing::Values(FillCase{"AtALowerBound", 500, 300, 1.0f - 1000.0f / 1800.0f},
                      FillCase{"HalfwayInAStretch", 500, 250, 1.0f - 1250.0f / 1800.0f},
                      FillCase{"AtTheTopMaximum", 500, 500, 1.0f - 50.0f / 1800.0f},
                      FillCase{"AboveTheMaximum", 500, 900, 1.0f - 50.0f / 1800.0f},
                      FillCase{"AtTheMinimum", 500, 100, 50.0f / 1800.0f},
                      // No maximum: the highest reward is the top, a stretch without range.
                      FillCase{"NoMaximumTopRewardHasNoRange", 0, 400, 1.0f - 500.0f / 1800.0f}),
    [](const auto& info) { return info.param.name; });

// Without rewards just the base height of 300 is left and one stretch covers 50 to 149. The
// margins of 50 still apply, so the fill runs from 50/300 to 250/300.
TEST(CareerSegments, AMilestoneWithoutRewardsIsOneStretch) {
    float height = 0.0f;
    const auto segments = CareerUIPanelArenaRewards::Segments(Milestone(50, 149, {}), height);
    ASSERT_FLOAT_EQ(height, 300.0f);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].minRating, 50);
    EXPECT_EQ(segments[0].maxRating, 149);
    EXPECT_NEAR(CareerUIPanelArenaRewards::Fill(segments, height, 50), 50.0f / 300.0f, 1e-5f);
    EXPECT_NEAR(CareerUIPanelArenaRewards::Fill(segments, height, 149), 1.0f - 50.0f / 300.0f, 1e-5f);
}

// ---- What an arena unlocks ----

struct UnlocksCase {
    std::string name;
    // Per milestone: order, gear ids, character ids (empty lists: no pool).
    struct Arena {
        // Decides which arenas count as earlier; the position in the list does not.
        std::int32_t order;
        std::vector<std::string> gear;
        std::vector<std::string> characters;
    };
    // Entry i becomes the milestone Career_i, whatever its order.
    std::vector<Arena> arenas;
    std::size_t asked;  // the milestone asked about
    // Expected ids, compared as lists, so their order matters as well.
    std::vector<std::string> gear;
    std::vector<std::string> characters;
};

void PrintTo(const UnlocksCase& c, std::ostream* os) {
    *os << c.name;
}

class CareerUnlocksTest : public ::testing::TestWithParam<UnlocksCase> {};

// Builds a config in memory and asks for the unlocks of one milestone. The result is that arena's
// own pool less what arenas of a lower order offer, and a character must also be known and active.
TEST_P(CareerUnlocksTest, WhatNoEarlierArenaOffers) {
    const UnlocksCase& c = GetParam();
    PublicGameConfig config;
    config.arenasConfig = std::make_shared<Online::Server::Models::ArenasConfig>();
    config.charactersConfig = std::make_shared<Online::Server::Models::CharactersConfig>();
    // Ghost is known but inactive, while Nobody in the cases below has no model, so both ways of
    // leaving a character out are covered.
    for (const char* id : {"Hero", "Rival", "Ghost"}) {
        Online::Server::Models::CharacterModel model;
        model.charId = id;
        // Wrapped in std::string because comparing two character pointers would compare addresses,
        // not text.
        model.activeInBuild = std::string(id) != "Ghost";
        config.charactersConfig->characterModelsDict.insert({id, model});
    }
    // The definitions hold plain pointers to their pools, so this vector owns them and has to
    // outlive the GetUnlocks call. Growing it moves the unique_ptrs but leaves the pools where
    // they are.
    std::vector<std::unique_ptr<ItemPool>> pools;
    const auto pool = [&](const std::vector<std::string>& ids) -> const ItemPool* {
        // An empty list becomes no pool at all, which also keeps ids.begin() + 1 below within the
        // list.
        if (ids.empty()) return nullptr;
        auto made = std::make_unique<ItemPool>();
        // Split over two rarities to check the lists are read in order.
        made->idsByRarity.insert({"Rarity_A", std::vector<std::string>(ids.begin(), ids.begin() + 1)});
        // With a single id this second list is empty, so an empty rarity is met too.
        made->idsByRarity.insert({"Rarity_B", std::vector<std::string>(ids.begin() + 1, ids.end())});
        pools.push_back(std::move(made));
        return pools.back().get();
    };
    for (std::size_t i = 0; i < c.arenas.size(); ++i) {
        CareerMilestoneDefinition definition;
        definition.careerId = "Career_" + std::to_string(i);
        definition.order = c.arenas[i].order;
        definition.gearPool = pool(c.arenas[i].gear);
        definition.characterPool = pool(c.arenas[i].characters);
        config.arenasConfig->careerMilestonesDefinitionsDict.insert({definition.careerId, definition});
    }
    const CareerMilestoneDefinition& asked =
        config.arenasConfig->careerMilestonesDefinitionsDict.at("Career_" + std::to_string(c.asked));
    auto unlocks = CareerUIPanelArenaUnlocks::GetUnlocks(asked, config);
    EXPECT_EQ(unlocks[RarityType::Gear], c.gear);
    EXPECT_EQ(unlocks[RarityType::Character], c.characters);
}

// In the first case the order asked about is 3: order 1 already offers B, which drops out, while C
// at order 5 comes later and does not count, leaving A and C. Removal goes by occurrence, so A
// twice here and once before leaves one A. An equal order is not an earlier one.
INSTANTIATE_TEST_SUITE_P(
    Pools, CareerUnlocksTest,
    ::testing::Values(
        UnlocksCase{"OnlyEarlierOrdersCount",
                    {{3, {"A", "B", "C"}, {}}, {1, {"B"}, {}}, {5, {"C"}, {}}},
                    0,
                    {"A", "C"},
                    {}},
        UnlocksCase{"InactiveCharactersLeftOut", {{2, {}, {"Hero", "Ghost"}}}, 0, {}, {"Hero"}},
        UnlocksCase{"UnknownCharactersLeftOut", {{2, {}, {"Hero", "Nobody"}}}, 0, {}, {"Hero"}},
        UnlocksCase{"TwiceHereOnceBeforeShowsOnce", {{2, {"A", "A"}, {}}, {1, {"A"}, {}}}, 0, {"A"}, {}},
        UnlocksCase{
            "SameOrderRemovesNothing", {{2, {"A"}, {"Hero"}}, {2, {"A"}, {"Hero"}}}, 0, {"A"}, {"Hero"}}),
    [](const auto& info) { return info.param.name; });

// ---- The ladder against the stand-in ----

class CareerE2E : public menu_test::MenuE2E {
public:
    // The returning player with 25 career points, best 25, and no career reward claimed yet.
    void OpenLadder() {
        // Empties the list of claimed rewards in the save, without which Career_1_Reward_10 might
        // not be claimable.
        EditFixture([](nlohmann::json& gp) { gp["ap"]["cr"] = nlohmann::json::array(); });
        ReachTheMenu();
        Menu()->ShowPanel(UIPanel::CareerMenu);
        Settled(3);
    }
    static CareerUIPanel* Ladder() { return Menu()->GetPanel<CareerUIPanel>(UIPanel::CareerMenu); }
    // Goes through the sections in order and returns the first slot with this id, or null when
    // there is none. Tests that wait on a slot hold it in an engine::Ref, so they can tell when it
    // is gone.
    static CareerUIPanelArenaReward* Slot(const std::string& rewardId) {
        for (const auto& section : Ladder()->arenaPanels)
            for (const auto& slot : section->rewards)
                if (slot && slot->myReward.rewardId == rewardId) return slot.Get();
        return nullptr;
    }
    // Counts the logged requests for exactly this path. The log covers the whole run, so callers
    // compare with a count taken before their step.
    std::size_t Hits(const std::string& path) const {
        std::size_t count = 0;
        for (const standin::LoggedRequest& request : server->Requests())
            count += request.path == "/api/v1" + path;
        return count;
    }
};

// Index 0 is the highest arena. The section heights follow the rule of the bar, 300 plus 500 for
// each reward: 1300 means two rewards and 800 means one. With the banners and the margin the strip
// is 5850 tall.
TEST_F(CareerE2E, BuildsEveryArenaTopDownWithItsSlots) {
    OpenLadder();
    CareerUIPanel* ladder = Ladder();
    ASSERT_EQ(ladder->arenaPanels.size(), 3u);
    EXPECT_EQ(ladder->arenaPanels[0]->careerMilestoneDefinitionModel.careerId, "Career_3");
    EXPECT_EQ(ladder->arenaPanels[2]->careerMilestoneDefinitionModel.careerId, "Career_1");
    EXPECT_EQ(ladder->images.size(), 3u);
    EXPECT_EQ(ladder->arenaUnlocks.size(), 3u);
    // Sections of 1300, 1300 and 800 plus three banners and the bottom margin.
    EXPECT_FLOAT_EQ(ladder->totalHeight, 1300.0f + 1300.0f + 800.0f + 3 * 750.0f + 200.0f);
    EXPECT_TRUE(ladder->arenaPanels[2]->ContainsCurrentProgress());
    EXPECT_FALSE(ladder->arenaPanels[0]->ContainsCurrentProgress());
    // A best of 25 has passed the reward at 10, which is unclaimed, but not the one at 30.
    EXPECT_EQ(Slot("Career_1_Reward_10")->state(), CareerUIPanelArenaReward::State::Claimable);
    EXPECT_EQ(Slot("Career_1_Reward_30")->state(), CareerUIPanelArenaReward::State::Locked);
    EXPECT_FALSE(Slot("Career_1_Reward_30")->canClaim);
}

TEST_F(CareerE2E, CharacterUnlocksShowTheirPortraitArtAndCountAsLoadedOnceItIsThere) {
    OpenLadder();
    std::vector<CareerUIPanelArenaUnlockItem*> characters;
    for (const auto& column : Ladder()->arenaUnlocks)
        for (const auto* items : {&column->smallItems, &column->largeItems})
            for (const auto& item : *items)
                if (item && item->isCharacter) characters.push_back(item.Get());
    // std::all_of is true for an empty range, so without this check the wait below would pass with
    // nothing to load.
    ASSERT_FALSE(characters.empty()) << "the fixture's arenas unlock characters";
    ASSERT_TRUE(RunUntil(
        [&] {
            return std::all_of(characters.begin(), characters.end(), [](auto* i) { return i->IsLoaded(); });
        },
        120));
    for (CareerUIPanelArenaUnlockItem* item : characters) {
        ASSERT_NE(item->charUI.Get(), nullptr) << "every shipped character has portrait art";
        EXPECT_TRUE(item->charUI.Get()->defaultContainer.Get()->activeSelf()) << "shown as unlocked";
    }
}

TEST_F(CareerE2E, ScrollTargetsStayInTheStrip) {
    OpenLadder();
    CareerUIPanel* ladder = Ladder();
    // The strip can scroll until its end meets the edge of the visible area, so the furthest
    // position is totalHeight less this height.
    const float canvas = engine::RectTransform::Ensure(ladder->gameObject())->rect().height;
    for (const char* id : {"Career_1", "Career_2", "Career_3"}) {
        for (auto target :
             {CareerUIPanel::ScrollToArenaTarget::Top, CareerUIPanel::ScrollToArenaTarget::Bottom,
              CareerUIPanel::ScrollToArenaTarget::CurrentProgress}) {
            // Starts outside the allowed range, so a call that returns true without setting it
            // fails the check.
            float position = -1.0f;
            CareerUIPanelArenaRewards* section = nullptr;
            ASSERT_TRUE(ladder->ArenaPosition(id, target, position, section)) << id;
            EXPECT_GE(position, 0.0f) << id;
            EXPECT_LE(position, ladder->totalHeight - canvas) << id;
        }
    }
    float position = 0.0f;
    CareerUIPanelArenaRewards* section = nullptr;
    EXPECT_FALSE(
        ladder->ArenaPosition("Career_9", CareerUIPanel::ScrollToArenaTarget::Top, position, section));
}

TEST_F(CareerE2E, TheOverlayIgnoresTapsWhileTheColumnsExpand) {
    OpenLadder();
    ASSERT_TRUE(RunUntil([&] { return Ladder()->updateArenaPanels; }));
    // The opening scroll is over after 1.25 s, so the ladder is idle when the panel is toggled.
    RunSeconds(1.5f);
    CareerUIPanel* ladder = Ladder();
    // The flag, the overlay and the expanded state are checked before any time runs, so this call
    // has to set them itself.
    ladder->ToggleLeftPanel();
    EXPECT_TRUE(ladder->expandAnimationRunning);
    EXPECT_TRUE(ladder->expandedClickContainer->activeSelf());
    ladder->OnOverlayClick();  // mid-way: nothing
    EXPECT_TRUE(ladder->leftPanelExpanded);
    RunSeconds(0.3f);
    EXPECT_FALSE(ladder->expandAnimationRunning);
    // The right edge of the unlock column moves from 0.33 to 0.5 of the parent's width, and the
    // list replaces the grid. A tap on the overlay undoes both once the animation has ended.
    EXPECT_NEAR(ladder->arenaUnlocksContainer->anchorMax().x, 0.5f, 1e-4f);
    EXPECT_TRUE(ladder->arenaUnlocks[0]->unlockListContainer->gameObject()->activeSelf());
    EXPECT_FALSE(ladder->arenaUnlocks[0]->unlockGridContainer->gameObject()->activeSelf());
    ladder->OnOverlayClick();
    RunSeconds(0.3f);
    EXPECT_FALSE(ladder->leftPanelExpanded);
    EXPECT_FALSE(ladder->expandedClickContainer->activeSelf());
    EXPECT_NEAR(ladder->arenaUnlocksContainer->anchorMax().x, 0.33f, 1e-4f);
    EXPECT_TRUE(ladder->arenaUnlocks[0]->unlockGridContainer->gameObject()->activeSelf());
}

TEST_F(CareerE2E, TheOpeningScrollHoldsTheInputUntilItEndsOrTheLadderCloses) {
    OpenLadder();
    ASSERT_TRUE(RunUntil([&] { return Ladder()->updateArenaPanels; }));
    UIInputBlocker* blocker = Menu()->inputBlocker.Get();
    // Blocks are counted per source, so this looks at the ladder's own block and not at one held
    // by another panel.
    EXPECT_EQ(blocker->GetBlockCount(Ladder()), 1);
    // 0.25 s wait and 1 s scroll, then the box pops in over 0.5 s (overshooting) and settles.
    RunSeconds(2.0f);
    // The scroll and the pop take 0.25 + 1 + 0.5 = 1.75 s, so after 2 s the input is free and the
    // box is near full size. The wide tolerance leaves room for the settling.
    EXPECT_EQ(blocker->GetBlockCount(Ladder()), 0);
    CareerUIPanelArenaRewards* current = Ladder()->arenaPanels[2].Get();
    EXPECT_NEAR(current->ratingBox->localScale().x, 1.0f, 0.05f);
    RunSeconds(2.5f);
    EXPECT_NEAR(current->ratingBox->localScale().x, 0.0f, 1e-3f);

    // Opened again and closed in the middle of the scroll: the input is free.
    Menu()->ClosePanel(UIPanel::CareerMenu);
    Settled();
    Menu()->ShowPanel(UIPanel::CareerMenu);
    // Waits for the new block first; 0.4 s later the 0.25 s wait is over and the 1 s scroll is
    // still running.
    ASSERT_TRUE(RunUntil([&] { return blocker->GetBlockCount(Ladder()) == 1; }));
    RunSeconds(0.4f);
    Menu()->ClosePanel(UIPanel::CareerMenu);
    Settled();
    // The scroll was cut short, so its normal end cannot have released the block; closing the
    // panel has to.
    EXPECT_EQ(blocker->GetBlockCount(Ladder()), 0);
    EXPECT_FALSE(blocker->IsBlocked());
}

TEST_F(CareerE2E, AClaimSendsOneRequestAndTheSlotTurnsClaimed) {
    OpenLadder();
    ASSERT_TRUE(RunUntil([&] { return Ladder()->updateArenaPanels; }));
    RunSeconds(1.5f);
    int claimed = 0;
    // The address of claimed serves as the listener's key, and the same callback object goes to
    // Register and Unregister.
    const auto listener = GenericVoidDelegate<CareerReward*>::Callback::Keyed(
        &claimed, [&](CareerReward* reward) { claimed += reward->rewardId == "Career_1_Reward_10"; });
    GlobalCallbacks::OnClaimCareerReward.Register(listener);
    const std::size_t before = Hits("/game/claim-arena-reward");
    const engine::Ref<CareerUIPanelArenaReward> slot(Slot("Career_1_Reward_10"));
    slot->ClaimReward();
    // The first call has to turn canClaim off at once, so this second one sends nothing.
    slot->ClaimReward();
    EXPECT_FALSE(slot->canClaim);
    // A slot destroyed in the meantime ends the wait instead of being dereferenced, and the ASSERT
    // on slot below then reports it.
    ASSERT_TRUE(RunUntil([&] { return !slot || !slot->IsClaimRunning(); }));
    GlobalCallbacks::OnClaimCareerReward.Unregister(listener);
    Settled();
    EXPECT_EQ(Hits("/game/claim-arena-reward"), before + 1);
    EXPECT_EQ(claimed, 1);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->state(), CareerUIPanelArenaReward::State::Claimed);
    EXPECT_FALSE(slot->canClaim);
    EXPECT_EQ(SpinnerRequests(), 0);
}

// The carousel tests define a type of the same name; the unnamed namespace keeps the two apart
// when both are linked into one program.
struct ClaimFaultCase {
    std::string name;
    standin::FaultKind fault;
    CareerUIPanelArenaReward::State state;
};

void PrintTo(const ClaimFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class CareerClaimFaultTest : public CareerE2E, public ::testing::WithParamInterface<ClaimFaultCase> {};

TEST_P(CareerClaimFaultTest, TheSlotFollowsWhatTheServerDid) {
    OpenLadder();
    ASSERT_TRUE(RunUntil([&] { return Ladder()->updateArenaPanels; }));
    RunSeconds(1.5f);
    standin::Fault fault;
    fault.kind = GetParam().fault;
    server->SetFault("/api/v1/game/claim-arena-reward", fault);
    const engine::Ref<CareerUIPanelArenaReward> slot(Slot("Career_1_Reward_10"));
    slot->ClaimReward();
    // The claim has to stop running after either fault, even when no reply ever comes.
    ASSERT_TRUE(RunUntil([&] { return !slot || !slot->IsClaimRunning(); }, 6000));
    Settled();
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->state(), GetParam().state);
    // canClaim has to agree with the state, so a refused claim can be tried again and a granted
    // one cannot.
    EXPECT_EQ(slot->canClaim, GetParam().state == CareerUIPanelArenaReward::State::Claimable);
    EXPECT_EQ(SpinnerRequests(), 0);
}

// A refusal grants nothing, so the reward stays Claimable. With DropReply the reward is granted
// but the answer is lost, and the slot must still end as Claimed, or it would offer the reward a
// second time.
INSTANTIATE_TEST_SUITE_P(Faults, CareerClaimFaultTest,
                         ::testing::Values(ClaimFaultCase{"Refused", standin::FaultKind::ResultCode,
                                                          CareerUIPanelArenaReward::State::Claimable},
                                           ClaimFaultCase{"ReplyLostAfterTheGrant",
                                                          standin::FaultKind::DropReply,
                                                          CareerUIPanelArenaReward::State::Claimed}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace competition_test
