#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/text/DateTime.h"
#include "menus/leaderboards/DivisionLeaderboardUI.h"
#include "menus/leaderboards/DivisionLeaderboardUIRow.h"
#include "menus/leaderboards/GlobalLeaderboardUI.h"
#include "menus/leaderboards/LeaderboardMenu.h"
#include "meta/competition/DivisionManager.h"
#include "meta/competition/GlobalRankManager.h"
#include "standin/Server.h"
#include "support/MenuTestSupport.h"

namespace competition_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using Step = LeaderboardUI::PinnedRowStep;
using GenericLeaderboardEntry = Online::Server::Models::GenericLeaderboardEntry;

// ---- The score text ----

struct ScoreCase {
    std::int64_t score;
    std::string shown;
};

class ScoreTextTest : public ::testing::TestWithParam<ScoreCase> {};

// Thousands are cut, not rounded: 10999 gives 10K. There is no larger unit, so 1234567 stays at
// 1234K.
TEST_P(ScoreTextTest, PlainUpTo9999ThenWholeThousands) {
    EXPECT_EQ(LeaderboardRowUI::GetFormattedScore(GetParam().score), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoreTextTest,
                         ::testing::Values(ScoreCase{0, "0"}, ScoreCase{9999, "9999"},
                                           ScoreCase{10000, "10K"}, ScoreCase{10999, "10K"},
                                           ScoreCase{12345, "12K"}, ScoreCase{1234567, "1234K"}));

// ---- The pinned own row ----

struct PinnedCase {
    std::string name;
    bool inBoard;
    bool rowExists;
    float rowY;
    bool pinnedShown;
    Step step;
};

// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const PinnedCase& c, std::ostream* os) {
    *os << c.name;
}

class PinnedRowRuleTest : public ::testing::TestWithParam<PinnedCase> {};

// Limits at heights 100 (bottom) and 900 (top).
TEST_P(PinnedRowRuleTest, ShownAtTheLimitTheRowHasPassed) {
    const PinnedCase& c = GetParam();
    // The top limit is passed before the bottom one. Both limits count as passed when the row lies
    // exactly on them: 899 still hides the pinned row, 900 shows it at the top.
    EXPECT_EQ(LeaderboardUI::PinnedRowRule(c.inBoard, c.rowExists, c.rowY, 900.0f, 100.0f, c.pinnedShown),
              c.step);
}

// A pinned row that is already shown stays where it is as long as the real row is out of view,
// even if that row has moved past the other limit: at -300 the answer is Keep, not ShowAtBottom. A
// player who is not on the board gets Nothing before any height is looked at, and a missing row
// hides the pinned one.
INSTANTIATE_TEST_SUITE_P(
    Rows, PinnedRowRuleTest,
    ::testing::Values(PinnedCase{"PlayerNotInTheBoard", false, true, 2000.0f, false, Step::Nothing},
                      PinnedCase{"RowGone", true, false, 500.0f, true, Step::Hide},
                      PinnedCase{"InView", true, true, 500.0f, true, Step::Hide},
                      PinnedCase{"JustInsideTheTop", true, true, 899.0f, false, Step::Hide},
                      PinnedCase{"OnTheTopLimit", true, true, 900.0f, false, Step::ShowAtTop},
                      PinnedCase{"AboveTheTop", true, true, 1500.0f, false, Step::ShowAtTop},
                      PinnedCase{"OnTheBottomLimit", true, true, 100.0f, false, Step::ShowAtBottom},
                      PinnedCase{"BelowTheBottom", true, true, -300.0f, false, Step::ShowAtBottom},
                      PinnedCase{"ShownAtTheTopThenPastTheBottom", true, true, -300.0f, true, Step::Keep}),
    [](const auto& info) { return info.param.name; });

// ---- The global list's display index and glide ----

GenericLeaderboardEntry Ranked(std::int64_t rank, const std::string& id = "") {
    // The score falls as the rank grows, so a list made in rank order is also in score order.
    GenericLeaderboardEntry entry;
    entry._id = id.empty() ? "rival" + std::to_string(rank) : id;
    entry.name = "Player " + std::to_string(rank);
    entry.rank = rank;
    entry.score = 5000 - rank;
    return entry;
}

