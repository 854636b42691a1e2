#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "menus/career/LeagueRewardMessagePopups.h"
#include "menus/career/LeagueRewardPopupUIPanel.h"
#include "menus/home/TextPlaceholders.h"
#include "menus/inbox/InboxHolder.h"
#include "menus/inbox/InboxItemUI.h"
#include "menus/inbox/InboxMenu2UIPanel.h"
#include "meta/progress/MessagesManager.h"
#include "standin/PlayerData.h"
#include "standin/routes/Inbox.h"
#include "support/EconomyTestSupport.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using Online::Server::Models::Message;

// ---- Texts that need no game ----

struct ReceptionCase {
    std::string name;
    std::int64_t createdAt;
    std::string text;
};

// Fixes the local offset at two hours ahead of UTC, so the day borders in the cases do not depend
// on the machine that runs them. TearDown puts it back because the offset is static state that
// later tests would inherit.
class ReceptionTextTest : public ::testing::TestWithParam<ReceptionCase> {
protected:
    void SetUp() override { DateTime::SetLocalOffsetForTesting(TimeSpan::FromHours(2)); }
    void TearDown() override { DateTime::ResetLocalOffsetForTesting(); }
};

// 2030-05-10 12:00 local (10:00 UTC).
const DateTime kLocalNoon(2030, 5, 10, 12, 0, 0, DateTimeKind::Local);
// Takes UTC because the cases are built before SetUp sets the offset; a local time here would be
// converted with the machine's own offset.
std::int64_t Utc(int day, int hour) {
    return TimerUtility::ConvertToTimestamp(DateTime(2030, 5, day, hour, 0, 0, DateTimeKind::Utc));
}

// The local calendar day decides, not the hours passed. 9 May 22:00 UTC is 10 May 00:00 local and
// so TODAY, while 21:00 UTC is 23:00 local on 9 May and so YESTERDAY. Older days print as a date
// without padding, and a timestamp past the calendar gives a fixed text instead of a date.
TEST_P(ReceptionTextTest, TheDeviceDay) {
    EXPECT_EQ(InboxItemUI::ReceptionText(GetParam().createdAt, kLocalNoon), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Days, ReceptionTextTest,
    ::testing::Values(ReceptionCase{"TodayMorning", Utc(10, 7), "TODAY"},
                      ReceptionCase{"LocalMidnightIsToday", Utc(9, 22), "TODAY"},
                      ReceptionCase{"JustBeforeLocalMidnightIsYesterday", Utc(9, 21), "YESTERDAY"},
                      ReceptionCase{"EarlierWithoutLeadingZeros", Utc(3, 12), "2030-5-3"},
                      ReceptionCase{"PastTheCalendar", 999999999999999LL, "invalid timestamp"}),
    [](const auto& info) { return info.param.name; });

TEST(FillPlaceholdersTest, OnePassAndUnknownTokensKept) {
    EXPECT_EQ(FillPlaceholders("{0} {1}", {"a", "b"}), "a b");
    EXPECT_EQ(FillPlaceholders("{0} {1}", {"{1}", "b"}), "{1} b") << "a value is not read again";
    // With one value, index 2 is out of range, {x} is not a number and the last brace never
    // closes, so the text comes back unchanged.
    EXPECT_EQ(FillPlaceholders("{2}{x}{", {"a"}), "{2}{x}{");
    // Eleven values make 10 the last valid index, which shows that both digits are read as one
    // number.
    EXPECT_EQ(FillPlaceholders("{10}", std::vector<std::string>(11, "z")), "z");
}

// ---- The screen against the stand-in ----

// Loads the inbox the way the periodic load does, without a screen.
class InboxLoader : public engine::Behaviour {
public:
    // Goes up only after the awaited load has finished, so a test can wait for the nth load. It is
    // not reset between loads: the second one is awaited as 2.
    int loadsDone = 0;
    void Load() { StartRoutine(LoadRoutine()); }

private:
    engine::Routine LoadRoutine() {
        co_await MessagesManager::instance()->LoadMessages();
        ++loadsDone;
    }
};

class InboxScreenTest : public MenuE2E {
protected:
    void SetUp() override {
        MenuE2E::SetUp();
        withPlainScreens = false;
    }
    void TearDown() override {
        // The recorder was made after the game had reached home, so it goes before the base class
        // takes the game down.
        reveal.reset();
        MenuE2E::TearDown();
    }

    // Waits for the game's first message load before clearing; a load still under way could put
    // messages back into the emptied list.
    void Ready() {
        ReachHome();
        ASSERT_TRUE(
            RunUntil([] { return MessagesManager::instance() && MessagesManager::instance()->IsLoaded(); }));
        reveal = std::make_unique<economy_test::RecordingReveal>();
        // An empty inbox to start from, here and on the stand-in.
        EditStandinPlayer(
            [](standin::PlayerData& player) { player.Side("inbox")["messages"] = nlohmann::json::array(); });
        MessagesManager::instance()->Messages.clear();
    }

    // Replaces the stand-in's inbox of the player with these messages.
    void Deliver(std::vector<Message> messages) {
        const std::string id = AccountId();
        // Changes the server's state alone: the game learns of the messages with its next load, so
        // tests deliver before they open the screen or run the loader. The recipient is
        // overwritten here, which is why Made leaves it blank.
        server->state().Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, id);
            ASSERT_NE(account, nullptr);
            for (Message& m : messages) {
                m.to = id;
                standin::routes::Inbox::Deliver(*account, m);
            }
        });
    }
    static Message Made(std::string id, std::string type, std::int64_t createdAt) {
        Message m;
        m.id = std::move(id);
        m.type = std::move(type);
        m.createdAt = createdAt;
        m.from = "Free Kick Team";
        return m;
    }

    InboxMenu2UIPanel* Inbox() { return Menu()->GetPanel<InboxMenu2UIPanel>(UIPanel::InboxMenu2); }
    InboxHolder* Holder() {
        GameObject* go = Find("Panels/BelowTopBar/Container/Right/InboxButton");
        return go ? go->GetComponent<InboxHolder>() : nullptr;
    }
    void OpenInbox() {
        ASSERT_NE(Holder(), nullptr);
        Holder()->OnClick();
        // IsLoading is asked only once the panel is open, and waiting for both means the cards
        // come from a finished load.
        ASSERT_TRUE(RunUntil([&] { return Menu()->IsOpen(UIPanel::InboxMenu2) && !Inbox()->IsLoading(); }));
        Settled();
    }
    std::vector<InboxItemUI*> Cards() {
        std::vector<InboxItemUI*> cards;
        // Destroyed objects can still hang under the container for a while. Skipping them keeps a
        // claimed card from being counted after its removal.
        for (engine::Transform* child : Inbox()->itemsContainer.Get()->children())
            if (!child->gameObject()->IsDestroying())
                if (auto* card = child->gameObject()->GetComponent<InboxItemUI>()) cards.push_back(card);
        return cards;
    }

    std::unique_ptr<economy_test::RecordingReveal> reveal;
};

