/*
 * Checks how result codes and failed start-ups reach the player: which popup appears, what it
 * says, and whether its OK restarts the game or opens the store. The first half hands errors
 * straight to the session's default handler, with tables of codes and of missing currencies. The
 * second half breaks or delays the login, the consent step or the configuration download and runs
 * frames until a popup or the login comes. Faults and fake kits are set before StartSession,
 * because the start-up then runs by itself. Time is simulated through the frame length, so minutes
 * of waiting pass quickly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/RichText.h"
#include "frame/helpers/StoreURLHelper.h"
#include "meta/economy/BagData.h"
#include "meta/economy/BagsManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/session/SessionTestSupport.h"
#include "standin/Fixtures.h"
#include "support/FakeKits.h"

using namespace session_test;

namespace {

EndpointError ErrorOf(CustomResultCode code, std::string message = "it broke") {
    EndpointError error;
    error.code = code;
    error.message = std::move(message);
    return error;
}

// How the player meets one result code.
struct Reaction {
    // Also used by PrintTo as the readable name of the case.
    const char* name;
    CustomResultCode code;
    std::string kind;  // empty: nothing is shown
    std::string title;
    std::string description;
    int rebootsOnOk;  // -1: the popup has no OK button
    bool opensStore;
};

// gtest finds this overload by argument type and uses it to print the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Reaction& reaction, std::ostream* os) {
    *os << reaction.name;
}

// One row per code, with "it broke" as the server's message. The generic row shows fixed text and
// message joined, "Server error: it broke"; the maintenance row shows client text alone. Rows with
// an empty kind expect silence.
const std::vector<Reaction> kDefaultReactions{
    {"update", CustomResultCode::UpdateRequired, "UpdatePopup", "Update available", "New version", 0, true},
    {"banned", CustomResultCode::UserBanned, "BlockingPopup", "Error", "Flagged", -1, false},
    {"maintenance", CustomResultCode::ServerMaintenance, "SimplePopup", "Error", "Maintenance", 1, false},
    {"connection", CustomResultCode::ConnectionError, "SimplePopup", "Error", "No connection", 1, false},
    {"timeout", CustomResultCode::Timeout, "SimplePopup", "Error", "No connection", 1, false},
    {"generic", CustomResultCode::GenericError, "SimplePopup", "Error", "Server error: it broke", 0, false},
    {"busy", CustomResultCode::CacheStillLoadingOnServerInstance, "SimplePopup", "Error", "Busy", 1, false},
    {"out of sync", CustomResultCode::UserOutOfSync, "SimplePopup", "Error", "Out of sync", 1, false},
    {"no match", CustomResultCode::NoMatchFound, "", "", "", 0, false},
    {"already linked", CustomResultCode::UserProfileAlreadyLinkedToSns, "", "", "", 0, false},
    {"linked elsewhere", CustomResultCode::SnsLinkedToAnotherUserProfile, "", "", "", 0, false},
    {"any other code", CustomResultCode::InvalidUserName, "SimplePopup", "Not implemented", "it broke", 0,
     false},
    {"failed request", CustomResultCode::CriticalUnrecoverableError, "SimplePopup", "Not implemented",
     "it broke", 0, false},
};

class DefaultReactionTest : public SessionTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(DefaultReactionTest, EachCodeGetsItsReaction) {
    const Reaction& expected = GetParam();
    StartSession();
    Run();
    // The error goes directly to the handler, so the reaction is tested without a request or an
    // action's own callback.
    online->DefaultErrorHandler().HandleError(ErrorOf(expected.code));
    Run();
    const std::vector<ShownPopup> shown = Popups();
    if (expected.kind.empty()) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().kind, expected.kind);
    EXPECT_EQ(shown.front().title, expected.title);
    EXPECT_EQ(shown.front().description, expected.description);
    // A popup without an OK button has no `simple` part, so there is nothing to press and the test
    // ends here.
    if (expected.rebootsOnOk < 0) {
        EXPECT_FALSE(shown.front().simple);
        return;
    }
    // Showing the popup must not restart anything by itself; the restart belongs to the answer.
    EXPECT_EQ(reboots, 0);
    PressOk(shown.front());
    EXPECT_EQ(reboots, expected.rebootsOnOk);
    // Rows that do not open the store expect an empty last URL, so opening any page would fail
    // them too.
    EXPECT_EQ(engine::Device::LastOpenedURL(), expected.opensStore ? StoreURLHelper::GetStoreUrl() : "");
    if (expected.opensStore) {
        // The update demand stays: the game cannot go on in this version.
        ASSERT_EQ(Popups().size(), 1u);
        EXPECT_EQ(Popups().front().kind, "UpdatePopup");
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, DefaultReactionTest, ::testing::ValuesIn(kDefaultReactions));

// The handler is compared by address to show that asking twice gives the same object. The copy is
// then used after its owner is destroyed, so it must not reach back into the session object.
TEST_F(SessionTest, TheDefaultHandlerIsBuiltOnceAndACopyOutlivesTheSessionOwner) {
    StartSession();
    Run();
    const AsyncResponseHandler* first = &online->DefaultErrorHandler();
    EXPECT_EQ(&online->DefaultErrorHandler(), first);
    const AsyncResponseHandler copy = online->DefaultErrorHandler();
    engine::DestroyImmediate(online->gameObject());
    // The pointer would otherwise keep pointing at the destroyed object.
    online = nullptr;
    copy.HandleError(ErrorOf(CustomResultCode::ServerMaintenance));
    Run();
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups().front().description, "Maintenance");
}

// The server's text reaches the popups as plain text, never as markup or as a format.
TEST_F(SessionTest, TheServersMessageIsShownAsWrittenNeverAsMarkup) {
    // Holds a tag pair, a format placeholder, an entity and an unclosed tag. Each would change or
    // disappear if the text were read as markup or as a format, so the parsed text must give the
    // message back character for character.
    const std::string message = "<color=red>red</color> {0} &amp; <b>";
    struct Case {
        CustomResultCode code;
        std::string before;
    };
    StartSession();
    Run();
    // One code puts fixed text before the message and the other shows the message alone, so both
    // ways of building the description are covered.
    for (const Case& c : {Case{CustomResultCode::GenericError, "Server error: "},
                          Case{CustomResultCode::GameLogicError, ""}}) {
        online->DefaultErrorHandler().HandleError(ErrorOf(c.code, message));
        Run();
        const std::vector<ShownPopup> shown = Popups();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front().description, c.before + engine::RichText::Escape(message));
        EXPECT_EQ(shown.front().simple->description->GetParsedText(), c.before + message);
        PressOk(shown.front());
    }
}

// Code 5103: the bag purchase under way names the panel and the amount; without one nothing is dereferenced.
struct CurrencyCase {
    const char* name;
    bool bag;
    const char* currency;
    int cost;
    bool panels;
    // Amounts the panel was opened with, in order. An empty list means it was not called, while
    // {0} means one call with the amount 0.
    std::vector<int> coinCalls;
    std::vector<int> gemCalls;
    bool popup;
};

void PrintTo(const CurrencyCase& c, std::ostream* os) {
    *os << c.name;
}

class NotEnoughCurrencyTest : public SessionTest, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(NotEnoughCurrencyTest, OpensThePanelOfTheMissingCurrency) {
    const CurrencyCase& c = GetParam();
    // Stays null in the case without panels; the panel checks below are then skipped and the popup
    // is checked instead.
    PanelContainer* container = c.panels ? MakePanels() : nullptr;
    auto* host = Make<GameplayManagerHost>("GameplayManagerHost");
    MakeServices();
    StartSession();
    if (c.bag) {
        // The host has no bags manager at first, so the test waits for it before it dereferences
        // the pointer.
        ASSERT_TRUE(RunUntil([&] { return host->BagsManager() != nullptr; }));
        auto bag = std::make_shared<BagData>();
        bag->unlockCost = Online::Server::Models::CurrencyValue{c.currency, c.cost};
        // This is where the handler finds the price: a bag costing 250 Currency_Gold must open the
        // coin panel with 250.
        host->BagsManager()->SetBagBeingBought(bag);
    } else {
        Run();
    }
    online->DefaultErrorHandler().HandleError(ErrorOf(CustomResultCode::NotEnoughCurrency, "short"));
    Run();
    if (container) {
        EXPECT_EQ(container->coins->calls, c.coinCalls);
        EXPECT_EQ(container->gems->calls, c.gemCalls);
    }
    const std::vector<ShownPopup> shown = Popups();
    EXPECT_EQ(shown.size(), c.popup ? 1u : 0u);
    if (c.popup && !shown.empty()) {
        EXPECT_EQ(shown.front().description, "short");
    }
}

// Without a bag purchase the gem panel opens with 0. Without panels in the scene, the server's
// text "short" is shown in a popup instead, so the error is not lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotEnoughCurrencyTest,
    ::testing::Values(CurrencyCase{"gold bag", true, "Currency_Gold", 250, true, {250}, {}, false},
                      CurrencyCase{"gem bag", true, "Currency_Gems", 30, true, {}, {30}, false},
                      CurrencyCase{"no bag purchase", false, "", 0, true, {}, {0}, false},
                      CurrencyCase{"no panel in this scene", false, "", 0, false, {}, {}, true}));

// ---- Start-up failures ----

struct LoginFailure {
    const char* name;
    // A function, so the fault is built when the test runs and not while the cases are being
    // registered.
    std::function<standin::Fault()> fault;
    std::string kind;
    std::string title;
    // Compared as a prefix, since a description such as "Server error: " goes on with text that
    // the case does not fix.
    std::string descriptionStart;
    int rebootsOnOk;  // -1: no OK button
};

void PrintTo(const LoginFailure& c, std::ostream* os) {
    *os << c.name;
}

// Sets the count to 0 instead of leaving the default, because a login fault has to outlast the
// client's own retries.
standin::Fault CodeFault(int code, int status) {
    standin::Fault fault;
    fault.kind = standin::FaultKind::ResultCode;
    fault.resultCode = code;
    fault.httpStatus = status;
    fault.message = "refused";
    fault.count = 0;
    return fault;
}

// For failures that carry no result code, such as a dropped connection or a body that cannot be
// read.
standin::Fault KindOf(standin::FaultKind kind) {
    standin::Fault fault;
    fault.kind = kind;
    fault.count = 0;
    return fault;
}

class LoginFailureTest : public SessionTest, public ::testing::WithParamInterface<LoginFailure> {};

// Every failed login ends in a popup; all but the ban and the update demand offer the restart that logs in
// again, so no answer leaves the player on the splash screen with no way on.
TEST_P(LoginFailureTest, EndsInAPopupAndStillReportsTheSession) {
    const LoginFailure& c = GetParam();
    engine::LogCapture log;
    // Must be in place before StartSession, as the login is sent without a further call from the
    // test.
    SetFault("/core/login", c.fault());
    MakeServices();
    StartSession();
    // Frames of a second: the client's own retries of a dropped connection wait 1, 2 and 4 s.
    ASSERT_TRUE(RunUntil([&] { return !Popups().empty(); }, 120, 1.0f));
    // Runs on after the first popup, so that a second one for the same failure would be caught by
    // the count below.
    Run();
    const std::vector<ShownPopup> shown = Popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().kind, c.kind);
    EXPECT_EQ(shown.front().title, c.title);
    // `rfind` with position 0 can match only at the start of the text, which makes this a
    // starts-with check.
    EXPECT_EQ(shown.front().description.rfind(c.descriptionStart, 0), 0u) << shown.front().description;
    EXPECT_FALSE(LoggedIn());
    EXPECT_FALSE(SpinnerShown());
    // The session is reported to analytics even though the login failed.
    EXPECT_EQ(destination->Count("session_start"), 1);
    // A headless run sees the popup only in its log: what it says, and later the answer taken.
    EXPECT_TRUE(log.Contains("Popup shown [")) << log.Text();
    EXPECT_TRUE(log.Contains("\"" + c.title + "\": " + c.descriptionStart)) << log.Text();
    if (c.rebootsOnOk < 0) {
        EXPECT_FALSE(shown.front().simple);
    } else {
        PressOk(shown.front());
        EXPECT_EQ(reboots, c.rebootsOnOk);
        EXPECT_TRUE(log.Contains("Popup answered [")) << log.Text();
        EXPECT_TRUE(log.Contains("\"" + c.title + "\": OK")) << log.Text();
    }
}

// OK restarts the game here even for codes whose default reaction does not: the generic error and
// the "Not implemented" popup go from 0 restarts to 1. The silent code gets the connection popup,
// because showing nothing would leave the player stuck at start-up.
INSTANTIATE_TEST_SUITE_P(
    Failures, LoginFailureTest,
    ::testing::Values(
        LoginFailure{"maintenance", [] { return CodeFault(4001, 503); }, "SimplePopup", "Error",
                     "Maintenance", 1},
        LoginFailure{"out of sync", [] { return CodeFault(4003, 409); }, "SimplePopup", "Error",
                     "Out of sync", 1},
        LoginFailure{"banned", [] { return CodeFault(4002, 403); }, "BlockingPopup", "Error", "Flagged", -1},
        LoginFailure{"update", [] { return CodeFault(4010, 426); }, "UpdatePopup", "Update available",
                     "New version", 0},
        LoginFailure{"error page", [] { return KindOf(standin::FaultKind::HtmlError); }, "SimplePopup",
                     "Error", "Server error: ", 1},
        LoginFailure{"other code", [] { return CodeFault(1001, 400); }, "SimplePopup", "Not implemented",
                     "refused", 1},
        LoginFailure{"silent code", [] { return CodeFault(7003, 404); }, "SimplePopup", "Error",
                     "No connection", 1},
        LoginFailure{"dropped connection", [] { return KindOf(standin::FaultKind::DropConnection); },
                     "SimplePopup", "Error", "No connection", 1},
        LoginFailure{"unreadable reply", [] { return KindOf(standin::FaultKind::UnreadableBody); },
                     "SimplePopup", "Error", "No connection", 1}));

// A backend that takes the login and never answers: after the bounded wait the connection popup offers the
// restart; the game does not hang behind the spinner.
TEST_F(SessionTest, ALoginThatNeverGetsAnAnswerEndsInTheConnectionPopup) {
    standin::Fault hold;
    hold.kind = standin::FaultKind::Delay;
    hold.delaySeconds = 600;  // until the stand-in stops
    hold.count = 0;
    SetFault("/core/login", hold);
    MakeServices();
    StartSession();
    // No settling from here on: the held reply stays in flight.
    for (int i = 0; i < 600 && !SpinnerShown(); ++i) Frames(1, 1.0f / 60.0f);
    ASSERT_TRUE(SpinnerShown());
    // Waits in real time until the request has reached the server, so the simulated seconds below
    // are counted with the login in flight.
    ASSERT_TRUE(server->WaitForRequestCount(1, std::chrono::seconds(10)));

    // Nothing may happen during these 110 seconds, and the popup must be up after 15 more. The
    // login's bound therefore has to end between the two checks, at about 110 to 125 seconds.
    Frames(110, 1.0f);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(SpinnerShown());
    Frames(15, 1.0f);
    const std::vector<ShownPopup> shown = Popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().description, "No connection");
    EXPECT_FALSE(SpinnerShown());
    EXPECT_EQ(destination->Count("session_start"), 1);
    PressOk(shown.front());
    EXPECT_EQ(reboots, 1);
}

// The privacy checks may take as long as the player reads the terms and the consent form; only the time
// the consent form is not on screen counts towards the start-up's bound.
TEST_F(SessionTest, AConsentFormOnScreenLongerThanTheStartUpBoundDoesNotEndInTheConnectionPopup) {
    test_support::FakeKits kits;
    kits.consent->statusAfterUpdate = IConsentFormKit::ConsentStatus::Required;
    MakeServices();
    StartSession();
    // Longer than the 125 seconds after which an unanswered login has given up, so counting the
    // time the form is shown would bring up the connection popup.
    Frames(150, 1.0f);  // the player reads the form for two and a half minutes
    Settle();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Hits("/core/login"), 0u);
    ASSERT_TRUE(kits.consent->IsFormShowing());

    // The login follows even when the form is answered with false.
    kits.consent->Answer(false);
    EXPECT_TRUE(RunUntil([&] { return LoggedIn(); }));
    EXPECT_TRUE(Popups().empty());
}

// A consent service that never answers does not hold the login: the gate opens after its own bound.
TEST_F(SessionTest, AConsentServiceThatNeverAnswersStillLetsTheLoginThrough) {
    test_support::FakeKits kits;
    kits.consent->updateNeverAnswers = true;
    MakeServices();
    StartSession();
    // 120 frames of half a second: the gate has to open and the login finish within 60 simulated
    // seconds.
    EXPECT_TRUE(RunUntil([&] { return LoggedIn(); }, 120, 0.5f));
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SessionTest, AConfigurationThatCannotBeDownloadedEndsInTheConnectionPopup) {
    standin::Fault broken;
    broken.kind = standin::FaultKind::HtmlError;
    broken.count = 0;
    // The download path contains the timestamp of the fixture content, so it is worked out from
    // the same folder and not written down as a fixed number.
    const std::string timestamp = std::to_string(standin::Fixtures::GameConfigTimestamp(folder / "content"));
    server->SetFault("/static-client/default/" + timestamp + "/config", broken);
    engine::LogCapture log;
    MakeServices();
    StartSession();
    ASSERT_TRUE(RunUntil([&] { return !Popups().empty(); }, 300, 1.0f));
    EXPECT_TRUE(log.Contains("Popup shown [message] \"Error\": No connection")) << log.Text();
    // The login itself has succeeded and only the configuration is absent, which shows that the
    // two are separate steps and that the second can fail alone.
    EXPECT_TRUE(LoggedIn());
    EXPECT_FALSE(Configured());
    const std::vector<ShownPopup> shown = Popups();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().description, "No connection");
    PressOk(shown.front());
    EXPECT_EQ(reboots, 1);
}

}  // namespace