// Both ends are included. Ranks start at 1 in these cases, so the default 0 for mine matches no
// entry and leaves the player out.
std::vector<GenericLeaderboardEntry> Ranks(std::int64_t first, std::int64_t last, std::int64_t mine = 0) {
    std::vector<GenericLeaderboardEntry> entries;
    for (std::int64_t r = first; r <= last; ++r) entries.push_back(Ranked(r, r == mine ? "me" : ""));
    return entries;
}

struct IndexCase {
    std::string name;
    std::vector<GenericLeaderboardEntry> top;
    std::vector<GenericLeaderboardEntry> around;
    std::int64_t index;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerIndexTest : public ::testing::TestWithParam<IndexCase> {};

// The index counts rows as drawn: the top list first, then the part of the around list that the
// top does not already hold. The separator between them is not counted.
TEST_P(PlayerIndexTest, TheRowOfThePlayerAsShown) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(GlobalLeaderboardUI::GetPlayerIndex(c.top, c.around, "me"), c.index);
}

// FarBelow: ten top rows take indices 0 to 9 and rank 50 is the third of the rows from 48, so 12.
// BelowAnOverlap: ranks 8 to 10 are already in the top, so rank 11 comes right after it at 10. A
// player in both lists is found in the top, and -1 means in neither.
INSTANTIATE_TEST_SUITE_P(Lists, PlayerIndexTest,
                         ::testing::Values(IndexCase{"InTheTop", Ranks(1, 10, 5), Ranks(3, 7, 5), 4},
                                           IndexCase{"FarBelow", Ranks(1, 10), Ranks(48, 68, 50), 12},
                                           IndexCase{"BelowAnOverlap", Ranks(1, 10), Ranks(8, 12, 11), 10},
                                           IndexCase{"Absent", Ranks(1, 10), Ranks(48, 52), -1},
                                           IndexCase{"BothEmpty", {}, {}, -1}),
                         [](const auto& info) { return info.param.name; });

struct GlideCase {
    std::string name;
    std::int64_t index;
    std::int64_t rows;
    float target;
};

void PrintTo(const GlideCase& c, std::ostream* os) {
    *os << c.name;
}

class GlideTargetTest : public ::testing::TestWithParam<GlideCase> {};

// The target is a normalized scroll position, with 1 at the top of the list and 0 at its end.
TEST_P(GlideTargetTest, StaysWithinTheListsReach) {
    const GlideCase& c = GetParam();
    EXPECT_NEAR(GlobalLeaderboardUI::GlideTarget(c.index, c.rows), c.target, 0.001f);
}

// Index 12 of 31 aims two rows higher, 1 - 10/31 or about 0.68, while index 25 of 40 aims two rows
// lower, 1 - 27/40 or 0.325. Rows close to either end go fully to that end, and a list without
// rows stays at the top.
INSTANTIATE_TEST_SUITE_P(Glides, GlideTargetTest,
                         ::testing::Values(GlideCase{"SecondQuarter", 12, 31, 1.0f - 10.0f / 31.0f},
                                           GlideCase{"FirstQuarter", 3, 40, 1.0f},
                                           GlideCase{"ThirdQuarter", 25, 40, 1.0f - 27.0f / 40.0f},
                                           GlideCase{"NearTheEnd", 30, 31, 0.0f},
                                           GlideCase{"NoRows", 5, 0, 1.0f}),
                         [](const auto& info) { return info.param.name; });

// ---- The menu against the stand-in ----

nlohmann::json DivisionRow(const std::string& id, int score, int character = 0) {
    return {{"_id", id}, {"n", "Player " + id}, {"s", score}, {"c", character}};
}

// A rank gets the same id in whichever range it is made, so two overlapping ranges share entries
// just as the top and around lists do. Passing 0 as mine leaves the player out.
nlohmann::json GlobalRows(std::int64_t first, std::int64_t last, const std::string& me, std::int64_t mine) {
    nlohmann::json rows = nlohmann::json::array();
    for (std::int64_t r = first; r <= last; ++r)
        rows.push_back({{"_id", r == mine ? me : "g" + std::to_string(r)},
                        {"n", "Ranked " + std::to_string(r)},
                        {"c", 1},
                        {"s", 100000 - r},
                        {"r", r}});
    return rows;
}

