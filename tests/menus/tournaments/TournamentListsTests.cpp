/*
 * Drives the leaderboard, reward and round lists in a bare engine harness and reads back which
 * rows they built and in what order. SetUp registers small templates whose root objects have
 * one-letter names, the lists are pointed at them by string keys, and Kinds joins the names of the
 * resulting children into a string such as PRSRR. The board builds over several frames, so its
 * tests load data, step the harness and then compare. Templates must be registered before a list
 * is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/rewards/RankingRowUI.h"
#include "menus/tournaments/TournamentLeaderboardUI.h"
#include "menus/tournaments/TournamentRewardUI.h"
#include "menus/tournaments/TournamentRoundSummaryList.h"

namespace tournament_lists_test {
namespace {

using engine::GameObject;
using Online::Server::Models::LeaderboardSimpleEntry;
using Online::Server::Models::LeaderboardSimpleResult;
using Online::Server::Models::Tournament;
using Online::Server::Models::TournamentRound;

// Rows named after their kind: "R" rival, "P" player, "S" the promotion separator.
void RegisterTestTemplates() {
    // The returned lambda runs later, when the template is instantiated. It copies only the kind
    // pointer, which stays valid because the callers pass string literals.
    const auto row = [](const char* kind) {
        return [kind](GameObject& root) {
            root.SetName(kind);
            engine::RectTransform::Ensure(&root);
            auto* r = root.AddComponent<LeaderboardRowUI>();
            r->place = engine::GameObject::Create("Place", root.transform())->AddComponent<engine::Label>();
            r->nameLabel =
                engine::GameObject::Create("Name", root.transform())->AddComponent<engine::Label>();
        };
    };
    engine::Templates::Register("test/Rival", row("R"));
    engine::Templates::Register("test/Player", row("P"));
    engine::Templates::Register("test/Separator", [](GameObject& root) {
        root.SetName("S");
        engine::RectTransform::Ensure(&root);
    });
    for (const char* kind : {"A", "B"})
        engine::Templates::Register(std::string("test/Reward") + kind, [kind](GameObject& root) {
            root.SetName(kind);
            engine::RectTransform::Ensure(&root);
            auto* r = root.AddComponent<RankingRowUI>();
            r->place = engine::GameObject::Create("Place", root.transform())->AddComponent<engine::Label>();
        });
    engine::Templates::Register("test/Line", [](GameObject& root) {
        root.SetName("L");
        engine::RectTransform::Ensure(&root);
        root.AddComponent<TournamentRoundSummary>();
    });
    // A different letter from the generic line, so that a C in Kinds would show that the
    // current-round template was used.
    engine::Templates::Register("test/LineCurrent", [](GameObject& root) {
        root.SetName("C");
        engine::RectTransform::Ensure(&root);
        root.AddComponent<TournamentRoundSummary>();
    });
}

engine::RectTransform* Child(const char* name, engine::Transform* parent) {
    return engine::RectTransform::Ensure(GameObject::Create(name, parent));
}

// The kinds of the live children, in order.
std::string Kinds(const engine::RectTransform* list) {
    std::string kinds;
    for (int i = 0; i < list->childCount(); ++i) {
        GameObject* go = list->GetChild(i)->gameObject();
        // Destroyed objects may stay among the children for a while; without this condition a
        // reloaded list could still show its old rows.
        if (!go->IsDestroying()) kinds += go->name();
    }
    return kinds;
}

// current is a zero-based index, so Rounds(2, 1) is in its final round and Rounds(3, 0) is not.
Tournament Rounds(std::size_t count, std::int32_t current) {
    Tournament t;
    for (std::size_t i = 0; i < count; ++i) {
        TournamentRound round;
        round.startDate = 1867399200 + static_cast<std::int64_t>(i) * 86400;
        round.endDate = round.startDate + 7200;
        t.rounds.push_back(round);
    }
    t.currentRound = current;
    return t;
}

// player is stored as given, with no range check: -1, or a value of entries or more, stands for a
// player who is not on the board. Scores fall by one from 100, so the entries are already in rank
// order.
std::shared_ptr<LeaderboardSimpleResult> Board(int entries, int player) {
    auto result = std::make_shared<LeaderboardSimpleResult>();
    for (int i = 0; i < entries; ++i) {
        LeaderboardSimpleEntry entry;
        entry.name = "Player " + std::to_string(i);
        entry.score = 100 - i;
        result->entries.push_back(entry);
    }
    result->playerEntryIndex = player;
    return result;
}

class TournamentLists : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTemplates(); }

    TournamentLeaderboardUI* MakeBoard() {
        GameObject* go = GameObject::Create("Board");
        engine::RectTransform::Ensure(go);
        // The object stays inactive until its fields are set, so that whatever runs on activation
        // finds the prefabs and containers in place.
        go->SetActive(false);
        auto* board = go->AddComponent<TournamentLeaderboardUI>();
        // The top three ranks share the ordinary templates, so a row's letter tells player from
        // rival whatever its rank.
        board->rowPrefab = board->rowPrefabRank1 = board->rowPrefabRank2 = board->rowPrefabRank3 =
            "test/Rival";
        board->rowPlayerPrefab = board->rowPlayerPrefabRank1 = board->rowPlayerPrefabRank2 =
            board->rowPlayerPrefabRank3 = "test/Player";
        board->rowPromotionPrefab = "test/Separator";
        board->listContainer = Child("List", go->transform());
        board->playerRowOverListRT = Child("Pinned", go->transform());
        board->noDataContainer = Child("NoData", go->transform())->gameObject();
        board->defaultContainer = Child("Default", go->transform())->gameObject();
        board->loadingContainer = Child("Loading", go->transform())->gameObject();
        go->SetActive(true);
        return board;
    }
    // Steps until the build has ended.
    void Built(TournamentLeaderboardUI* board) {
        // The limit keeps a build that does not end from hanging the test.
        ASSERT_TRUE(harness.StepUntil([board] { return !board->IsBuilding(); }, 20));
        harness.Step();
    }

    engine::testing::Harness harness;
};

// ---- The board ----

struct BoardCase {
    std::string name;
    int entries;
    int player;
    std::int64_t promotable;
    std::size_t rounds;
    std::int32_t current;
    std::string kinds;
    // Stands for both the board's flag that the player is listed and the presence of a row in the
    // pinned container.
    bool pinned;
};

void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class TournamentBoardTest : public TournamentLists, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(TournamentBoardTest, SeparatorAfterPromotableCountPlusOneRows) {
    const BoardCase& c = GetParam();
    TournamentLeaderboardUI* board = MakeBoard();
    board->LoadLeaderboard(Rounds(c.rounds, c.current), Board(c.entries, c.player), c.promotable);
    Built(board);
    EXPECT_EQ(Kinds(board->listContainer.Get()), c.kinds);
    EXPECT_EQ(board->localPlayerIsInLeaderboard, c.pinned);
    EXPECT_EQ(board->playerRowOverListRT.Get()->childCount() > 0, c.pinned);
    EXPECT_EQ(board->noDataContainer.Get()->activeSelf(), c.entries == 0);
    EXPECT_EQ(board->defaultContainer.Get()->activeSelf(), c.entries > 0);
}

// With 10 promotable of 12 the separator follows the 11th row: five rivals, the player, five
// rivals, S, one rival. In the final round the same board has none. With 12 promotable it would
// follow a 13th row, which does not exist; with 0 it follows the first row. Player index 12 of 12
// entries and -1 of 3 both give rivals only and nothing pinned.
INSTANTIATE_TEST_SUITE_P(
    Boards, TournamentBoardTest,
    ::testing::Values(BoardCase{"TwelveTenPromotable", 12, 5, 10, 3, 0, "RRRRRPRRRRRSR", true},
                      BoardCase{"FinalRound", 12, 5, 10, 3, 2, "RRRRRPRRRRRR", true},
                      BoardCase{"AllPromotable", 12, 0, 12, 3, 0, "PRRRRRRRRRRR", true},
                      BoardCase{"PlayerAbsent", 12, 12, 10, 3, 1, "RRRRRRRRRRRSR", false},
                      BoardCase{"PlayerIndexNegative", 3, -1, 0, 2, 0, "RSRR", false},
                      BoardCase{"NoEntries", 0, 0, 10, 3, 0, "", false}),
    [](const auto& info) { return info.param.name; });

// A final round's load does not keep the next tournament's board without its separator.
TEST_F(TournamentLists, ALaterNonFinalLoadHasItsSeparatorAgain) {
    TournamentLeaderboardUI* board = MakeBoard();
    board->LoadLeaderboard(Rounds(2, 1), Board(4, 0), 1);
    Built(board);
    EXPECT_TRUE(board->isFinalRound);
    EXPECT_EQ(Kinds(board->listContainer.Get()), "PRRR");
    // Same board, same entries, same promotable count of 1: the separator now comes after two
    // rows, and the four rows of the first load are gone.
    board->LoadLeaderboard(Rounds(3, 0), Board(4, 0), 1);
    Built(board);
    EXPECT_FALSE(board->isFinalRound);
    EXPECT_EQ(Kinds(board->listContainer.Get()), "PRSRR");
}

// Five rows a frame: a long board is not built in the frame of its load.
TEST_F(TournamentLists, RowsComeFiveAFrame) {
    TournamentLeaderboardUI* board = MakeBoard();
    // No step runs before the first check, so five rows are made inside the load call itself.
    // Index 20 is outside the 12 entries and round 0 of 1 is the final one, so neither P nor S
    // appears and the finished string has one letter per entry.
    board->LoadLeaderboard(Rounds(1, 0), Board(12, 20), 100);
    EXPECT_EQ(Kinds(board->listContainer.Get()), "RRRRR");
    Built(board);
    EXPECT_EQ(Kinds(board->listContainer.Get()).size(), 12u);
}

// ---- Rewards ----

TEST_F(TournamentLists, RewardsUseTheLastTemplatePastTheListAndEndWithPlus) {
    GameObject* go = GameObject::Create("Rewards");
    auto* rewards = go->AddComponent<TournamentRewardUI>();
    rewards->listContainer = Child("List", go->transform());
    // Two templates for three rewards: the third row reuses B, and its place text gets the plus
    // because it is the last.
    rewards->rowTemplatesInOrder = {"test/RewardA", "test/RewardB"};
    rewards->Load({"b1", "b2", "b3"});
    harness.StepFrames(2);
    EXPECT_EQ(Kinds(rewards->listContainer.Get()), "ABB");
    ASSERT_EQ(rewards->rows.size(), 3u);
    std::vector<std::string> places;
    for (const auto& row : rewards->rows) places.push_back(row.Get()->place.Get()->text());
    EXPECT_EQ(places, (std::vector<std::string>{"1", "2", "3+"}));
    // A second load replaces the rows; no templates, no rows.
    rewards->rowTemplatesInOrder.clear();
    rewards->Load({"b1"});
    harness.StepFrames(2);
    EXPECT_EQ(Kinds(rewards->listContainer.Get()), "");
    EXPECT_TRUE(rewards->rows.empty());
}

// ---- Round lists ----

TEST_F(TournamentLists, RoundListsRebuildFromTheirTemplates) {
    GameObject* go = GameObject::Create("Rounds");
    auto* list = go->AddComponent<TournamentRoundSummaryList>();
    list->container = Child("List", go->transform());
    list->templateGeneric = "test/Line";
    list->templateCurrent = "test/LineCurrent";
    // Round 1 is current, yet this init uses the generic template for it too, giving LLL and not
    // LCL.
    list->InitNoEffects(Rounds(3, 1));
    harness.Step();
    EXPECT_EQ(Kinds(list->container.Get()), "LLL");
    list->InitWithEffects(nullptr);
    harness.Step();
    EXPECT_EQ(Kinds(list->container.Get()), "") << "no manager, no current tournament: no lines";
}

}  // namespace
}  // namespace tournament_lists_test
