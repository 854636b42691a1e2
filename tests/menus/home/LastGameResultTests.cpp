/*
 * Checks when the last-result card appears on the main menu, what it shows and how its timeline
 * runs. Some tests play a match and re-enter the menu, so the card must pick up the stored result
 * by itself; others pass a handmade result straight to the panel. Either way the fixture reads the
 * card through object paths and advances time in frames, so each check depends on the time already
 * run since the card appeared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "menus/home/MainMenuLastGameResultPanel.h"
#include "meta/hub/LeaderboardManager.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using MatchResult = Online::Server::Models::MatchResult;
using Online::Server::Models::CurrencyValue;

class LastGameTest : public MenuE2E {
public:
    void SetUp() override {
        // Set ahead of the base SetUp, so the flag already holds while the base prepares the
        // screens.
        withPlainScreens = false;
        MenuE2E::SetUp();
    }

    // Null when the object can't be found; the tests that call Show through it reach the menu
    // first.
    static MainMenuLastGameResultPanel* Card() {
        GameObject* go = Find("LastGameResult");
        return go ? go->GetComponent<MainMenuLastGameResultPanel>() : nullptr;
    }
    // Returns the card while it is hidden too, since the tests read activeSelf() as false from it.
    static GameObject* CardShown() { return Find("LastGameResult/Card"); }
    // "CareerPoints" reads LastGameResult/Card/CareerPoints/Value. The path must exist, as nothing
    // here checks for null. The extra rows sit one level deeper, so their tests spell out the full
    // path.
    static std::string Text(const char* line) {
        return Find(std::string("LastGameResult/Card/") + line + "/Value")
            ->GetComponent<engine::Label>()
            ->text();
    }
    static bool Flying(const std::string& currencyId) {
        GameObject* layer = Find("CurrencyAnimations");
        // Looks at direct children only. One already marked for destruction may still be in the
        // list, so it doesn't count as flying.
        for (engine::Transform* child : layer->transform()->children())
            if (child->gameObject()->name() == "anim_" + currencyId && !child->gameObject()->IsDestroying())
                return true;
        return false;
    }
    std::shared_ptr<const MatchResult> LastResult() const {
        return Host()->LeaderboardManager()->lastMatchResult();
    }
    // Frames until the card shows, at most `seconds`; false when it never does.
    bool CardAppearsWithin(float seconds) {
        // The cast drops any fraction of a frame and the added one makes up for it. The wait stops
        // at the first frame that shows the card, which lets callers time from its appearance.
        return RunUntil([] { return CardShown()->activeSelf(); }, static_cast<int>(seconds / kFrame) + 1);
    }
};

// Times after the card has appeared (its timeline's start).
TEST_F(LastGameTest, AfterALeagueWinTheCardCountsItsPointsDownWhileTheyFlyThenShrinksAwayAndPlaysOnce) {
    ReachTheMenu();
    EXPECT_FALSE(CardShown()->activeSelf()) << "nothing played yet";
    // Three G against one gives the win here; ALossShowsNothing gets its loss from one against
    // two.
    ASSERT_TRUE(PlayLeagueMatch("GGGMM", "GMMMM"));
    const auto result = LastResult();
    ASSERT_NE(result, nullptr);
    ASSERT_GT(result->careerPoints, 0);
    // Both must be above zero, since a line without points is hidden and its text would prove
    // nothing.
    ASSERT_GT(result->leaguePoints, 0);
    const std::string careerText = "+" + std::to_string(result->careerPoints);

    ASSERT_TRUE(ReenterTheMenu());
    ASSERT_TRUE(CardAppearsWithin(1.0f));
    // The waits add up: 0.85, 0.95, 1.45, 1.8 and 1.9 s. Changing one shifts every later check.
    RunSeconds(0.85f);
    EXPECT_EQ(Text("CareerPoints"), careerText);
    EXPECT_EQ(Text("LeaguePoints"), "+" + std::to_string(result->leaguePoints));
    EXPECT_FALSE(Flying("career_points"));
    RunSeconds(0.1f);
    EXPECT_TRUE(Flying("career_points")) << "at 0.9 s the career points fly to the career button";
    EXPECT_EQ(Text("CareerPoints"), careerText) << "the count-down starts at 1.1 s";
    RunSeconds(0.5f);
    // At 1.45 s the count is 0.35 s into its 0.75 s run, so the text must have left the full value
    // without reaching zero.
    const std::string midway = Text("CareerPoints");
    EXPECT_NE(midway, careerText);
    EXPECT_NE(midway, "+0");
    auto* line = Find("LastGameResult/Card/CareerPoints")->transform();
    RunSeconds(0.35f);  // 1.8 s
    EXPECT_NE(Text("CareerPoints"), "+0") << "the count-down ends at 1.85 s";
    EXPECT_NEAR(line->localScale().x, 1.0f, 0.01f) << "the line shrinks from 1.85 s";
    RunSeconds(0.1f);
    EXPECT_EQ(Text("CareerPoints"), "+0");
    EXPECT_LT(line->localScale().x, 0.9f);
    EXPECT_TRUE(RunUntil([] { return !CardShown()->activeSelf(); }, 30)) << "the card goes after 2.15 s";

    // The stored result is still the same one, so only having been shown already can keep the card
    // away.
    ASSERT_TRUE(ReenterTheMenu());
    EXPECT_FALSE(CardAppearsWithin(2.0f)) << "a result plays once";
}

TEST_F(LastGameTest, ALossShowsNothing) {
    ReachTheMenu();
    ASSERT_TRUE(PlayLeagueMatch("GMMMM", "GGMMM"));
    // Proves a result was stored, so the card stays hidden because of the points and not for want
    // of a result.
    ASSERT_NE(LastResult(), nullptr);
    ASSERT_LE(LastResult()->careerPoints, 0);
    ASSERT_TRUE(ReenterTheMenu());
    EXPECT_FALSE(CardAppearsWithin(2.0f));
}

TEST_F(LastGameTest, AWinWaitsWhileAMainMenuPopupIsQueuedAndPlaysOnTheNextVisit) {
    ReachTheMenu();
    ASSERT_TRUE(PlayLeagueMatch("GGGMM", "GMMMM"));
    PopupQueueManager* queue = PopupQueueManager::instance();
    // Queued before the menu is entered, so the popup is already waiting when the card would be
    // due.
    queue->EnqueuePopup(PopupQueueManager::Placement::MainMenu, UIPanel::MainMenuRightPanel, nullptr);
    ASSERT_TRUE(ReenterTheMenu());
    EXPECT_FALSE(CardAppearsWithin(2.0f));
    // The menu showed the queued panel; once it has gone the queue is empty.
    Menu()->ClosePanel(UIPanel::MainMenuRightPanel);
    Settled();
    ASSERT_EQ(queue->GetQueueCount(PopupQueueManager::Placement::MainMenu), 0);
    // No second match is played, so the card can only come from the result that was held back.
    ASSERT_TRUE(ReenterTheMenu());
    EXPECT_TRUE(CardAppearsWithin(1.0f)) << "not shown yet, so not used up";
}

TEST_F(LastGameTest, TwoOfThreeWinCurrenciesShowForTwoRowsAndPointsAreClampedTo32Bits) {
    ReachTheMenu();
    MatchResult result;
    // Above the 32-bit maximum of 2147483647, so the label must stop there instead of wrapping
    // round.
    result.leaguePoints = 5'000'000'000;
    result.careerPoints = 0;
    // Three entries for two rows: gold takes the first, gems the second, and the ticket is left
    // out.
    result.winCurrencies = {{"Currency_Gold", 40}, {"Currency_Gems", 3}, {"Currency_Tournament_Ticket", 1}};
    Card()->Show(result);
    ASSERT_TRUE(CardAppearsWithin(1.0f));
    // Early enough that the amounts are still whole, before any counting down.
    RunSeconds(0.6f);
    EXPECT_EQ(Text("LeaguePoints"), "+2147483647");
    EXPECT_FALSE(Find("LastGameResult/Card/CareerPoints")->activeSelf()) << "no career points, no line";
    GameObject* first = Find("LastGameResult/Card/Extra1");
    GameObject* second = Find("LastGameResult/Card/Extra2");
    ASSERT_TRUE(first->activeSelf());
    ASSERT_TRUE(second->activeSelf());
    EXPECT_EQ(Find("LastGameResult/Card/Extra1/Coins/Value")->GetComponent<engine::Label>()->text(), "+40");
    EXPECT_TRUE(Find("LastGameResult/Card/Extra1/Coins")->activeSelf());
    EXPECT_EQ(Find("LastGameResult/Card/Extra2/Gems/Value")->GetComponent<engine::Label>()->text(), "+3");
    // A row holds a child for each kind of currency, and only the matching one may be on.
    EXPECT_FALSE(Find("LastGameResult/Card/Extra2/Ticket")->activeSelf());
    // Brings the total to 1.9 s, past the end of the count. These rows end on "0", without the
    // plus sign the points lines keep.
    RunSeconds(1.3f);
    EXPECT_EQ(Find("LastGameResult/Card/Extra1/Coins/Value")->GetComponent<engine::Label>()->text(), "0")
        << "the rows count down too";
}

TEST_F(LastGameTest, NoPointsShowNothingEvenWithCurrencies) {
    ReachTheMenu();
    MatchResult result;
    result.winCurrencies = {{"Currency_Gold", 40}};
    Card()->Show(result);
    EXPECT_FALSE(CardAppearsWithin(1.0f));
    result.leaguePoints = -3;
    result.careerPoints = -3;
    // Cleared so that the second case tests negative points alone.
    result.winCurrencies.clear();
    Card()->Show(result);
    EXPECT_FALSE(CardAppearsWithin(1.0f)) << "a loss would be an empty card";
}

}  // namespace
}  // namespace menu_test