// The shipped menu with the returning player, the clock 90 s before the division period ends.
class BoardsTest : public menu_test::MenuE2E {
public:
    static constexpr const char* kDivisionPath = "/game/get-division-leaderboard";
    static constexpr const char* kGlobalPath = "/game/get-global-leaderboard";

    // The clock is set before the game starts, so the managers see the chosen time from their
    // first load on. Waiting for both loads lets tests take request counts as a baseline and open
    // a tab on data that is already cached.
    void Boot() {
        DriveClock(DateTime(2029, 5, 6, 23, 58, 30, DateTimeKind::Utc));
        ReachTheMenu();
        ASSERT_TRUE(RunUntil([&] { return Division()->IsLoaded() && GlobalRank()->IsLoaded(); }));
        Settled();
    }

    static DivisionManager* Division() { return Host()->DivisionManager(); }
    static GlobalRankManager* GlobalRank() { return Host()->GlobalRankManager(); }
    static LeaderboardMenu* Board() { return Menu()->GetPanel<LeaderboardMenu>(UIPanel::LeaderboardMenu); }
    static DivisionLeaderboardUI* DivisionBoard() {
        return Board()->divisionMenuTab.Get()->leaderboardUi.Get();
    }
    static GlobalLeaderboardUI* GlobalBoard() {
        return Board()->globalRankMenuTab.Get()->leaderboardUi.Get();
    }

    // Replaces a stand-in route with one that answers this JSON, made from the caller's account id.
    void Answer(const std::string& path, std::function<nlohmann::json(const std::string& accountId)> reply) {
        // The reply is captured by value because the route handler outlives this call. It runs
        // anew for each request, so the JSON can carry the caller's own account id.
        server->Handle("POST", path, [reply](const standin::ApiRequest& request) {
            return standin::ApiReply::Json(reply(request.accountId));
        });
    }
    // A division board of `size` rows with the player at `mine`.
    void DivisionBoardOf(int size, int mine) {
        // mine is a zero-based index, so 20 puts the player at place 21; an index outside the
        // board leaves the player out. Scores drop by one per row, which keeps the rows in ranking
        // order.
        Answer(kDivisionPath, [size, mine](const std::string& me) {
            nlohmann::json rows = nlohmann::json::array();
            for (int i = 0; i < size; ++i)
                rows.push_back(i == mine ? DivisionRow(me, 1000 - i, 2)
                                         : DivisionRow("r" + std::to_string(i), 1000 - i, i));
            return nlohmann::json{{"dl", rows}};
        });
    }

    void OpenFromTheButton() {
        Tap(Find("Panels/BelowTopBar/Container/Right/RankingButton"));
        Settled();
    }
    // Both board types are tried because the base pointer does not tell which one is building. A
    // board of neither type would make the wait fail instead of passing by accident.
    bool BuildEnds(LeaderboardUI* board) {
        return RunUntil([board] {
            auto* division = dynamic_cast<DivisionLeaderboardUI*>(board);
            auto* global = dynamic_cast<GlobalLeaderboardUI*>(board);
            return (division && !division->IsBuilding()) || (global && !global->IsBuilding());
        });
    }

