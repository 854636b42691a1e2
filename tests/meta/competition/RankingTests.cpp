#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "meta/competition/DivisionManager.h"
#include "meta/competition/GlobalRankManager.h"
#include "online/models/LeaderboardRecords.h"
#include "standin/routes/RouteSupport.h"
#include "support/MetaTestSupport.h"

namespace meta_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using Online::Server::Models::GameProfile;

// The division and global rank managers of the hub against the stand-in, on a test clock. The returning
// player's standing is of a period long closed by then, so the stand-in's first division reply moves him on.
class RankingTest : public MetaE2E {
public:
    // Leaves both managers loaded and idle. Counters read after it returns are a sound baseline,
    // because the quiet frames at the end let loads still under way finish first.
    void Boot() {
        // Set before the menu is reached, so the first loads are already timed by the clock that
        // the age tests move forward.
        DriveClock(DateTime(2030, 5, 1, 12, 0, 0, DateTimeKind::Utc));
        ReachMenu();
        ASSERT_TRUE(RunUntil([&] { return Division()->IsLoaded() && GlobalRank()->IsLoaded(); }));
        Quiet();
    }

    static DivisionManager* Division() { return Host()->DivisionManager(); }
    static GlobalRankManager* GlobalRank() { return Host()->GlobalRankManager(); }

    // A few frames, so loads that others started have ended.
    void Quiet() {
        for (int i = 0; i < 30; ++i) Run();
    }

    // The client's profile replaced by a changed copy, as a reply would (one profile event).
    static void ChangeProfile(const std::function<void(GameProfile&)>& change) {
        const std::shared_ptr<AzureSdk> sdk = AzureOnlineManager::instance()->SDK();
        // Copying the user profile copies only the pointer to its game profile, so the inner
        // object needs a copy of its own. Without it the change would also alter the profile still
        // cached, and old and new would not differ.
        auto copy = std::make_shared<Online::Server::Models::UserProfile>(*sdk->userProfileCache());
        copy->gameProfile = std::make_shared<GameProfile>(*copy->gameProfile);
        change(*copy->gameProfile);
        sdk->SetUserProfile(copy);
    }

    // Counts from the start of the test, so callers subtract an earlier reading.
    std::size_t DivisionLoads() const { return Hits("/game/get-division-leaderboard"); }
    std::size_t GlobalLoads() const { return Hits("/game/get-global-leaderboard"); }

    // Replaces a stand-in route with one that answers this JSON, made from the caller's account id.
    void Answer(const std::string& path, std::function<nlohmann::json(const std::string& accountId)> reply) {
        // The reply function is captured by value because the handler stays with the server after
        // this call has returned.
        server->Handle("POST", path, [reply](const standin::ApiRequest& request) {
            return standin::ApiReply::Json(reply(request.accountId));
        });
    }
};

// Row("a", 90) gives a row with id a, name "Player a" and score 90. Passing the account id instead
// makes it the player's own row.
nlohmann::json Row(const std::string& id, int score) {
    return {{"_id", id}, {"n", "Player " + id}, {"s", score}, {"c", 0}};
}

// ---- Positions ----

