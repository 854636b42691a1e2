/*
 * Checks when the game asks the player for a rating and what it records of the answer. Each case
 * sets up the cached profile and the last result, enters the main menu and answers the popup if
 * one is expected. It then compares the body sent to the server and the cached record with the
 * figures in its row. ScriptedReview plays the store and decides whether a review can be launched.
 * Profile, win flag and review must be in place before the menu entry, because that event brings
 * up the question.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame/services/IInAppReview.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/RateUsPopupBehaviour.h"
#include "meta/progress/RateUsManager.h"
#include "support/EconomyTestSupport.h"
#include "support/OpenPopups.h"

namespace economy_test {
namespace {

// The store's review on the test's word; it answers a frame later, as a store would.
class ScriptedReview : public engine::Behaviour, public IInAppReview {
public:
    // Both failure flags are read when Update gives the answer, not when the call is made.
    bool requestFails = false;
    bool launchFails = false;
    int launches = 0;

    void RequestReviewFlow(RequestCallback callback) override { pendingRequest_ = std::move(callback); }
    void LaunchReviewFlow(std::shared_ptr<ReviewFlowDescription> description,
                          LaunchCallback callback) override {
        EXPECT_TRUE(description);
        ++launches;
        pendingLaunch_ = std::move(callback);
    }

protected:
    // Registers the component as the review instance; OnDestroy withdraws it, so a later case
    // without a store does not find this one.
    void Awake() override { IInAppReview::SetInstance(this); }
    void OnDestroy() override { IInAppReview::ClearInstance(this); }
    // Answers at most one call per Update, a request before a launch. A launch asked for inside
    // the request's callback is stored during this Update and answered in a later one, since its
    // branch has already been passed over.
    void Update() override {
        if (RequestCallback request = std::move(pendingRequest_)) {
            // Cleared before the call, as a moved-from callback need not be empty. Clearing it
            // afterwards would also wipe a new request made from inside the callback.
            pendingRequest_ = nullptr;
            // A refusal carries a message and a null description; success is an empty message with
            // a description.
            request(requestFails ? "Request refused" : "",
                    requestFails ? nullptr
                                 : std::make_shared<ReviewFlowDescription>(ReviewFlowDescription{"flow"}));
        } else if (LaunchCallback launch = std::move(pendingLaunch_)) {
            pendingLaunch_ = nullptr;
            launch(launchFails ? "Launch failed" : "");
        }
    }

private:
    RequestCallback pendingRequest_;
    LaunchCallback pendingLaunch_;
};

constexpr std::int64_t kDay = 86400;
// Ages in the table count back from this second: thirty days ago is 1740571200 - 30 * 86400 =
// 1737979200.
constexpr std::int64_t kNow = 1740571200;  // the driven clock's start

// The defaults describe a player who should be asked: last match won, eight league wins, not
// rated, never asked, a store present. A row therefore names only the condition it changes and the
// outcome it expects.
struct RateUsCase {
    std::string name;
    bool lastGameWin = true;
    std::int32_t leagueWins = 8;
    std::int32_t rated = 0;
    std::int64_t lastAsked = 0;  // Unix seconds
    bool store = true;           // a store's review is installed
    bool launchFails = false;
    std::optional<int> answer = {};  // stars, -1 for later; none: no popup is expected
    // What the server is told: localRating, hasRatedGame.
    std::optional<std::pair<int, int>> sent = {};
    // The cached record afterwards: localRating, hasRatedGame, asked now.
    std::int32_t localRating = 0;
    std::int32_t ratedAfter = 0;
    bool askedNow = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RateUsCase; without it a failure would print the struct's raw bytes.
void PrintTo(const RateUsCase& c, std::ostream* os) {
    *os << c.name;
}

class RateUsTest : public EconomyE2E, public ::testing::WithParamInterface<RateUsCase> {
protected:
    static std::vector<RateUsPopupBehaviour*> Popups() {
        return test_support::OpenPopups<RateUsPopupBehaviour>();
    }
    // Raises the menu event and then runs three times, so the popup has time to open before Popups
    // is read.
    void EnterMenu() {
        GlobalCallbacks::OnEnterMainMenu.NotifyAction();
        for (int i = 0; i < 3; ++i) Run();
    }
};

TEST_P(RateUsTest, AsksAtTheRightMomentAndRecordsTheAnswer) {
    const RateUsCase& c = GetParam();
    ReachMenu();
    engine::Ref<ScriptedReview> review;
    if (c.store) {
        engine::GameObject* go = engine::GameObject::Create("Review");
        review = engine::Ref<ScriptedReview>(go->AddComponent<ScriptedReview>());
        review->launchFails = c.launchFails;
    }
    ASSERT_TRUE(RateUsManager::instance());
    ObserveBodies();
    // Held by reference, so the checks at the end read the same record after the answer has been
    // written to it.
    auto& rating = CachedGame().ratingProfile;
    rating.hasRatedGame = c.rated;
    rating.localRating = 0;
    rating.lastRequestedRateUs = c.lastAsked;
    CachedGame().statisticsProfile.leagueMatchesWon = c.leagueWins;
    RateUsManager::instance()->isLastGameWin = c.lastGameWin;

    EnterMenu();
    const std::vector<RateUsPopupBehaviour*> shown = Popups();
    ASSERT_EQ(shown.size(), c.answer ? 1u : 0u);
    if (!c.answer) {
        EXPECT_TRUE(Bodies("/game/track-rate-this-game").empty());
        return;
    }
    if (*c.answer < 0) {
        ASSERT_TRUE(shown[0]->noAction);
        shown[0]->noAction->onClick.Invoke();
    } else {
        ASSERT_TRUE(shown[0]->yesAction);
        shown[0]->ratedStars = *c.answer;
        shown[0]->yesAction->onClick.Invoke();
    }
    ASSERT_TRUE(RunUntil([&] { return !Bodies("/game/track-rate-this-game").empty(); }));
    // The wait ends at the first body; these extra runs give a second one time to arrive and fail
    // the count below.
    for (int i = 0; i < 3; ++i) Run();
    const std::vector<nlohmann::json> sent = Bodies("/game/track-rate-this-game");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(c.sent);
    EXPECT_EQ(sent[0]["lr"], c.sent->first);
    EXPECT_EQ(sent[0]["rg"], c.sent->second);
    EXPECT_EQ(sent[0]["lrr"], kStart);
    // What is sent and what is kept can differ: five stars without a store sends 5 but leaves 0 in
    // the cached record.
    EXPECT_EQ(rating.localRating, c.localRating);
    EXPECT_EQ(rating.hasRatedGame, c.ratedAfter);
    EXPECT_EQ(rating.lastRequestedRateUs, c.askedNow ? kStart : c.lastAsked);

    // Whatever the answer, the next menu entry after another win does not ask again.
    RateUsManager::instance()->isLastGameWin = true;
    // The win flag is set again so that a used-up win cannot explain the silence. In the rows that
    // leave hasRatedGame at 0, the fresh request time is what must hold the popup back. An empty
    // list also shows that the first popup has closed.
    EnterMenu();
    EXPECT_TRUE(Popups().empty());
}

// The two age rows sit either side of the limit: 29 days and one second (2505601 s) is too soon,
// exactly 30 days (2592000 s) asks again. A stamp far in the future asks as well instead of
// blocking for good. Answering later counts as rated, with -1 as the rating, while four or five
// stars with a failed launch or no store send 0 for hasRatedGame.
INSTANTIATE_TEST_SUITE_P(Moments, RateUsTest,
                         ::testing::Values(RateUsCase{.name = "NeverAskedLowRating",
                                                      .answer = 2,
                                                      .sent = std::pair{2, 1},
                                                      .localRating = 2,
                                                      .ratedAfter = 1,
                                                      .askedNow = true},
                                           RateUsCase{.name = "LostLastMatch", .lastGameWin = false},
                                           RateUsCase{.name = "TooFewLeagueWins", .leagueWins = 2},
                                           RateUsCase{.name = "AlreadyRated", .rated = 1},
                                           RateUsCase{.name = "AskedTwentyNineDaysAgo",
                                                      .lastAsked = kNow - 29 * kDay - 1},
                                           RateUsCase{.name = "AskedThirtyDaysAgo",
                                                      .lastAsked = kNow - 30 * kDay,
                                                      .answer = 3,
                                                      .sent = std::pair{3, 1},
                                                      .localRating = 3,
                                                      .ratedAfter = 1,
                                                      .askedNow = true},
                                           RateUsCase{.name = "AStampOutsideTheCalendar",
                                                      .lastAsked = 400000000000000LL,
                                                      .answer = 1,
                                                      .sent = std::pair{1, 1},
                                                      .localRating = 1,
                                                      .ratedAfter = 1,
                                                      .askedNow = true},
                                           RateUsCase{.name = "Later",
                                                      .answer = -1,
                                                      .sent = std::pair{-1, 1},
                                                      .localRating = -1,
                                                      .ratedAfter = 1,
                                                      .askedNow = true},
                                           RateUsCase{.name = "FiveStarsReviewed",
                                                      .answer = 5,
                                                      .sent = std::pair{5, 1},
                                                      .localRating = 5,
                                                      .ratedAfter = 1,
                                                      .askedNow = true},
                                           RateUsCase{.name = "FourStarsReviewLaunchFails",
                                                      .launchFails = true,
                                                      .answer = 4,
                                                      .sent = std::pair{4, 0},
                                                      .localRating = 4,
                                                      .ratedAfter = 0,
                                                      .askedNow = true},
                                           RateUsCase{.name = "FiveStarsWithoutAStore",
                                                      .store = false,
                                                      .answer = 5,
                                                      .sent = std::pair{5, 0},
                                                      .localRating = 0,
                                                      .ratedAfter = 0,
                                                      .askedNow = true}),
                         [](const ::testing::TestParamInfo<RateUsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace economy_test