    // The list as built: each row's kind ("row", or the separator's template caption) in order.
    static std::vector<std::string> Kinds(const LeaderboardUI* board) {
        std::vector<std::string> kinds;
        const engine::RectTransform* list = board->listContainer.Get();
        for (int i = 0; i < list->childCount(); ++i) {
            GameObject* go = list->GetChild(i)->gameObject();
            // Rows of an earlier build can still be children while they await destruction;
            // counting them would make a rebuilt list look doubled.
            if (go->IsDestroying()) continue;
            if (go->GetComponent<LeaderboardRowUI>() != nullptr) {
                kinds.emplace_back("row");
                continue;
            }
            engine::Transform* caption = go->transform()->Find("Caption");
            // A separator without a caption turns into a question mark, so it fails the comparison
            // visibly instead of crashing the test.
            kinds.push_back(caption ? caption->gameObject()->GetComponent<engine::Label>()->text() : "?");
        }
        return kinds;
    }
    static std::vector<DivisionLeaderboardUIRow*> Rows(const LeaderboardUI* board) {
        std::vector<DivisionLeaderboardUIRow*> rows;
        const engine::RectTransform* list = board->listContainer.Get();
        for (int i = 0; i < list->childCount(); ++i) {
            GameObject* go = list->GetChild(i)->gameObject();
            if (go->IsDestroying()) continue;
            if (auto* row = go->GetComponent<DivisionLeaderboardUIRow>()) rows.push_back(row);
        }
        return rows;
    }
    static bool PinnedShown(const LeaderboardUI* board) {
        return board->playerRowOverListRT.Get()->gameObject()->activeSelf();
    }
    // Position 1 is the top of the list and 0 its end. Two frames pass before anything is read, so
    // the pinned row has had time to follow the new position.
    void ScrollTo(LeaderboardUI* board, float position) {
        board->scrollList.Get()->SetVerticalNormalizedPosition(position);
        Run();
        Run();
    }
};

TEST_F(BoardsTest, TheRankingButtonReloadsOnceAndShowsTheDivisionWithItsSeparators) {
    Boot();
    // Boot has already loaded the division once, so the single reload caused by the button is
    // measured against this count.
    const std::size_t before = Hits(kDivisionPath);
    OpenFromTheButton();
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::LeaderboardMenu));
    ASSERT_TRUE(BuildEnds(DivisionBoard()));
    Settled();
    EXPECT_EQ(Hits(kDivisionPath) - before, 1u);
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BottomBar));

    const auto& cached = Division()->GetCachedLeaderboard();
    ASSERT_FALSE(cached.empty());
    // Without a current division the pointer stays null and the test stops at the next line,
    // before any separator is worked out from an empty model.
    const auto* model = Division()->currentDivisionId() > 0 ? &DivisionBoard()->model : nullptr;
    ASSERT_NE(model, nullptr);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < cached.size(); ++i) {
        expected.emplace_back("row");
        const auto place = static_cast<std::int32_t>(i + 1);
        // Places count from 1, so with a promotion count of 5 the caption follows the fifth row.
        // By the same counting, 30 rows with a demotion count of 5 have the demotion caption after
        // row 25.
        if (place == model->promotionCount) expected.emplace_back("PROMOTION ZONE");
        // The demotion count is the number of bottom places that go down: their separator stands above them.
        if (model->demotionCount > 0 &&
            place == static_cast<std::int32_t>(cached.size()) - model->demotionCount)
            expected.emplace_back("DEMOTION ZONE");
    }
    // A board with fewer rows than promotion places never reaches that place in the loop, so its
    // caption closes the list. The comparison is strict because an exactly full board has already
    // received its caption after the last row.
    if (static_cast<std::int32_t>(cached.size()) < model->promotionCount)
        expected.emplace_back("PROMOTION ZONE");
    EXPECT_EQ(Kinds(DivisionBoard()), expected);

    const std::vector<DivisionLeaderboardUIRow*> rows = Rows(DivisionBoard());
    ASSERT_EQ(rows.size(), cached.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->place.Get()->text(), std::to_string(i + 1));
        EXPECT_EQ(rows[i]->score.Get()->text(), LeaderboardRowUI::GetFormattedScore(cached[i].score));
        // Rewards go by place, not by index, hence the added one.
        EXPECT_EQ(rows[i]->rewardBundleId, model->GetRewardBundleId(static_cast<std::int32_t>(i + 1)));
    }
    EXPECT_TRUE(DivisionBoard()->localPlayerIsInLeaderboard) << "the stand-in's board holds the player";
}