// Both messages are in the inbox, but the screen does not list these two types, so it must look
// the same as with no messages at all, badge included.
TEST_F(InboxScreenTest, NoVisibleMessageShowsTheEmptyLabelAndNoBadge) {
    Ready();
    Deliver({Made("r1", "EndOfRound", TimerUtility::CurrentTs()),
             Made("t1", "EndOfTournament", TimerUtility::CurrentTs())});
    OpenInbox();
    EXPECT_TRUE(Inbox()->noItemsMessage.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Inbox()->messagesContainer.Get()->activeSelf());
    EXPECT_TRUE(Cards().empty());
    EXPECT_FALSE(Holder()->badge.Get()->activeSelf());
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BottomBar));
    Inbox()->OnCloseButtonClick();
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar)) << "the bars come back";
    EXPECT_EQ(meta_test::MetaE2E::SpinnerRequests(), 0);
}

// The creation times alone set the order: l1 is now, d1 60 back, d2 120, n1 3600 and t1 7200. They
// are delivered in another order, so a screen that kept the server's order would fail.
TEST_F(InboxScreenTest, CardsNewestFirstWithTheirTextsAndTheClaimRemovesItsCard) {
    Ready();
    const std::int64_t now = TimerUtility::CurrentTs();
    Message notice = Made("n1", "Notice", now - 3600);
    notice.body = "<size=300>Big</size> news";
    Message division = Made("d1", "DivisionRewards", now - 60);
    // The first tag selects the division whose name is shown and the second fills {0}. Without a
    // second tag, as in d2, the card uses the other text and fills in 1.
    division.tags = {"3", "5"};
    Message single = Made("d2", "DivisionRewards", now - 120);
    single.tags = {"3"};
    Message templated = Made("t1", "Announcement", now - 7200);
    templated.templateId = "STRING_LDB_REWARD_MESSAGE_TITLE";
    Message reward = Made("l1", "LeaderboardReward", now);
    reward.attachments = {"Bundle_Reward_Gold_Small"};
    Deliver({notice, division, single, templated, reward});
    OpenInbox();
    EXPECT_TRUE(Holder()->badge.Get()->activeSelf());

    std::vector<std::string> ids;
    for (InboxItemUI* card : Cards()) ids.push_back(card->myMessage.id);
    ASSERT_EQ(ids, (std::vector<std::string>{"l1", "d1", "d2", "n1", "t1"})) << "newest first";
    const std::vector<InboxItemUI*> cards = Cards();
    EXPECT_EQ(cards[0]->title.Get()->text(), "Leaderboard Reward");
    EXPECT_EQ(cards[0]->received.Get()->text(), "TODAY");
    EXPECT_TRUE(cards[0]->rewardIcon.Get()->gameObject()->activeSelf());
    const auto config = AzureOnlineManager::instance()->GameConfig();
    // Needs a division 3 in the loaded game config, matching the first tag of d1 and d2.
    const std::string division3 =
        LocalizationManager::Text(config->leaderboardConfig->divisionLeaderboardModels.find(3)->second.name);
    EXPECT_EQ(cards[1]->message.Get()->text(),
              FillPlaceholders(LocalizationManager::Text("STRING_LDB_DIVISION_REWARDS_N"), {"5", division3}));
    EXPECT_EQ(cards[2]->message.Get()->text(),
              FillPlaceholders(LocalizationManager::Text("STRING_LDB_DIVISION_REWARDS_1"), {"1", division3}));
    // The angle brackets arrive as entities in the label's text, so a message body cannot switch
    // on rich text formatting.
    EXPECT_EQ(cards[3]->message.Get()->text(), "&lt;size=300&gt;Big&lt;/size&gt; news") << "shown as written";
    EXPECT_EQ(cards[3]->title.Get()->text(), "Notice");
    EXPECT_EQ(cards[4]->message.Get()->text(), LocalizationManager::Text("STRING_LDB_REWARD_MESSAGE_TITLE"));

    // The claim destroys this card, so the pointers in cards are not used again and the ids are
    // read from a fresh Cards call.
    cards[0]->OnClaimButtonClick();
    ASSERT_TRUE(RunUntil([&] { return !reveal->shown.empty(); }));
    Settled();
    ids.clear();
    for (InboxItemUI* card : Cards()) ids.push_back(card->myMessage.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"d1", "d2", "n1", "t1"})) << "the claimed card went";
    ASSERT_EQ(reveal->shown.size(), 1u);
    EXPECT_EQ(reveal->shown[0]->provenience, BundleProvenience::LeagueReward);
    EXPECT_EQ(meta_test::MetaE2E::SpinnerRequests(), 0);
}