struct PositionCase {
    std::string name;
    // A function rather than ready JSON, because the player's account id is known only once the
    // test runs.
    std::function<nlohmann::json(const std::string& me)> board;
    std::function<nlohmann::json(const std::string& me)> previousBoard;
    // Counted from 1 in the order of the board, or one of the manager's special values when there
    // is no place to give.
    std::int32_t position;
    std::int32_t previousPosition;
    std::size_t previousRows;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class PositionTest : public RankingTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, ThePlayersPlaceInBothBoards) {
    const PositionCase& c = GetParam();
    // The handlers below capture this copy, so they do not depend on the reference above.
    const PositionCase row = c;
    // Both boards are replaced before Boot(), as the start-up loads them and does not fetch the
    // previous one again later.
    Answer("/game/get-division-leaderboard", [row](const std::string& me) {
        return nlohmann::json{{"dl", row.board(me)}};
    });
    Answer("/game/get-previous-division-leaderboard", [row](const std::string& me) {
        return nlohmann::json{{"dl", row.previousBoard(me)}};
    });
    Boot();
    EXPECT_EQ(Division()->cachedPosition(), c.position);
    EXPECT_EQ(Division()->cachedPreviousPosition(), c.previousPosition);
    EXPECT_EQ(Division()->GetCachedPreviousLeaderboard().size(), c.previousRows);
    // The board is built a second time with the same account id to learn its length, which spares
    // the case a field for it.
    EXPECT_EQ(Division()->GetCachedLeaderboard().size(), c.board(AccountId()).size());
}

// The two cases separate two kinds of missing place: an empty previous board gives
// noPreviousLeaderboardPosition, while a board that has rows but not the player gives
// notFoundPosition.
INSTANTIATE_TEST_SUITE_P(
    Boards, PositionTest,
    ::testing::Values(
        PositionCase{
            "ThirdAndNoPreviousBoard",
            [](const std::string& me) {
                // Two rows score above the player's 70, so the expected place is 3.
                return nlohmann::json::array({Row("a", 90), Row("b", 80), Row(me, 70), Row("c", 60)});
            },
            [](const std::string&) { return nlohmann::json::array(); }, 3,
            DivisionManager::noPreviousLeaderboardPosition, 0},
        PositionCase{"AbsentAndFirstInThePrevious",
                     [](const std::string&) {
                         return nlohmann::json::array({Row("a", 90), Row("b", 80)});
                     },
                     [](const std::string& me) {
                         // The player leads with 300 against 10, so the previous place is 1 of 2
                         // rows.
                         return nlohmann::json::array({Row(me, 300), Row("a", 10)});
                     },
                     DivisionManager::notFoundPosition, 1, 2}),
    [](const auto& info) { return info.param.name; });

// ---- Reloads on a changed standing ----

// The start-up's load comes before the manager listens to the profile. Later, a reply whose standing differs
// from the one loaded causes one more load, and that one no further, whatever it brings.
struct ReplyCase {
    std::string name;
    // The harshest case for the limit: no reply ever matches the one before it, so a manager that
    // reloaded on each difference would never stop.
    bool serverMovesOnEveryReply;
    // The score is raised on the server only, after the boot, so the client learns of it from the
    // reply to the refresh.
    bool standingMovedMeanwhile;
    // Includes the forced refresh itself, so 1 means that nothing followed it.
    std::size_t loads;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyStandingTest : public RankingTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyStandingTest, AReloadWhoseReplyMovesTheStandingLoadsOnceMore) {
    const ReplyCase& c = GetParam();
    if (c.serverMovesOnEveryReply) {
        server->Handle("POST", "/game/get-division-leaderboard", [this](const standin::ApiRequest& request) {
            return standin::routes::WithPlayer(*server, request, [](standin::routes::Turn& turn) {
                turn.player.game().leaderboardProfile.divisionCurrentScore += 10;
                Leaderboards::DivisionLeaderboardResult result;
                result.userProfile = standin::routes::ProfileCopy(turn.player);
                return standin::routes::Reply(result);
            });
        });
    }
    Boot();
    if (c.standingMovedMeanwhile)
        EditStandinPlayer(
            [](standin::PlayerData& player) { player.game().leaderboardProfile.divisionCurrentScore += 7; });
    const std::size_t before = DivisionLoads();
    // The returned task covers the forced refresh; an extra load may come after it has completed,
    // which is why more frames run below.
    engine::Task<std::vector<DivisionManager::DivisionLeaderboardEntry>> refreshing =
        Division()->ForceRefreshDivision();
    ASSERT_TRUE(RunUntil([&] { return refreshing.IsCompleted(); }));
    // Long enough for a third load to show up if the manager kept chasing the moving score.
    for (int i = 0; i < 120; ++i) Run();
    EXPECT_EQ(DivisionLoads() - before, c.loads);
    ASSERT_TRUE(Division()->cachedProfile().has_value());
    // However many loads ran, the manager's standing and the client's profile must end on the same
    // score.
    EXPECT_EQ(Division()->cachedProfile()->divisionCurrentScore,
              CachedGame().leaderboardProfile.divisionCurrentScore);
}