// Ranks 1 to 3 have their own templates, and the player has a separate set. Other ranks, zero and
// negative ones included, fall back to the plain row.
TEST_F(BoardsTest, RowTemplatesByRankForThePlayerAndRivals) {
    Boot();
    Menu()->ShowPanel(UIPanel::LeaderboardMenu);
    Settled();
    const DivisionLeaderboardUI* board = DivisionBoard();
    struct Case {
        bool player;
        std::int64_t rank;
        std::string prefab;
    };
    for (const Case& c :
         {Case{false, 1, board->rowPrefabRank1}, Case{false, 2, board->rowPrefabRank2},
          Case{false, 3, board->rowPrefabRank3}, Case{false, 4, board->rowPrefab},
          Case{false, 0, board->rowPrefab}, Case{false, -2, board->rowPrefab},
          Case{true, 1, board->rowPlayerPrefabRank1}, Case{true, 2, board->rowPlayerPrefabRank2},
          Case{true, 3, board->rowPlayerPrefabRank3}, Case{true, 4, board->rowPlayerPrefab},
          Case{true, 0, board->rowPlayerPrefab}}) {
        EXPECT_EQ(board->RowTemplate(c.player, c.rank), c.prefab) << c.player << " rank " << c.rank;
        EXPECT_TRUE(engine::Templates::IsRegistered(c.prefab)) << c.prefab;
    }
    // The eight names must differ from each other; if two were equal, the checks above could not
    // notice a mix-up between them.
    EXPECT_EQ(
        std::set<std::string>({board->rowPrefab, board->rowPrefabRank1, board->rowPrefabRank2,
                               board->rowPrefabRank3, board->rowPlayerPrefab, board->rowPlayerPrefabRank1,
                               board->rowPlayerPrefabRank2, board->rowPlayerPrefabRank3})
            .size(),
        8u);
}

// Loads one row object several times in turn, so each step also checks that nothing from the load
// before it is left over.
TEST_F(BoardsTest, RowsShowNamesAsWrittenAndRanksByLoad) {
    Boot();
    Menu()->ShowPanel(UIPanel::LeaderboardMenu);
    Settled();
    GameObject* go =
        engine::Templates::Instantiate(DivisionBoard()->rowPrefab, DivisionBoard()->listContainer.Get());
    auto* row = go->GetComponent<DivisionLeaderboardUIRow>();
    ASSERT_NE(row, nullptr);

    LeaderboardRowUI::LeaderboardEntry entry;
    entry.id = "p1";
    entry.name = "<size=300>x";
    entry.score = 10999;
    row->LoadData(0, &entry, "");
    // The two kinds of load treat rank 0 differently: LoadData leaves the place empty, while
    // LoadSimplifiedData below prints 0.
    EXPECT_EQ(row->place.Get()->text(), "");
    EXPECT_EQ(row->nameLabel.Get()->GetParsedText(), "<size=300>x");
    EXPECT_EQ(row->score.Get()->text(), "10K");
    EXPECT_EQ(row->playerId, "p1");
    EXPECT_FALSE(row->rewardIconContainer.Get()->activeSelf());

    LeaderboardRowUI::LeaderboardSimpleEntry simple;
    simple.name = "Simple";
    simple.score = 7;
    row->LoadSimplifiedData(0, &simple, "Bundle_Division_Top");
    EXPECT_EQ(row->place.Get()->text(), "0");
    // A simple entry carries no id, so the p1 of the earlier load has to be cleared.
    EXPECT_EQ(row->playerId, "");
    EXPECT_TRUE(row->rewardIconContainer.Get()->activeSelf());
    row->LoadData(3, nullptr, "");
    EXPECT_EQ(row->place.Get()->text(), "0") << "no entry changes nothing";

    // Avatars: a number inside the table gets one, outside none.
    struct AvatarCase {
        std::int32_t number;
        bool avatar;
    };
    // 13 is the last number with an avatar and 14 the first without. Since 14 follows 13 on the
    // same row, the avatar set before must also be taken away again.
    for (const AvatarCase& c : {AvatarCase{0, true}, AvatarCase{13, true}, AvatarCase{14, false},
                                AvatarCase{-1, false}, AvatarCase{1000, false}}) {
        row->LoadData(5, "A", 10, std::nullopt, c.number);
        EXPECT_EQ(static_cast<bool>(row->avatarIcon), c.avatar) << c.number;
    }
}