// Closes the screen while its load is still running. That load has to end by itself, leave no
// spinner behind and not block the next one, which must bring the message delivered in between.
TEST_F(InboxScreenTest, AClosedAndReopenedScreenListensOnceAndALaterLoadRuns) {
    Ready();
    Holder()->OnClick();
    ASSERT_TRUE(Inbox()->IsLoading());
    Inbox()->OnCloseButtonClick();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::InboxMenu2));
    ASSERT_TRUE(RunUntil([&] { return !Inbox()->IsLoading(); }));
    EXPECT_EQ(meta_test::MetaE2E::SpinnerRequests(), 0);
    Deliver({Made("n9", "Notice", TimerUtility::CurrentTs())});
    OpenInbox();
    bool listed = false;
    for (InboxItemUI* card : Cards()) listed = listed || card->myMessage.id == "n9";
    EXPECT_TRUE(listed) << "the later load went through";
}

// The load runs without the inbox screen, so the popup has to come from the load itself. The plain
// notice beside the reward keeps the inbox from holding rewards alone.
TEST_F(InboxScreenTest, ADeliveredLeagueRewardComesUpOnceAsItsPopupAndItsClaimGoesOnce) {
    Ready();
    Message reward = Made("league-1", "LeaderboardReward", TimerUtility::CurrentTs());
    reward.attachments = {"Bundle_Reward_Gold_Small"};
    reward.body = "<b>Well</b> played";
    Deliver({reward, Made("n1", "Notice", TimerUtility::CurrentTs())});
    auto* loader = GameObject::Create("Loader")->AddComponent<InboxLoader>();
    loader->Load();
    ASSERT_TRUE(RunUntil([&] { return loader->loadsDone == 1; }));
    Settled();
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::LeagueRewardPopup));
    auto* popup = Menu()->GetPanel<LeagueRewardPopupUIPanel>(UIPanel::LeagueRewardPopup);
    EXPECT_EQ(popup->title.Get()->text(), "LEAGUE REWARD");
    EXPECT_EQ(popup->body.Get()->text(), "&lt;b&gt;Well&lt;/b&gt; played");

    // Taken as a baseline so that just the requests caused by this popup are counted.
    const std::size_t claims = Hits("/server/claim-user-messages");
    popup->OnClaim();
    // The second press comes before any frame has run, while the first claim is still on its way;
    // it must send no second request.
    popup->OnClaim();
    ASSERT_TRUE(RunUntil([&] { return !reveal->shown.empty(); }));
    Settled();
    EXPECT_EQ(Hits("/server/claim-user-messages") - claims, 1u);
    ASSERT_EQ(reveal->shown.size(), 1u);
    EXPECT_EQ(reveal->shown[0]->provenience, BundleProvenience::LeagueReward);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeagueRewardPopup));

    // A later load brings nothing new: no second popup.
    loader->Load();
    ASSERT_TRUE(RunUntil([&] { return loader->loadsDone == 2; }));
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::LeagueRewardPopup));
}

}  // namespace
}  // namespace menu_test