// In StandingMovedOnTheServer the first reply is 7 points ahead, which causes a second load, and
// that reply agrees: 2 in all. In EveryReplyMovesIt the second reply differs again by 10 but must
// not cause a third.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyStandingTest,
                         ::testing::Values(ReplyCase{"StandingUnchanged", false, false, 1},
                                           ReplyCase{"StandingMovedOnTheServer", false, true, 2},
                                           ReplyCase{"EveryReplyMovesIt", true, false, 2}),
                         [](const auto& info) { return info.param.name; });

// Exact counts, so a start-up that loads a board twice fails here even though the data would look
// right.
TEST_F(RankingTest, TheStartUpLoadsBothBoardsOnce) {
    Boot();
    EXPECT_EQ(DivisionLoads(), 1u);
    EXPECT_EQ(Hits("/game/get-previous-division-leaderboard"), 1u);
    EXPECT_EQ(GlobalLoads(), 1u) << "the player has career points";
    ASSERT_TRUE(Division()->cachedProfile().has_value());
    // The manager must hold the board id of the moved standing, not the one the player had before
    // the first reply.
    EXPECT_EQ(Division()->cachedProfile()->divisionLeaderboardId,
              CachedGame().leaderboardProfile.divisionLeaderboardId)
        << "the reply's standing";
    EXPECT_NE(Division()->cachedPosition(), DivisionManager::notFoundPosition);
    EXPECT_FALSE(GlobalRank()->GetCachedTopRanks().empty());
    EXPECT_FALSE(GlobalRank()->GetCachedAroundMe().empty());
}

struct StandingChange {
    std::string name;
    std::function<void(GameProfile&)> change;
    std::size_t divisionLoads;
    std::size_t globalLoads;
};

void PrintTo(const StandingChange& c, std::ostream* os) {
    *os << c.name;
}

class StandingChangeTest : public RankingTest, public ::testing::WithParamInterface<StandingChange> {};

// Counting both managers in each case shows that a change reloads the one it concerns and also
// that it leaves the other alone.
TEST_P(StandingChangeTest, ReloadsOnlyWhatTheChangeConcerns) {
    const StandingChange& c = GetParam();
    Boot();
    const std::size_t division = DivisionLoads();
    const std::size_t global = GlobalLoads();
    ChangeProfile(c.change);
    Quiet();
    EXPECT_EQ(DivisionLoads() - division, c.divisionLoads);
    EXPECT_EQ(GlobalLoads() - global, c.globalLoads);
    // These reloads run in the background, so none of them may raise a popup.
    EXPECT_TRUE(AllSimplePopups().empty());
}