// The player sits at index 20 of 40 rows, the middle of the list, which is why the list should
// open at about 0.5 with the row in view.
TEST_F(BoardsTest, TheListOpensNearThePlayerAndPinsTheOwnRowAtBothLimits) {
    DivisionBoardOf(40, 20);
    Boot();
    Menu()->ShowPanel(UIPanel::LeaderboardMenu);
    DivisionLeaderboardUI* board = DivisionBoard();
    ASSERT_TRUE(BuildEnds(board));
    Run();
    EXPECT_NEAR(board->scrollList.Get()->verticalNormalizedPosition(), 0.5f, 0.01f);
    ASSERT_TRUE(board->localPlayerIsInLeaderboard);
    Settled(5);
    EXPECT_FALSE(PinnedShown(board)) << "the player's row is in view";

    const auto pinnedY = [&] { return board->playerRowOverListRT.Get()->position().y; };
    // At the top of the list the player's row lies below the view, so its pinned copy belongs at
    // the bottom limit. At position 0 it is the other way round.
    ScrollTo(board, 1.0f);
    ASSERT_TRUE(PinnedShown(board));
    EXPECT_NEAR(pinnedY(), board->bottomLimit.Get()->position().y, 0.5f);
    ScrollTo(board, 0.5f);
    EXPECT_FALSE(PinnedShown(board));
    ScrollTo(board, 0.0f);
    ASSERT_TRUE(PinnedShown(board));
    EXPECT_NEAR(pinnedY(), board->topLimit.Get()->position().y, 0.5f);
    // Shown at the top, it stays there while the row passes to below the list.
    ScrollTo(board, 1.0f);
    EXPECT_TRUE(PinnedShown(board));
    EXPECT_NEAR(pinnedY(), board->topLimit.Get()->position().y, 0.5f);
}

// The build is spread over frames, which leaves room for a second load to arrive halfway. That
// load has to replace the half-built list: 30 rows with 30 different ids, not the first rows
// twice.
TEST_F(BoardsTest, ACachedLoadIsDrawnAtOnceAndASecondLoadMidBuildAddsEachRowOnce) {
    DivisionBoardOf(30, 7);
    Boot();
    ASSERT_EQ(Division()->GetCachedLeaderboard().size(), 30u);
    // Opened without a reload: the manager's load ended long before the tab listened.
    Menu()->ShowPanel(UIPanel::LeaderboardMenu);
    Run();
    DivisionLeaderboardUI* board = DivisionBoard();
    // Confirms that the next call really lands in the middle of a build; with a finished list the
    // test would prove less.
    ASSERT_TRUE(board->IsBuilding());
    board->LoadLeaderboard(Division()->GetCachedLeaderboard(), board->model);
    ASSERT_TRUE(BuildEnds(board));
    Settled(5);
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_FALSE(Board()->divisionMenuTab.Get()->IsSpinnerShown());
    std::set<std::string> ids;
    // insert reports false for an id it already holds, so a row drawn twice fails here with its
    // id.
    for (const DivisionLeaderboardUIRow* row : Rows(board))
        EXPECT_TRUE(ids.insert(row->playerId).second) << row->playerId;
    EXPECT_EQ(ids.size(), 30u);
}

TEST_F(BoardsTest, TheCountdownRunsOutAndTheRefreshRestsTenSeconds) {
    Boot();
    OpenFromTheButton();
    DivisionMenuTab* tab = Board()->divisionMenuTab.Get();
    const std::string first = tab->endsInText.Get()->text();
    EXPECT_NE(first.find("Ends in"), std::string::npos) << first;
    EXPECT_FALSE(tab->refreshButton.Get()->interactable()) << "the cool-down starts when the tab shows";
    // Half a second more than the ten-second rest, so the check does not fall on its edge.
    RunSeconds(10.5f);
    EXPECT_TRUE(tab->refreshButton.Get()->interactable());

    const std::size_t before = Hits(kDivisionPath);
    tab->RefreshLeaderboard();
    EXPECT_FALSE(tab->refreshButton.Get()->interactable());
    // Waits for the request and for the spinner to go, so the reload is over before the rest is
    // measured. 9 seconds then still fall inside it, and the further 1.5 reach past its end.
    ASSERT_TRUE(RunUntil([&] { return Hits(kDivisionPath) > before && SpinnerRequests() == 0; }));
    RunSeconds(9.0f);
    EXPECT_FALSE(tab->refreshButton.Get()->interactable());
    RunSeconds(1.5f);
    EXPECT_TRUE(tab->refreshButton.Get()->interactable());

    // The period had 90 seconds left at the start. After this step at most 30 remain and the text
    // must have changed; the second step of 60 goes past the end, where the text becomes empty.
    testClock->Advance(engine::TimeSpan::FromSeconds(60));
    RunSeconds(1.5f);
    EXPECT_NE(tab->endsInText.Get()->text(), first);
    testClock->Advance(engine::TimeSpan::FromSeconds(60));
    RunSeconds(1.5f);
    EXPECT_EQ(tab->endsInText.Get()->text(), "");
}

