#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "engine/ui/RichText.h"
#include "online/session/SessionTestSupport.h"

using namespace session_test;

namespace {

// A logged-in session with its configuration, no popup up.
class ActionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeServices();
        StartSession();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // half-started session.
        ASSERT_TRUE(RunUntil([&] { return Configured(); }));
        ASSERT_TRUE(Popups().empty());
    }

    // Makes the server refuse a request to this path with the given result code, text and HTTP
    // status. The fault has to be used up by one request: the name test calls the same path again
    // without clearing it and expects success.
    void FailNext(const std::string& path, int code, const std::string& message = "refused",
                  int status = 400) {
        standin::Fault fault = ResultCodeFault(code, status);
        fault.message = message;
        SetFault(path, fault);
    }
};

// Which actions cover the screen while they wait: the spinner is up as soon as the action starts and down
// once it has finished.
TEST_F(ActionTest, OnlyTheActionsThatShouldShowTheSpinner) {
    struct Case {
        const char* name;
        std::function<engine::Task<>(AzureOnlineManager&)> start;
        bool spinner;
    };
    // The coroutine wrappers turn tasks with a result into a plain Task<>, so that one table can
    // hold them all. Each inner task is a named local, which keeps it alive in the coroutine frame
    // while it is awaited.
    const std::vector<Case> cases{
        {"upgrade character",
         [](AzureOnlineManager& m) -> engine::Task<> {
             engine::Task<bool> t = m.UpgradeCharacterAsync("Char_Unknown");
             co_await t;
         },
         false},
        {"upgrade gear",
         [](AzureOnlineManager& m) -> engine::Task<> {
             engine::Task<bool> t = m.UpgradeGearAsync("Gear_Unknown");
             co_await t;
         },
         false},
        {"claim arena reward",
         [](AzureOnlineManager& m) -> engine::Task<> {
             auto t = m.ClaimArenaRewardAsync("Reward_Unknown");
             co_await t;
         },
         false},
        {"claim league reward",
         [](AzureOnlineManager& m) -> engine::Task<> {
             auto t = m.ClaimLeagueCompletionReward("League_Unknown");
             co_await t;
         },
         true},
        {"change name", [](AzureOnlineManager& m) { return m.ChangeNameAsync("Striker", nullptr, nullptr); },
         true},
        {"change language",
         [](AzureOnlineManager& m) { return m.ChangeLanguageAsync("FR", nullptr, nullptr); }, true},
        {"coins to gems",
         [](AzureOnlineManager& m) { return m.GetCoinsGemsConversionAsync(100, nullptr, nullptr); }, true},
        {"link social id",
         [](AzureOnlineManager& m) -> engine::Task<> {
             auto request = std::make_shared<AzureOnlineManager::LoginSnsRequest>();
             request->sns_id = "g-1";
             request->sns_type = Online::Server::Models::SnsType::GoogleId;
             engine::Task<bool> t = m.LinkToSnsWithId(request);
             co_await t;
         },
         false},
        // Last: the account is gone afterwards.
        {"delete profile", [](AzureOnlineManager& m) { return m.DeleteProfile(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between the start and the first spinner check, so an action that raises
        // the spinner must do so before it first waits.
        engine::Task<> task = c.start(*online);
        EXPECT_EQ(SpinnerShown(), c.spinner);
        Settle();
        // The made-up ids must not fault the task: a refusal counts as a normal end of the action.
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        EXPECT_FALSE(SpinnerShown());
        // Refused actions may leave a popup behind. Answering it here keeps the screen clear for
        // the next case; popups without an OK button have no `simple` part and are skipped.
        for (const ShownPopup& popup : Popups())
            if (popup.simple) PressOk(popup);
    }
}

// Both actions are in flight together before Settle, so each must keep its own result and raise
// its own popup. A refusal comes back as false from the upgrade and as a null pointer from the
// claim.
TEST_F(ActionTest, UpgradesAndClaimsAnswerWithWhatCameBack) {
    engine::Task<bool> upgrade = online->UpgradeCharacterAsync("Char_Unknown");
    engine::Task<std::shared_ptr<AzureOnlineManager::CurrencyRewards>> claim =
        online->ClaimArenaRewardAsync("Reward_Unknown");
    Settle();
    EXPECT_FALSE(Finish(upgrade));
    EXPECT_EQ(Finish(claim), nullptr);
    // Both refusals went through the default handler.
    EXPECT_EQ(Popups().size(), 2u);
}

// The one expected refusal reaches its own callback first, and the default handler still reacts (1022 and
// 1027 have no row of their own: the general popup).
TEST_F(ActionTest, AnInvalidNameOrLanguageGoesToItsCallbackAndToTheDefaultHandler) {
    struct Case {
        const char* name;
        const char* path;
        CustomResultCode refusal;
        std::function<engine::Task<>(AzureOnlineManager&, AzureOnlineManager::Callback,
                                     AzureOnlineManager::ErrorCallback)>
            start;
    };
    const std::vector<Case> cases{
        {"name", "/core/change-name", CustomResultCode::InvalidUserName,
         [](AzureOnlineManager& m, auto ok, auto refused) { return m.ChangeNameAsync("x", ok, refused); }},
        {"language", "/core/change-language", CustomResultCode::InvalidLanguage,
         [](AzureOnlineManager& m, auto ok, auto refused) {
             return m.ChangeLanguageAsync("XX", ok, refused);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailNext(c.path, static_cast<int>(c.refusal), "not allowed");
        int successes = 0;
        std::vector<CustomResultCode> refusals;
        // Taken inside the refusal callback, because afterwards the popup is up in either case and
        // the order could no longer be told.
        bool popupBeforeRefusal = false;
        engine::Task<> task = c.start(
            *online, [&] { ++successes; },
            [&](const EndpointError& error) {
                popupBeforeRefusal = !Popups().empty();
                refusals.push_back(error.code);
            });
        Finish(task);
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(refusals, std::vector<CustomResultCode>{c.refusal});
        EXPECT_FALSE(popupBeforeRefusal);
        const std::vector<ShownPopup> shown = Popups();
        // Stops the test before `front()` would be called on an empty list.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front().title, "Not implemented");
        EXPECT_EQ(shown.front().description, "not allowed");
        EXPECT_FALSE(SpinnerShown());
        // Clears the popup so that the next case again counts exactly one, and the success check
        // after the loop finds none.
        PressOk(shown.front());
    }

    // With no fault left on the path, the same action now calls the success callback once. The
    // null error callback shows that a caller may leave it out.
    int successes = 0;
    engine::Task<> renamed = online->ChangeNameAsync(
        "Striker", [&] { ++successes; }, nullptr);
    Finish(renamed);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(ActionTest, TheCoinPriceInGemsOrTheErrorFirstThenTheDefaultReaction) {
    std::vector<std::int32_t> prices;
    std::vector<CustomResultCode> errors;
    engine::Task<> priced = online->GetCoinsGemsConversionAsync(
        100, [&](std::int32_t gems) { prices.push_back(gems); },
        [&](const EndpointError& error) { errors.push_back(error.code); });
    Finish(priced);
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_GT(prices.front(), 0);
    EXPECT_TRUE(errors.empty());

    // Code 4001 reaches the callback as ServerMaintenance. The popup says "Maintenance" and not
    // the server's "later", so for this code the text comes from the client.
    FailNext("/game/coins-gems-conversion", 4001, "later", 503);
    engine::Task<> refused = online->GetCoinsGemsConversionAsync(
        100, [&](std::int32_t gems) { prices.push_back(gems); },
        [&](const EndpointError& error) { errors.push_back(error.code); });
    Finish(refused);
    // Still the one price from the first call: a refusal must not run the success callback as
    // well.
    EXPECT_EQ(prices.size(), 1u);
    EXPECT_EQ(errors, std::vector<CustomResultCode>{CustomResultCode::ServerMaintenance});
    const std::vector<ShownPopup> shown = Popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().description, "Maintenance");
}

TEST_F(ActionTest, LinkingASocialIdAnswersTrueOnSuccessAndForAnotherPlayersAccount) {
    auto request = [](const char* id) {
        auto made = std::make_shared<AzureOnlineManager::LoginSnsRequest>();
        made->sns_id = id;
        made->sns_type = Online::Server::Models::SnsType::GoogleId;
        return made;
    };

    engine::Task<bool> linked = online->LinkToSnsWithId(request("g-free"));
    EXPECT_TRUE(Finish(linked));
    EXPECT_TRUE(Popups().empty());

    // Code 2001 gives false and a popup whose OK does not restart the game.
    FailNext("/core/link-sns-id", 2001, "already", 409);
    engine::Task<bool> twice = online->LinkToSnsWithId(request("g-second"));
    EXPECT_FALSE(Finish(twice));
    std::vector<ShownPopup> shown = Popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().description, "One account only");
    PressOk(shown.front());
    EXPECT_EQ(reboots, 0);

    // The other account's name is shown highlighted, as text.
    const std::string name = "<b>Bob</b>";
    // Code 2000 carries the other account's name in its message. The action answers true although
    // the server refused the link, and pressing OK on the question restarts the game.
    FailNext("/core/link-sns-id", 2000, name, 409);
    engine::Task<bool> elsewhere = online->LinkToSnsWithId(request("g-taken"));
    EXPECT_TRUE(Finish(elsewhere));
    shown = Popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().kind, "SimpleBlockingPopup");
    EXPECT_EQ(shown.front().title, "Account found");
    // The raw description holds the popup's own colour and size tags around the escaped name.
    // Without the escaping, the name's <b> would be read as a tag and vanish from the parsed text
    // checked next.
    EXPECT_EQ(shown.front().description,
              "Load <color=yellow><size=110>" + engine::RichText::Escape(name) + "</color></size>?");
    EXPECT_EQ(shown.front().simple->description->GetParsedText(), "Load " + name + "?");
    PressOk(shown.front());
    EXPECT_EQ(reboots, 1);
}

// A request that cannot even be made fails the action's own task, without a popup or a stuck spinner.
TEST_F(ActionTest, AFaultedRequestFailsTheActionWithoutAPopup) {
    // The null request stands for one that cannot be built. The task's state is checked directly,
    // since the failure shows there and not on the screen.
    engine::Task<bool> link = online->LinkToSnsWithId(nullptr);
    Settle();
    EXPECT_TRUE(link.IsFaulted());
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(SpinnerShown());
}

}  // namespace
