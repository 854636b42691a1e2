#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "frame/spine/GlobalCallbacks.h"
#include "meta/progress/MessagesManager.h"
#include "online/json/Json.h"
#include "standin/PlayerData.h"
#include "standin/routes/Inbox.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::Message;

// Runs routines the way the inbox screen does: nested in one of its own.
class InboxScreen : public engine::Behaviour {
public:
    int loadsDone = 0;
    void Open() { StartRoutine(OpenRoutine()); }

private:
    // The counter moves after the awaited load has ended, so a test can wait on loadsDone instead
    // of guessing a number of frames.
    engine::Routine OpenRoutine() {
        co_await MessagesManager::instance()->LoadMessages();
        ++loadsDone;
    }
};

// The new inbox holds a welcome announcement and a gift (gems and gold attached).
class InboxTest : public EconomyE2E {
public:
    static MessagesManager* Inbox() { return MessagesManager::instance(); }

protected:
    void Ready() {
        ReachMenu();
        // This wait must come before the registrations below; otherwise the first load's
        // announcement could land in counts and shift the expected lists.
        ASSERT_TRUE(RunUntil([] { return Inbox() && Inbox()->IsLoaded() && Inbox()->Messages.size() == 2; }));
        GlobalCallbacks::OnMessagesUpdated.Register(
            GenericVoidDelegate<std::int64_t>::Callback::Keyed(&counts, [this](std::int64_t n) {
                counts.push_back(n);
                // Mirrors counts.size() in an atomic, so that the request observer can read the
                // number without touching the vector.
                updates.store(static_cast<int>(counts.size()));
            }));
        // Keeps the id and not the pointer, because a claimed message leaves the inbox. A null
        // message is recorded as an empty id.
        GlobalCallbacks::OnMessageClaimed.Register(GenericVoidDelegate<Message*>::Callback::Keyed(
            &claimed, [this](Message* m) { claimed.push_back(m ? m->id : std::string()); }));
    }
    // The callbacks capture this fixture but sit in static events, so they have to go before the
    // fixture does.
    void TearDown() override {
        GlobalCallbacks::OnMessagesUpdated.UnregisterAll();
        GlobalCallbacks::OnMessageClaimed.UnregisterAll();
        EconomyE2E::TearDown();
    }

    // A message the server sends the player (rewards, announcements), delivered now.
    std::string Deliver(const std::string& type, std::vector<std::string> attachments) {
        Message message;
        message.id = "msg-test-" + std::to_string(++delivered);
        // Adding the counter keeps the stamps of messages delivered at the same moment apart: the
        // first gets +1, the second +2.
        message.createdAt = TimerUtility::CurrentTs() + delivered;
        message.to = AccountId();
        message.from = "Free Kick Team";
        message.type = type;
        message.attachments = std::move(attachments);
        const std::string id = AccountId();
        // Changes the server's record alone; the client keeps its old list until its next load.
        server->state().Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, id);
            ASSERT_NE(account, nullptr);
            standin::routes::Inbox::Deliver(*account, message);
        });
        return message.id;
    }
    // Created at first use and then reused, so loadsDone keeps counting across several openings.
    InboxScreen* Screen() {
        if (!screen)
            screen =
                engine::Ref<InboxScreen>(engine::GameObject::Create("Inbox")->AddComponent<InboxScreen>());
        return screen.Get();
    }
    void OpenAndWait() {
        const int before = Screen()->loadsDone;
        Screen()->Open();
        ASSERT_TRUE(RunUntil([&] { return Screen()->loadsDone == before + 1; }));
    }
    // Ids in the order the client holds them, which lets a test check that new messages are
    // appended.
    static std::vector<std::string> HeldIds() {
        std::vector<std::string> ids;
        for (const Message& m : Inbox()->Messages) ids.push_back(m.id);
        return ids;
    }
    // Works on a newly fetched player record, so it shows the server's state at the time of the
    // call. An inbox without a message list gives an empty result.
    std::vector<std::string> StandinIds() {
        standin::PlayerData player = StandinPlayer();
        std::vector<std::string> ids;
        for (const nlohmann::json& m : player.Side("inbox").value("messages", nlohmann::json::array()))
            ids.push_back(m.value("id", ""));
        return ids;
    }
    // Takes the first match and returns an empty string when no held message has the type; the
    // claim test stops on that before it claims.
    std::string IdOfType(const std::string& type) const {
        for (const Message& m : Inbox()->Messages)
            if (m.type == type) return m.id;
        return "";
    }

    std::vector<std::int64_t> counts;
    std::atomic<int> updates{0};
    std::vector<std::string> claimed;
    int delivered = 0;
    engine::Ref<InboxScreen> screen;
    RecordingReveal reveal;
};