// Takes each tab's list once as the reference and compares it after every switch. The second round
// would catch rows that pile up or go missing only on a repeated return.
TEST_F(BoardsTest, ATabSwitchedBackShowsItsBoardAgain) {
    DivisionBoardOf(12, 3);
    Boot();
    Menu()->ShowPanel(UIPanel::LeaderboardMenu);
    ASSERT_TRUE(BuildEnds(DivisionBoard()));
    Settled(5);
    const std::vector<std::string> division = Kinds(DivisionBoard());
    Board()->SwitchToGlobalRanks();
    ASSERT_TRUE(BuildEnds(GlobalBoard()));
    Settled(5);
    const std::vector<std::string> global = Kinds(GlobalBoard());
    EXPECT_FALSE(global.empty());
    for (int round = 0; round < 2; ++round) {
        Board()->SwitchToDivisions();
        ASSERT_TRUE(BuildEnds(DivisionBoard()));
        Settled(5);
        EXPECT_EQ(Kinds(DivisionBoard()), division) << round;
        EXPECT_TRUE(DivisionBoard()->localPlayerIsInLeaderboard) << round;
        Board()->SwitchToGlobalRanks();
        ASSERT_TRUE(BuildEnds(GlobalBoard()));
        Settled(5);
        EXPECT_EQ(Kinds(GlobalBoard()), global) << round;
    }
}

// Runs both ways of closing in one game, so the first must also leave the menu in a state from
// which the button opens it again. Closing removes the rows, releases the spinner and restores the
// bottom bar.
TEST_F(BoardsTest, TheBackKeyAndTheCloseButtonCloseTheMenuAndBringTheBarsBack) {
    Boot();
    for (bool back : {true, false}) {
        OpenFromTheButton();
        ASSERT_TRUE(Menu()->IsOpen(UIPanel::LeaderboardMenu));
        if (back)
            PressEscape();
        else
            Board()->OnCloseButtonClick();
        Settled();
        EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeaderboardMenu)) << back;
        EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar)) << back;
        EXPECT_EQ(DivisionBoard()->LiveRowCount(), 0) << back;
        EXPECT_EQ(SpinnerRequests(), 0) << back;
    }
}

// ---- The global tab ----

struct GlobalCase {
    std::string name;
    std::int64_t topLast;
    std::int64_t aroundFirst;
    std::int64_t aroundLast;
    std::int64_t mine;  // 0: absent
    std::vector<std::string> expectedKinds;
    // Number of rows in the around list that the top list already shows, and which are therefore
    // not drawn again.
    std::int32_t overlap;
    bool glides;
    float finalPosition;  // < 0: not checked
};