// The table spells out what counts as a new standing. Score, division, board id and start date
// reload the division; the presented flag and the previous division do not. Career points reload
// the global ranks, their maximum does not. Each reload is a single one, although the reply
// restores the server's values over the local change.
INSTANTIATE_TEST_SUITE_P(
    Profiles, StandingChangeTest,
    ::testing::Values(
        StandingChange{"DivisionScore",
                       [](GameProfile& g) { g.leaderboardProfile.divisionCurrentScore += 5; }, 1, 0},
        StandingChange{"Division", [](GameProfile& g) { g.leaderboardProfile.divisionId += 1; }, 1, 0},
        StandingChange{"DivisionBoard",
                       [](GameProfile& g) { g.leaderboardProfile.divisionLeaderboardId += "_x"; }, 1, 0},
        StandingChange{"DivisionStart",
                       [](GameProfile& g) { g.leaderboardProfile.divisionLeaderboardStartDate += 1; }, 1, 0},
        StandingChange{"ResultPresentedOnly",
                       [](GameProfile& g) {
                           // Flipped rather than set, so the case is a real change whatever the
                           // flag was before.
                           g.leaderboardProfile.divisionResultPresented =
                               !g.leaderboardProfile.divisionResultPresented;
                       },
                       0, 0},
        StandingChange{"PreviousDivisionOnly",
                       [](GameProfile& g) { g.leaderboardProfile.divisionPreviousId += 1; }, 0, 0},
        StandingChange{"NewCareerPoints", [](GameProfile& g) { g.arenaProfile.careerPoints += 10; }, 0, 1},
        StandingChange{"SameCareerPoints", [](GameProfile& g) { g.arenaProfile.maxCareerPoints += 10; }, 0,
                       0}),
    [](const auto& info) { return info.param.name; });

// ---- Age ----

struct AgeCase {
    std::string name;
    int minutes;
    std::size_t loads;  // of each manager
};

void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << c.name;
}

class AgeTest : public RankingTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgeTest, DataOlderThanThirtyMinutesLoadAtTheNextCheck) {
    const AgeCase& c = GetParam();
    Boot();
    const std::size_t division = DivisionLoads();
    const std::size_t global = GlobalLoads();
    const std::size_t previous = Hits("/game/get-previous-division-leaderboard");
    // Moving the clock loads nothing by itself; the managers notice the age at their next check,
    // which the one-second frames below bring about. Those twelve seconds cannot lift the 29
    // minute case to the limit, even if they counted towards it.
    testClock->Advance(TimeSpan::FromMinutes(c.minutes));
    for (int i = 0; i < 12; ++i) Run(1.0f);
    EXPECT_EQ(DivisionLoads() - division, c.loads);
    EXPECT_EQ(GlobalLoads() - global, c.loads);
    EXPECT_EQ(Hits("/game/get-previous-division-leaderboard"), previous) << "the previous board is kept";
}