TEST_F(InboxTest, ALoadAddsOnlyNewMessagesAndAnnouncesTheCount) {
    Ready();
    const std::vector<std::string> first = HeldIds();
    const std::string reward = Deliver("LeaderboardReward", {"Bundle_Reward_Gold_Small"});
    OpenAndWait();
    EXPECT_EQ(HeldIds(), (std::vector<std::string>{first[0], first[1], reward})) << "appended, none twice";
    OpenAndWait();
    EXPECT_EQ(HeldIds().size(), 3u);
    // The announced number is the total held, not the number added: 2 + 1 new gives 3, and the
    // second load, which brings nothing new, announces 3 again.
    EXPECT_EQ(counts, (std::vector<std::int64_t>{3, 3}));
}

TEST_F(InboxTest, MessagesLoadEveryFiveMinutes) {
    Ready();
    // Requests made on the way to the menu are already in this number, so the checks below are
    // relative to it.
    const std::size_t loads = Hits("/server/get-user-messages");
    Deliver("Notice", {});
    // Frames of a third of a second, the longest step the game takes.
    for (int i = 0; i < 3 * 290; ++i) Run(1.0f / 3.0f);
    // 870 frames of a third of a second make 290 seconds, short of the 300, so the delivered
    // notice is still unknown to the client.
    EXPECT_EQ(Hits("/server/get-user-messages"), loads);
    EXPECT_EQ(Inbox()->Messages.size(), 2u);
    // 36 more frames add 12 seconds, 302 in total, which crosses the interval; RunUntil then
    // leaves time for the answer to be merged.
    for (int i = 0; i < 3 * 12; ++i) Run(1.0f / 3.0f);
    ASSERT_TRUE(RunUntil([&] { return Inbox()->Messages.size() == 3; }));
    EXPECT_EQ(Hits("/server/get-user-messages"), loads + 1);
}

TEST_F(InboxTest, TheScreensLoadWaitsForTheOneUnderWay) {
    Ready();
    // At each load's arrival: how many merges the client had announced.
    std::vector<int> seenAtArrival;
    std::mutex seenMutex;
    server->SetRequestObserver([&](const standin::ApiRequest& request) {
        if (request.fullPath != "/api/v1/server/get-user-messages") return;
        std::lock_guard lock(seenMutex);
        seenAtArrival.push_back(updates.load());
    });
    Screen()->Open();
    Screen()->Open();
    ASSERT_TRUE(RunUntil([&] { return Screen()->loadsDone == 2; }));
    // The observer refers to locals of this test, so it is detached before they are read and
    // destroyed.
    server->SetRequestObserver(nullptr);
    std::lock_guard lock(seenMutex);
    // Two requests sent side by side would both arrive before a merge and give {0, 0}.
    EXPECT_EQ(seenAtArrival, (std::vector<int>{0, 1})) << "the second went after the first's merge";
}

struct ClaimCase {
    std::string name;
    std::string deliverType = {};  // empty: claim a message of the new inbox
    std::vector<std::string> attachments = {};
    std::string claimType = {};  // the held message claimed, by type; empty: an unknown id
    std::optional<int> faultCode = {};
    std::optional<BundleProvenience> shown = {};  // the rewards popup
    bool removed = true;
};

void PrintTo(const ClaimCase& c, std::ostream* os) {
    *os << c.name;
}

class InboxClaimTest : public InboxTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(InboxClaimTest, RemovesAndAnnouncesOnlyWhatTheServerClaimed) {
    const ClaimCase& c = GetParam();
    Ready();
    if (!c.deliverType.empty()) {
        Deliver(c.deliverType, c.attachments);
        OpenAndWait();
    }
    ObserveBodies();
    if (c.faultCode) SetFault("/server/claim-user-messages", ResultCodeFault(*c.faultCode, 500));
    // An empty claimType stands for an id the client does not hold, so nothing is looked up.
    const std::string id = c.claimType.empty() ? "msg-unknown" : IdOfType(c.claimType);
    ASSERT_FALSE(id.empty());
    const std::vector<std::string> before = HeldIds();
    const std::int32_t gold = StandinAmount("Currency_Gold");