void PrintTo(const GlobalCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the expected kinds: a separator stands between the two parts only where ranks are missing
// between them, so overlapping lists pass false for dots.
std::vector<std::string> RowsThenDotsThenRows(int top, bool dots, int around) {
    std::vector<std::string> kinds(static_cast<std::size_t>(top), "row");
    if (dots) kinds.emplace_back(". . .");
    for (int i = 0; i < around; ++i) kinds.emplace_back("row");
    return kinds;
}

// BoardsTest already derives from the GoogleTest base class, so just the parameter interface is
// added; TestWithParam would bring in that base a second time.
class GlobalTabTest : public BoardsTest, public ::testing::WithParamInterface<GlobalCase> {};

TEST_P(GlobalTabTest, TopThenAroundThePlayer) {
    const GlobalCase& c = GetParam();
    // The case is captured by copy for the route handler. Both lists get the same player rank, so
    // a player inside the overlap appears in both replies.
    Answer(kGlobalPath, [c](const std::string& me) {
        return nlohmann::json{{"tr", GlobalRows(1, c.topLast, me, c.mine)},
                              {"am", GlobalRows(c.aroundFirst, c.aroundLast, me, c.mine)}};
    });
    Boot();
    Menu()->ShowPanel(UIPanel::LeaderboardMenu);
    Settled(5);
    Board()->SwitchToGlobalRanks();
    GlobalLeaderboardUI* board = GlobalBoard();
    Run();
    // One frame after the switch the glide must already be under way, before the build has been
    // waited for.
    EXPECT_EQ(board->IsGliding(), c.glides);
    ASSERT_TRUE(BuildEnds(board));
    EXPECT_EQ(Kinds(board), c.expectedKinds);
    EXPECT_EQ(board->overlapOffset, c.overlap);
    EXPECT_EQ(board->localPlayerIsInLeaderboard, c.mine != 0);
    ASSERT_TRUE(RunUntil([&] { return !board->IsGliding(); }, 600)) << "the glide ends";
    if (c.finalPosition >= 0.0f) {
        EXPECT_NEAR(board->scrollList.Get()->verticalNormalizedPosition(), c.finalPosition, 0.01f);
    }
    for (const DivisionLeaderboardUIRow* row : Rows(board))
        EXPECT_EQ(row->nameLabel.Get()->text().rfind("Ranked ", 0), 0u);
}

// OverlappingTheTop: ranks 8 to 10 of the around list are in the top already, so the overlap is 3
// and two rows are added. FarDownGlides: rank 50 is index 12 of 10 + 21 rows, and the glide ends
// at 1 - 10/31. NearTheEndStillEnds: rank 68 is index 30, the last row, so the glide has to stop
// at 0. With the player in the top or absent there is no glide.
INSTANTIATE_TEST_SUITE_P(
    Lists, GlobalTabTest,
    ::testing::Values(
        GlobalCase{"ApartWithASeparator", 10, 48, 52, 50, RowsThenDotsThenRows(10, true, 5), 0, true, 0.0f},
        GlobalCase{"OverlappingTheTop", 10, 8, 12, 11, RowsThenDotsThenRows(10, false, 2), 3, true, 0.0f},
        GlobalCase{"PlayerInTheTop", 10, 3, 7, 5, RowsThenDotsThenRows(10, false, 0), 5, false, -1.0f},
        GlobalCase{"FarDownGlides", 10, 48, 68, 50, RowsThenDotsThenRows(10, true, 21), 0, true,
                   1.0f - 10.0f / 31.0f},
        GlobalCase{"NearTheEndStillEnds", 10, 48, 68, 68, RowsThenDotsThenRows(10, true, 21), 0, true, 0.0f},
        GlobalCase{"PlayerAbsent", 10, 48, 52, 0, RowsThenDotsThenRows(10, true, 5), 0, false, -1.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(BoardsTest, TheGlobalRefreshReloadsAndRebuilds) {
    Boot();
    Menu()->ShowPanel(UIPanel::LeaderboardMenu);
    Settled(5);
    Board()->SwitchToGlobalRanks();
    GlobalLeaderboardUI* board = GlobalBoard();
    ASSERT_TRUE(BuildEnds(board));
    Settled(5);
    // The row count before the refresh is the reference: a rebuild that kept the old rows would
    // end with twice as many.
    const int rows = board->LiveRowCount();
    EXPECT_GT(rows, 0);
    GlobalRankMenuTab* tab = Board()->globalRankMenuTab.Get();
    // Lets the refresh button's rest run out first, since the button is still locked shortly after
    // the tab is shown.
    RunSeconds(10.5f);
    ASSERT_TRUE(tab->refreshButton.Get()->interactable());
    const std::size_t before = Hits(kGlobalPath);
    tab->RefreshLeaderboard();
    EXPECT_FALSE(tab->refreshButton.Get()->interactable());
    ASSERT_TRUE(RunUntil([&] { return Hits(kGlobalPath) > before && SpinnerRequests() == 0; }));
    ASSERT_TRUE(BuildEnds(board));
    Settled(5);
    EXPECT_EQ(board->LiveRowCount(), rows) << "rebuilt, not added to";
}

}  // namespace
}  // namespace competition_test