// One case on each side of the thirty minute limit. A change to that limit has to move both.
INSTANTIATE_TEST_SUITE_P(Minutes, AgeTest,
                         ::testing::Values(AgeCase{"TwentyNine", 29, 0}, AgeCase{"ThirtyOne", 31, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RankingTest, AFailedLoadIsSilentKeepsTheListsAndIsTriedAtTheNextCheck) {
    Boot();
    const std::vector<GlobalRankManager::GenericLeaderboardEntry> top = GlobalRank()->GetCachedTopRanks();
    ASSERT_FALSE(top.empty());
    const std::size_t global = GlobalLoads();
    // Nothing below lifts this fault, yet the second attempt succeeds, so it is spent on one
    // request.
    SetFault("/game/get-global-leaderboard",
             ResultCodeFault(static_cast<int>(Online::Server::CustomResultCode::GenericError), 500));
    int announced = 0;
    GlobalRankManager::GlobalRankUpdatedEvent.Register(
        EmptyVoidDelegate::Callback::Keyed(&announced, [&] { ++announced; }));
    testClock->Advance(TimeSpan::FromMinutes(31));
    // Stops at the request that fails, stepping by a second, before the next check has had a
    // chance to try again.
    ASSERT_TRUE(RunUntil([&] { return GlobalLoads() == global + 1; }, 12, 1.0f));
    // Lets the failed reply be handled first. Otherwise the checks for silence would pass merely
    // because nothing had arrived yet.
    Settle();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(GlobalRank()->GetCachedTopRanks().size(), top.size());
    EXPECT_TRUE(AllSimplePopups().empty());
    // The clock is not advanced again: a failure must not count as fresh data, or the retry would
    // wait another thirty minutes.
    ASSERT_TRUE(RunUntil([&] { return announced == 1; }, 12, 1.0f));
    // The failed attempt and one retry, with no burst of requests between them.
    EXPECT_EQ(GlobalLoads(), global + 2);
    // The callback refers to a local counter, so it is removed before the test ends.
    GlobalRankManager::GlobalRankUpdatedEvent.UnregisterAll();
}

// ---- The result popup's mark ----

TEST_F(RankingTest, TheResultStaysMarkedShownWhenTheMarkFails) {
    Boot();
    // A precondition: if the flag were already true, finding it true after the failed call would
    // prove nothing.
    ASSERT_FALSE(CachedGame().leaderboardProfile.divisionResultPresented) << "the new period's result is new";
    SetFault("/game/mark-division-result-presented",
             ResultCodeFault(static_cast<int>(Online::Server::CustomResultCode::GenericError), 500));
    engine::Task<std::shared_ptr<DivisionManager::UserProfile>> marking =
        Division()->MarkDivisionResultPresented();
    ASSERT_TRUE(RunUntil([&] { return marking.IsCompleted(); }));
    // A failed request still completes the task and is reported as a null result, so callers have
    // to check for it.
    EXPECT_EQ(marking.Result(), nullptr);
    EXPECT_TRUE(CachedGame().leaderboardProfile.divisionResultPresented);
    ASSERT_TRUE(Division()->cachedProfile().has_value());
    EXPECT_TRUE(Division()->cachedProfile()->divisionResultPresented);
    EXPECT_FALSE(StandinPlayer().game().leaderboardProfile.divisionResultPresented);

    // The local flag is already true here, but the call must still send its request. Returning
    // early on that flag would leave the server unmarked for good.
    marking = Division()->MarkDivisionResultPresented();
    ASSERT_TRUE(RunUntil([&] { return marking.IsCompleted(); }));
    ASSERT_NE(marking.Result(), nullptr);
    EXPECT_TRUE(StandinPlayer().game().leaderboardProfile.divisionResultPresented);
}

// ---- Lifetime ----

TEST_F(RankingTest, ManagersLetGoOfTheProfileEventWhenDestroyed) {
    Boot();
    const std::shared_ptr<AzureSdk> sdk = AzureOnlineManager::instance()->SDK();
    {
        // Two more managers beside the hub's own, on the same SDK. The inner scope destroys them
        // before anything is counted.
        auto division = std::make_shared<DivisionManager>(sdk, AsyncResponseHandler());
        auto global = std::make_shared<GlobalRankManager>(sdk, AsyncResponseHandler());
        engine::Task<> first = division->Initialize();
        engine::Task<> second = global->Initialize();
        // Both start-ups are awaited and the frames after them run out, so no load of these
        // managers is left to blur the later counts.
        ASSERT_TRUE(RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
        Quiet();
    }
    // Each change concerns one manager; the reply of a division reload brings the server's standing back.
    std::size_t division = DivisionLoads();
    // Read only after the extra managers are gone, as their own start-up may have added requests.
    std::size_t global = GlobalLoads();
    // A destroyed manager that was still listening would answer this change too, making the count
    // 2 instead of 1, or touch freed memory.
    ChangeProfile([](GameProfile& g) { g.leaderboardProfile.divisionCurrentScore += 5; });
    Quiet();
    EXPECT_EQ(DivisionLoads() - division, 1u) << "the hub's manager alone";
    EXPECT_EQ(GlobalLoads() - global, 0u);
    // New baselines, because the first change has already added a division load.
    division = DivisionLoads();
    global = GlobalLoads();
    ChangeProfile([](GameProfile& g) { g.arenaProfile.careerPoints += 10; });
    Quiet();
    EXPECT_EQ(DivisionLoads() - division, 0u);
    EXPECT_EQ(GlobalLoads() - global, 1u) << "the hub's manager alone";
}

}  // namespace
}  // namespace meta_test