    Inbox()->ClaimMessages({id});
    EXPECT_EQ(SpinnerRequests(), 1);
    ASSERT_TRUE(RunUntil([&] { return SpinnerRequests() == 0; }));
    EXPECT_TRUE(Inbox()->ClaimsInFlight().empty());

    const std::vector<nlohmann::json> sent = Bodies("/server/claim-user-messages");
    ASSERT_EQ(sent.size(), 1u);
    // Unknown ids are dropped from the request, yet the request itself still goes out, with an
    // empty list.
    EXPECT_EQ(sent[0]["mids"], c.claimType.empty() ? nlohmann::json::array() : nlohmann::json::array({id}));
    // An announcement or removal is expected when the case names a held message and its claim
    // succeeds.
    const bool claimedHere = c.removed && !c.claimType.empty();
    EXPECT_EQ(claimed, claimedHere ? std::vector<std::string>{id} : std::vector<std::string>{});
    std::vector<std::string> expected = before;
    if (claimedHere) std::erase(expected, id);
    EXPECT_EQ(HeldIds(), expected);
    EXPECT_EQ(StandinIds().size(), expected.size()) << "the client holds what the server holds";
    ASSERT_EQ(reveal.shown.size(), c.shown ? 1u : 0u);
    if (c.shown) {
        EXPECT_EQ(reveal.shown[0]->provenience, *c.shown);
        ASSERT_TRUE(reveal.shown[0]->multipleRewards);
        EXPECT_FALSE(reveal.shown[0]->multipleRewards->currencyRewards.empty());
    }
    // The gift carries gold, so a refused claim must leave the server's balance where it was.
    if (c.faultCode) {
        EXPECT_EQ(StandinAmount("Currency_Gold"), gold);
    }
    ExpectWalletsAgree();
}

INSTANTIATE_TEST_SUITE_P(
    Claims, InboxClaimTest,
    ::testing::Values(
        ClaimCase{.name = "ALeagueReward",
                  .deliverType = "LeaderboardReward",
                  .attachments = {"Bundle_Reward_Gold_Small"},
                  .claimType = "LeaderboardReward",
                  .shown = BundleProvenience::LeagueReward},
        ClaimCase{.name = "ATournamentReward",
                  .deliverType = "TournamentReward",
                  .attachments = {"Bundle_Reward_Gems_Small"},
                  .claimType = "TournamentReward",
                  .shown = BundleProvenience::TournamentReward},
        ClaimCase{
            .name = "TheWelcomeGift", .claimType = "GenericReward", .shown = BundleProvenience::Message},
        ClaimCase{.name = "AnAnnouncement", .claimType = "Announcement"},
        ClaimCase{.name = "AnUnknownId", .removed = false},
        ClaimCase{.name = "AFailedClaim", .claimType = "GenericReward", .faultCode = 3001, .removed = false}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

TEST_F(InboxTest, ADoubleTapClaimsOnce) {
    Ready();
    ObserveBodies();
    const std::string gift = IdOfType("GenericReward");
    const std::string announcement = IdOfType("Announcement");
    Inbox()->ClaimMessages({gift});
    Inbox()->ClaimMessages({gift});
    // The gift is in flight from the first call, so the second call sends nothing and this one
    // sends just the announcement: three calls, two requests.
    Inbox()->ClaimMessages({gift, announcement});
    ASSERT_TRUE(RunUntil([&] { return Inbox()->ClaimsInFlight().empty(); }));
    const std::vector<nlohmann::json> sent = Bodies("/server/claim-user-messages");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["mids"], nlohmann::json::array({gift}));
    EXPECT_EQ(sent[1]["mids"], nlohmann::json::array({announcement})) << "the gift is under way already";
    EXPECT_EQ(claimed.size(), 2u);
    EXPECT_TRUE(Inbox()->Messages.empty());
    // Two messages are claimed but one popup appears, because the announcement has no rewards to
    // show.
    EXPECT_EQ(reveal.shown.size(), 1u);
    ExpectWalletsAgree();
}

}  // namespace
}  // namespace economy_test
