/*
 * Tests the division popups on two levels. Tables of cases call static rule functions directly,
 * with no menu: which result view a place earns, whether a reward is waiting, and which title a
 * message type gets. The remaining tests boot the whole menu with the clock set to 2029, show a
 * panel, let it settle and read its widgets. The period-end cases edit the player fixture before
 * the boot and the inbox after it, then walk from the standings to the result and check what
 * closing the result reports to the server and caches on the client.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/DateTime.h"
#include "frame/ui/LeagueRewardPopupUIPanelOptions.h"
#include "menus/career/LeagueRewardPopupUIPanel.h"
#include "menus/leaderboards/DivisionPopups.h"
#include "menus/leaderboards/LeaderboardInfoPopups.h"
#include "meta/competition/DivisionManager.h"
#include "meta/progress/MessagesManager.h"
#include "support/MenuTestSupport.h"

namespace competition_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using View = DivisionResultPopup::View;
using Online::Server::Models::DivisionLeaderboardModel;
using Online::Server::Models::LeaderboardRewardModel;

// ---- Result rules ----

struct ViewCase {
    // Becomes the last part of the test's name, so it must be unique within its list and hold
    // nothing but letters, digits and underscores, or GoogleTest rejects the suite.
    std::string name;
    // Places count from 1 at the top; promotion and demotion are numbers of places, taken from the
    // top and from the bottom of the board.
    std::int32_t place;
    std::int32_t promotion;
    std::int32_t demotion;
    // 0 stands for a board whose size is not known; nobody can be placed among its bottom places
    // then.
    std::int32_t boardSize;
    View view;
};

// GoogleTest finds this overload through the namespace of ViewCase and prints the name when a case
// fails; without it the struct would be dumped as raw bytes.
void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ResultViewTest, PromotedSameOrDemoted) {
    const ViewCase& c = GetParam();
    EXPECT_EQ(DivisionResultPopup::ViewFor(c.place, c.promotion, c.demotion, c.boardSize), c.view);
}

// With 100 players and 25 going down, the last place that stays is 100 - 25 = 75, so 75 stays and
// 76 is demoted; on the small board 10 - 2 = 8, so 9 is demoted. For an unknown size the same
// subtraction would give -25 and demote place 100, yet Same is expected. The last two cases hold
// the ends: a count of 0 moves nobody, not even the last or the first place.
INSTANTIATE_TEST_SUITE_P(Places, ResultViewTest,
                         ::testing::Values(ViewCase{"AtThePromotionCount", 3, 3, 25, 100, View::Promoted},
                                           ViewCase{"JustBelowIt", 4, 3, 25, 100, View::Same},
                                           ViewCase{"JustAboveTheBottomPlaces", 75, 3, 25, 100, View::Same},
                                           ViewCase{"FirstOfTheBottomPlaces", 76, 3, 25, 100, View::Demoted},
                                           ViewCase{"Last", 100, 3, 25, 100, View::Demoted},
                                           ViewCase{"SmallBoard", 9, 3, 2, 10, View::Demoted},
                                           ViewCase{"BoardSizeUnknown", 100, 3, 25, 0, View::Same},
                                           ViewCase{"NobodyGoesDownFromTheLowest", 100, 20, 0, 100,
                                                    View::Same},
                                           ViewCase{"NobodyGoesUpFromTheHighest", 1, 0, 20, 100, View::Same}),
                         [](const auto& info) { return info.param.name; });

struct RewardCase {
    std::string name;
    // The last place of each band, inclusive and in rising order; the first places are derived
    // from them, so a case cannot describe gaps or overlaps.
    std::vector<std::int32_t> bandEnds;
    std::int32_t place;
    bool message;
    bool waiting;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardWaitingTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardWaitingTest, TheLastBandAndAMessage) {
    const RewardCase& c = GetParam();
    DivisionLeaderboardModel model;
    std::int32_t start = 1;
    // Each band begins one place after the previous one ended: {3, 10} gives 1 to 3 and 4 to 10.
    // An empty list leaves the model without rewards.
    for (std::int32_t end : c.bandEnds) {
        model.rewards.push_back(LeaderboardRewardModel{start, end, "Bundle"});
        start = end + 1;
    }
    EXPECT_EQ(DivisionResultPopup::RewardWaiting(model, c.place, c.message), c.waiting);
}

// Both conditions have to hold. Place 10 is still inside the band ending at 10, while 12 is past
// it and gets nothing even with a message; place 2 is inside the first band but has no message.
INSTANTIATE_TEST_SUITE_P(Bands, RewardWaitingTest,
                         ::testing::Values(RewardCase{"InTheBands", {3, 10}, 10, true, true},
                                           RewardCase{"PastTheLastBand", {3, 10}, 12, true, false},
                                           RewardCase{"NoMessage", {3, 10}, 2, false, false},
                                           RewardCase{"NoBands", {}, 1, true, false}),
                         [](const auto& info) { return info.param.name; });

struct TitleCase {
    std::string type;
    std::string title;
};

class RewardTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(RewardTitleTest, LeagueRewardInAnyCaseElseTheTypeUpperCased) {
    EXPECT_EQ(LeagueRewardPopupUIPanel::TitleFor(GetParam().type), GetParam().title);
}

// The league type is matched as a whole word in any case. Another type is upper-cased as it
// stands, with no space put between its words: DivisionRewards becomes DIVISIONREWARDS. These
// cases have no name function, so GoogleTest numbers them from 0.
INSTANTIATE_TEST_SUITE_P(Types, RewardTitleTest,
                         ::testing::Values(TitleCase{"LeaderboardReward", "LEAGUE REWARD"},
                                           TitleCase{"leaderboardreward", "LEAGUE REWARD"},
                                           TitleCase{"LEADERBOARDREWARD", "LEAGUE REWARD"},
                                           TitleCase{"DivisionRewards", "DIVISIONREWARDS"},
                                           TitleCase{"", ""}));

// ---- The popups in the menu ----

class PopupsTest : public menu_test::MenuE2E {
public:
    // The inbox as the message manager holds it: with or without one division reward message.
    static void SetDivisionRewardMessage(bool present) {
        MessagesManager* messages = MessagesManager::instance();
        // ASSERT macros return from the enclosing function, which therefore has to return void,
        // and they end just this helper, not the test that called it.
        ASSERT_NE(messages, nullptr);
        // Clearing first makes the outcome independent of what the login delivered: afterwards
        // there is exactly one such message or none, however many there were.
        std::erase_if(messages->Messages, [](const auto& m) { return m.type == "DivisionRewards"; });
        if (!present) return;
        Online::Server::Models::Message message;
        message.id = "division-reward";
        message.type = "DivisionRewards";
        messages->Messages.push_back(message);
    }
    // The returning player's old period (of 2025) in that division with that score, closed by the
    // stand-in's first division reply in 2029.
    void BootAfterAPeriodIn(int division, int score) {
        // The edit has to come before Boot, because the login reads the fixture; the division
        // number goes into the leaderboard id as well, so division 2 gives Division_2_2025_02_24.
        EditFixture([division, score](nlohmann::json& game) {
            game["ldp"]["did"] = division;
            game["ldp"]["dcs"] = score;
            game["ldp"]["dlid"] = "Division_" + std::to_string(division) + "_2025_02_24";
        });
        Boot();
    }
    void Boot() {
        // The clock is set before the login, so that the first division reply already falls in
        // 2029 and closes a period of 2025.
        DriveClock(DateTime(2029, 5, 2, 12, 0, 0, DateTimeKind::Utc));
        ReachTheMenu();
        // The division data can arrive after the menu is up; the popups read it from the manager,
        // so no test may open one before it is loaded.
        ASSERT_TRUE(RunUntil([&] { return Division()->IsLoaded(); }));
        Settled();
    }
    static DivisionManager* Division() { return Host()->DivisionManager(); }
    // The caller must name the panel class that belongs to the id; the two are not tied together
    // here.
    template <class T>
    static T* Popup(UIPanel id) {
        return Menu()->GetPanel<T>(id);
    }
};

TEST_F(PopupsTest, RulesAndRewardsSwitchAndTheBackKeyClosesThem) {
    Boot();
    Menu()->ShowPanel(UIPanel::LeaderboardRulesPopup);
    Settled();
    // Each popup closes itself when it opens the other, so exactly one of the pair is open after
    // each switch.
    Popup<LeaderboardRulesPopupUIPanel>(UIPanel::LeaderboardRulesPopup)->OpenRewardsPopup();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeaderboardRulesPopup));
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::LeaderboardRewardsPopup));
    Popup<LeaderboardRewardsPopupUiPanel>(UIPanel::LeaderboardRewardsPopup)->OpenRulesPopup();
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::LeaderboardRulesPopup));
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeaderboardRewardsPopup));
    PressEscape();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeaderboardRulesPopup));
    // Opened directly this time, since the back key has so far been tried on the rules popup
    // alone.
    Menu()->ShowPanel(UIPanel::LeaderboardRewardsPopup);
    Settled();
    PressEscape();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeaderboardRewardsPopup));
}

TEST_F(PopupsTest, TheLeagueRewardShowsTheMessageAndADoubleTapClaimsOnce) {
    Boot();
    auto options = std::make_shared<LeagueRewardPopupUIPanelOptions>();
    options->message.id = "m1";
    // Starts with a small letter on purpose: the title below still has to be LEAGUE REWARD.
    options->message.type = "leaderboardReward";
    // The size tag must reach the player as plain characters. GetParsedText is compared with the
    // whole raw body, so a tag taken as formatting would fail the test.
    options->message.body = "<size=300>You did well";
    options->message.attachments = {"Bundle_Division_Top"};
    std::vector<std::string> claimed;
    // Holds a reference to the local list, which is fine as long as the popup claims and closes
    // within this test.
    options->claimCallback = [&claimed](const Online::Server::Models::Message& m) {
        claimed.push_back(m.id);
    };
    Menu()->ShowPanel(UIPanel::LeagueRewardPopup, options);
    Settled();
    auto* popup = Popup<LeagueRewardPopupUIPanel>(UIPanel::LeagueRewardPopup);
    EXPECT_EQ(popup->title.Get()->text(), "LEAGUE REWARD");
    EXPECT_EQ(popup->body.Get()->GetParsedText(), "<size=300>You did well");
    EXPECT_FALSE(popup->bagImage.Get()->sprite().id.empty()) << "the default bag for a bundle without a bag";
    PressEscape();
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::LeagueRewardPopup)) << "the back key does nothing here";
    // Both calls come before any frame runs, as in a quick double tap, so the first one must
    // already block the second; the list then holds m1 once.
    popup->OnClaim();
    popup->OnClaim();
    Settled();
    EXPECT_EQ(claimed, std::vector<std::string>{"m1"});
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeagueRewardPopup));
}

TEST_F(PopupsTest, TheLeagueRewardRefusesOtherOptionsAndClaimsNothing) {
    Boot();
    // Has to exist before ShowPanel, or the line logged while the panel opens would be missed.
    engine::LogCapture log;
    // The base options class carries no message and no callback, so the popup must log its text
    // and not stay open instead of showing an empty reward.
    Menu()->ShowPanel(UIPanel::LeagueRewardPopup, std::make_shared<UIPanelOptions>());
    Settled();
    EXPECT_TRUE(log.Contains(LeagueRewardPopupUIPanel::invalidOptionsText));
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeagueRewardPopup));
}

TEST_F(PopupsTest, AllDivisionsHighestFirstWithTheCurrentOneMarked) {
    Boot();
    Menu()->ShowPanel(UIPanel::AllDivisions);
    Settled();
    const auto& entries = Popup<AllDivisionsPopup>(UIPanel::AllDivisions)->allDivisions.Get()->entries;
    std::vector<std::int32_t> ids;
    for (const auto& entry : entries) ids.push_back(entry.Get()->model.divisionId);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{3, 2, 1}));
    int current = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DivisionDetailsEntry* entry = entries[i].Get();
        // Three rows show two arrows: the topmost row, index 0, has none.
        EXPECT_EQ(entry->arrow.Get()->activeSelf(), i > 0) << i;
        const bool isCurrent = entry->model.divisionId == Division()->currentDivisionId();
        EXPECT_EQ(entry->currentContainer.Get()->activeSelf(), isCurrent) << i;
        if (!isCurrent) continue;
        ++current;
        EXPECT_EQ(entry->yourPosition.Get()->text(),
                  "Your position: " + std::to_string(Division()->cachedPosition()) + " / " +
                      std::to_string(Division()->GetCachedLeaderboard().size()));
    }
    // Without this count the loop would also pass if no row matched the current division.
    EXPECT_EQ(current, 1);
    PressEscape();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::AllDivisions));
}

struct PeriodCase {
    std::string name;
    int division;
    int score;
    // Whether the inbox gets a division reward message before the standings open; marker is what
    // the result should then show.
    bool rewardMessage;
    View view;
    bool marker;
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

// PopupsTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PeriodEndTest : public PopupsTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodEndTest, StandingsThenResultThenMarkedOnce) {
    const PeriodCase& c = GetParam();
    BootAfterAPeriodIn(c.division, c.score);
    // Guards the setup: without a closed old period in the expected division, the popups below
    // would have nothing to judge.
    ASSERT_FALSE(Division()->GetCachedPreviousLeaderboard().empty());
    ASSERT_EQ(Division()->previousDivisionId(), c.division);
    SetDivisionRewardMessage(c.rewardMessage);

    Menu()->ShowPanel(UIPanel::DivisionStandings);
    auto* standings = Popup<DivisionStandingsPopup>(UIPanel::DivisionStandings);
    // The rows are built over several frames, so the panel can be open while the board is still
    // incomplete.
    ASSERT_TRUE(RunUntil([&] { return !standings->leaderboardUi.Get()->IsBuilding(); }));
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BottomBar));
    EXPECT_EQ(standings->leaderboardUi.Get()->localPlayerIsInLeaderboard, true);

    // Closing the standings leads straight on to the result; the test never opens that panel
    // itself.
    standings->OnCloseButtonClick();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::DivisionStandings));
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::DivisionResult));
    auto* result = Popup<DivisionResultPopup>(UIPanel::DivisionResult);
    EXPECT_EQ(result->promoted, c.view == View::Promoted);
    // Promotion has a container of its own, while staying and going down share the other one and
    // differ in which of its inner parts is active.
    if (c.view == View::Promoted) {
        EXPECT_EQ(result->promotedContainer.Get()->reward.Get()->activeSelf(), c.marker);
    } else {
        const DivisionNotPromotedBehaviour* view = result->notPromotedContainer.Get();
        EXPECT_EQ(view->demotedContainer.Get()->activeSelf(), c.view == View::Demoted);
        EXPECT_EQ(view->sameContainer.Get()->activeSelf(), c.view == View::Same);
        EXPECT_EQ(view->rewardContainer.Get()->activeSelf(), c.marker);
        EXPECT_EQ(view->allDivisionContainer.Get()->entries.size(), 3u);
    }

    // Taken just before closing, so the difference counts the requests of this close alone.
    const std::size_t before = Hits("/game/mark-division-result-presented");
    result->OnCloseButtonClick();
    Settled();
    EXPECT_EQ(Hits("/game/mark-division-result-presented") - before, 1u);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::DivisionResult));
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar));
    EXPECT_TRUE(Division()->cachedProfile().has_value());
    // The flag must also be set in the profile cached on the client, not just sent to the server.
    EXPECT_TRUE(AzureOnlineManager::instance()
                    ->SDK()
                    ->userProfileCache()
                    ->gameProfile->leaderboardProfile.divisionResultPresented);
}

// The score decides the place: 100000 is enough for promotion from division 2, and 0 for demotion.
// The same scores give Same in division 3, which has none above it, and in division 1, which has
// none below.
INSTANTIATE_TEST_SUITE_P(
    Places, PeriodEndTest,
    ::testing::Values(PeriodCase{"PromotedWithAMessage", 2, 100000, true, View::Promoted, true},
                      PeriodCase{"PromotedWithoutAMessage", 2, 100000, false, View::Promoted, false},
                      PeriodCase{"StayedAtTheTop", 3, 100000, true, View::Same, true},
                      PeriodCase{"Demoted", 2, 0, true, View::Demoted, true},
                      PeriodCase{"LowestDivisionStays", 1, 0, false, View::Same, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace competition_test
