#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "online/AzureSdkExecution.h"
#include "online/json/JsonSchema.h"
#include "standin/ClientChecks.h"

using namespace client_test;
using Online::Server::Models::GameProfile;
using Online::Server::Models::InventoryProfile;
using Online::Server::Models::LeagueMatchFinishedResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::ShopProfile;
using Online::Server::Models::UserProfile;
using standin::FaultKind;
using Policy = AzureSdk::RetryPolicies;

namespace {

// A request whose member must never be null: writing it fails, so the exchange task faults.
struct StrictRequest : OnlineRequestCommon {
    // The test that sends this request leaves it null on purpose, which is what makes writing the
    // body fail.
    std::shared_ptr<EmptyRequest> inner;
    static const json::Schema& JsonSchema() {
        // Built once, on the first call, and kept for the whole run, since callers receive a
        // reference to it.
        static const json::Schema schema = json::SchemaBuilder<StrictRequest>()
                                               .Base<OnlineRequestCommon>()
                                               .Field("in", &StrictRequest::inner, json::Required::Always)
                                               .Build();
        return schema;
    }
};

using Plain = AsyncRequest<EmptyRequest, EmptyResultCommon>;

// Fixture with endpoints that have no behaviour of their own, so that what a test observes comes
// from the client's sending, locking and retrying.
class AzureSdkTest : public ClientTest {
protected:
    void SetUp() override {
        // Has to come first: the base creates both the client whose session the endpoints take and
        // the server the routes are added to.
        ClientTest::SetUp();
        // An endpoint without a session is never sent and ends in a critical error, as the test
        // with the unbound endpoint shows.
        for (Plain* endpoint : {&probe, &other, &busy}) endpoint->SetUserSession(sdk->sessionApi());
        Route("POST", "/test/probe", probeSeen);
        Route("POST", "/test/other", otherSeen);
        Route("POST", "/test/busy", busySeen);
    }

    engine::Task<AsyncResponse<EmptyResultCommon>> Send(Plain& endpoint,
                                                        std::shared_ptr<EmptyRequest> body = nullptr) {
        // The client writes the request id into the body object. A test that wants to read the id
        // afterwards passes its own body and keeps the pointer.
        return sdk->ExecuteRequest(endpoint, body ? body : std::make_shared<EmptyRequest>());
    }

    // The request has failed once and waits: nothing goes out before `seconds` have passed, then the next
    // attempt does.
    void ExpectNextAttemptAfter(const std::string& path, double seconds) {
        // Read afresh on each call, so calls can be chained: the attempt counted at the end of one
        // call starts the wait measured by the next. For 4 seconds the clock moves 3.5, where the
        // count must stand still, then 0.5, where it must rise by one.
        const std::size_t before = Hits(path);
        Advance(seconds - 0.5);
        EXPECT_EQ(Hits(path), before) << "an attempt came before " << seconds << " s";
        Advance(0.5);
        EXPECT_EQ(Hits(path), before + 1) << "no attempt after " << seconds << " s";
    }

    // Records the order in which the cache events are raised.
    void ListenToCacheEvents() {
        // The callbacks write through the fixture. That holds because the base TearDown lets go of
        // the client before the fixture's members are destroyed.
        sdk->OnUserProfileCacheUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { events.push_back("profile"); }));
        sdk->OnUserPropertiesCacheUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { events.push_back("properties"); }));
        sdk->OnGameConfigCacheUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { events.push_back("config"); }));
    }

    Plain probe{"/test/probe", ApiMethodType::POST};
    Plain other{"/test/other", ApiMethodType::POST};
    Plain busy{"/test/busy", ApiMethodType::POST};
    Recorder probeSeen;
    Recorder otherSeen;
    Recorder busySeen;
    Recorder profileSeen;
    std::vector<std::string> events;
    // Set in a route handler on a server thread and read by another handler and the test, hence
    // atomic.
    std::atomic<bool> slowAnswered{false};
    // Stays -1 until the quick handler has run, then holds 0 if it ran before the slow one and 1
    // if it ran after.
    std::atomic<int> quickSawSlowAnswered{-1};
};

TEST_F(AzureSdkTest, RequestIdsAreGuidsBeforeLoginThenCountEveryIdGivenSinceTheClientWasBuilt) {
    EmptyRequest first;
    EmptyRequest second;
    EmptyRequest kept;
    sdk->SetRequestId(first);
    sdk->SetRequestId(second);
    kept.requestId = "given-by-caller";
    sdk->SetRequestId(kept);
    EXPECT_TRUE(standin::ClientChecks::IsGuidText(first.requestId)) << first.requestId;
    EXPECT_TRUE(standin::ClientChecks::IsGuidText(second.requestId)) << second.requestId;
    EXPECT_NE(first.requestId, second.requestId);
    EXPECT_EQ(kept.requestId, "given-by-caller");
    // Two ids were given out. The request that brought its own id kept it and did not move the
    // counter.
    EXPECT_EQ(sdk->RequestIndex(), 2);

    // The login's own id is the third; before a session the stand-in accepts nothing but a GUID.
    const auto login = LoginAs("device-ids");
    ASSERT_TRUE(login.IsValidReponse());
    const std::string sessionId = login.payload->userProfile->sessionProfile.sessionId;
    // With an empty session id the comparisons below would only check the "-4" and "-6" endings.
    ASSERT_FALSE(sessionId.empty());
    EXPECT_EQ(sdk->sessionApi()->SessionId(), sessionId);

    auto body = std::make_shared<EmptyRequest>();
    EXPECT_TRUE(Finish(Send(probe, body)).IsValidReponse());
    // Ids one and two were the GUIDs above and the login took the third, so the first request
    // within the session gets number 4.
    EXPECT_EQ(body->requestId, sessionId + "-4");
    EXPECT_EQ(probeSeen.Last().RequestId(), sessionId + "-4");

    // A GET is given an id as well, although nothing carries it.
    Route("GET", "/core/refresh-profile", profileSeen, {{"aid", "a"}, {"ch", "default"}});
    EXPECT_TRUE(Finish(sdk->GetProfile()).IsValidReponse());
    EXPECT_TRUE(Finish(Send(probe)).IsValidReponse());
    // The profile read in between used up number 5.
    EXPECT_EQ(probeSeen.Last().RequestId(), sessionId + "-6");
}

TEST_F(AzureSdkTest, ALoginFillsTheCachesAndASecondOneReplacesAuthAndAzureidInPlace) {
    ListenToCacheEvents();
    const auto first = LoginAs("device-twice");
    // Checked before the second login, because that one goes to the same listeners and would add
    // to the list.
    EXPECT_EQ(events, (std::vector<std::string>{"profile", "properties"}));
    const auto second = LoginAs("device-twice");
    ASSERT_TRUE(first.IsValidReponse() && second.IsValidReponse());
    EXPECT_NE(first.payload->accessToken, second.payload->accessToken);
    // These are pointer comparisons: the client must hold the very objects of the second reply,
    // not equal ones left from the first.
    EXPECT_EQ(sdk->loginResponse(), second.payload);
    EXPECT_EQ(sdk->userProfileCache(), second.payload->userProfile);
    EXPECT_EQ(sdk->attributionProfileCache(), second.payload->attributionProfile);
    ASSERT_TRUE(second.payload->userProfile->gameProfile);
    // The profile's properties document, typed.
    const auto& document = second.payload->userProfile->gameProfile->userProperties;
    // The typed cache must exist exactly when the reply carried a document. Its contents are
    // compared only in that case, since either side may be null.
    EXPECT_EQ(sdk->UserPropertiesCache() == nullptr, document == nullptr);
    if (document && sdk->UserPropertiesCache()) {
        EXPECT_EQ(sdk->UserPropertiesCache()->azure_id, (*document)["id"]);
        EXPECT_EQ(sdk->UserPropertiesCache()->userPropertiesDict.size(), (*document)["upd"].size());
    }

    EXPECT_TRUE(Finish(Send(probe)).IsValidReponse());
    const SeenRequest seen = probeSeen.Last();
    // A count of 1 after two logins shows that the second login overwrote the header entries;
    // appending them would give 2 for auth and azureid.
    EXPECT_EQ(seen.HeaderCount("version"), 1);
    EXPECT_EQ(seen.HeaderCount("auth"), 1);
    EXPECT_EQ(seen.HeaderCount("azureid"), 1);
    EXPECT_EQ(seen.Header("version"), engine::Device::AppVersion());
    EXPECT_EQ(seen.Header("auth"), second.payload->accessToken);
    EXPECT_EQ(seen.Header("azureid"), second.payload->azure_id);
    // The server sees headers sorted by name; the order they are sent in is the table's.
    std::vector<std::string> order;
    // Reads the client's own header table, where replacing in place must have left the order as it
    // was.
    for (const auto& header : sdk->sessionApi()->RequestHeaders()) order.push_back(header.first);
    EXPECT_EQ(order, (std::vector<std::string>{"version", "auth", "azureid"}));
}

TEST_F(AzureSdkTest, AProfileReadIsAGetWithoutBodyAndOnlyAValidReplyReplacesTheCache) {
    Route("GET", "/core/refresh-profile", profileSeen, {{"aid", "a"}, {"ch", "cohort-b"}});
    LoginAs("device-profile");
    // Registered after the login, so the login's own events do not show up in the list.
    ListenToCacheEvents();

    const auto fresh = Finish(sdk->GetProfile());
    ASSERT_TRUE(fresh.IsValidReponse());
    EXPECT_EQ(fresh.payload->cohort, "cohort-b");
    EXPECT_EQ(sdk->userProfileCache(), fresh.payload);
    EXPECT_EQ(events, (std::vector<std::string>{"profile"}));
    const SeenRequest seen = profileSeen.Last();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_TRUE(seen.body.empty());
    EXPECT_EQ(seen.HeaderCount("Transfer-Encoding"), 0);
    // Either form means that no body was announced: the header may be left out or be zero.
    EXPECT_TRUE(seen.Header("Content-Length").empty() || seen.Header("Content-Length") == "0");

    // A reply that arrives but can't be parsed is a third outcome, neither an error nor valid, and
    // is told apart by parseFailed.
    SetFault("/core/refresh-profile", KindFault(FaultKind::UnreadableBody));
    const auto unreadable = Finish(sdk->GetProfile());
    EXPECT_FALSE(unreadable.IsError());
    EXPECT_FALSE(unreadable.IsValidReponse());
    EXPECT_TRUE(unreadable.parseFailed);

    SetFault("/core/refresh-profile", ResultCodeFault(3001, 500));
    const auto failed = Finish(sdk->GetProfile());
    ASSERT_TRUE(failed.IsError());
    EXPECT_EQ(failed.error->code, CustomResultCode::GameLogicError);

    EXPECT_EQ(sdk->userProfileCache(), fresh.payload) << "no cache change without a valid reply";
    // Still the single event of the first read: neither the unreadable reply nor the error raised
    // another.
    EXPECT_EQ(events, (std::vector<std::string>{"profile"}));
}

TEST_F(AzureSdkTest, RequestsStartedInTheSameFrameReachTheServerOneAfterTheOther) {
    LoginAs("device-order");
    server->Handle("POST", "/test/slow", [this](const standin::ApiRequest&) {
        slowAnswered = true;
        return standin::ApiReply::Json(nlohmann::json::object());
    });
    server->Handle("POST", "/test/quick", [this](const standin::ApiRequest&) {
        quickSawSlowAnswered = slowAnswered.load() ? 1 : 0;
        return standin::ApiReply::Json(nlohmann::json::object());
    });
    // Held before its handler: without the game-wide lock the next request would be answered first.
    standin::Fault late = KindFault(FaultKind::Delay);
    late.delaySeconds = 1;
    SetFault("/test/slow", late);
    Plain slow{"/test/slow", ApiMethodType::POST};
    Plain quick{"/test/quick", ApiMethodType::POST};
    slow.SetUserSession(sdk->sessionApi());
    quick.SetUserSession(sdk->sessionApi());

    // All three are started before any settling, so they compete for the lock within one frame.
    auto a = Send(slow);
    auto b = Send(quick);
    auto c = Send(probe);
    // The one-second delay is spent on the server in real time. Settling waits for the worker jobs
    // and leaves the engine clock alone.
    Settle();
    EXPECT_TRUE(a.IsCompletedSuccessfully() && a.Result().IsValidReponse());
    EXPECT_TRUE(b.IsCompletedSuccessfully() && b.Result().IsValidReponse());
    EXPECT_TRUE(c.IsCompletedSuccessfully() && c.Result().IsValidReponse());
    // The value 1 means the slow handler had already run when the quick one was called, although
    // the slow request was held back for a second.
    EXPECT_EQ(quickSawSlowAnswered.load(), 1);
    // The server's log also holds the login, so only paths under the test prefix are kept.
    // Dropping the 7 characters of "/api/v1" leaves "/test/slow" and so on.
    std::vector<std::string> order;
    for (const auto& request : server->Requests())
        if (request.path.rfind("/api/v1/test/", 0) == 0) order.push_back(request.path.substr(7));
    EXPECT_EQ(order, (std::vector<std::string>{"/test/slow", "/test/quick", "/test/probe"}));
}

TEST_F(AzureSdkTest, ConnectionErrorsAreRetriedAfterOneTwoAndFourSecondsWithTheSameRequestId) {
    LoginAs("device-retry");
    // The first three attempts lose their connection and the fourth gets through, which calls for
    // three waits.
    SetFault("/test/probe", KindFault(FaultKind::DropConnection, 3));
    auto body = std::make_shared<EmptyRequest>();
    auto task = Send(probe, body);
    Settle();
    EXPECT_EQ(Hits("/test/probe"), 1u);
    // Taken after the first attempt went out, because the id is only written into the body while
    // the request is being sent.
    const std::string id = body->requestId;
    const std::int32_t index = sdk->RequestIndex();
    for (double wait : {1.0, 2.0, 4.0}) {
        EXPECT_FALSE(task.IsCompleted());
        ExpectNextAttemptAfter("/test/probe", wait);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result().IsValidReponse());
    // The server was hit four times, but the dropped attempts never reached the handler, so the
    // recorder holds only the last one.
    EXPECT_EQ(probeSeen.Count(), 1u);
    EXPECT_EQ(probeSeen.Last().RequestId(), id);
    EXPECT_EQ(sdk->RequestIndex(), index) << "a retry gives no new id";
}

TEST_F(AzureSdkTest, FourTimeoutsYieldTheFourth) {
    LoginAs("device-timeout");
    // Shorter than the five-second delay set below, so every attempt that meets the fault runs
    // into the timeout before its reply comes.
    sdk->sessionApi()->SetCustomTimeout(1);
    standin::Fault late = KindFault(FaultKind::Delay, 4);
    late.delaySeconds = 5;
    SetFault("/test/probe", late);
    auto task = Send(probe);
    Settle();
    for (double wait : {1.0, 2.0, 4.0}) ExpectNextAttemptAfter("/test/probe", wait);
    ASSERT_TRUE(task.IsCompleted());
    const auto& response = task.Result();
    ASSERT_TRUE(response.IsError());
    EXPECT_EQ(response.error->code, CustomResultCode::Timeout);
    EXPECT_EQ(response.error->message, "Request timeout");
    // Far longer than the longest wait left in this sequence. A fifth attempt would show up here;
    // the count stays at the first attempt plus three retries.
    Advance(16);
    EXPECT_EQ(Hits("/test/probe"), 4u);
}

TEST_F(AzureSdkTest, ABusyServerIsRetriedEveryEightSecondsWhileOtherRequestsGetThrough) {
    LoginAs("device-busy");
    // With a count of 0 the fault does not run out and stays until it is cleared.
    SetFault("/test/busy", ResultCodeFault(4005, 503, 0));
    auto body = std::make_shared<EmptyRequest>();
    auto task = Send(busy, body);
    Settle();
    EXPECT_EQ(Hits("/test/busy"), 1u);

    // Finishing this request moves no engine time, so the busy request stays in its wait and the
    // timing checks below are not shifted.
    EXPECT_TRUE(Finish(Send(probe)).IsValidReponse()) << "the lock is free while the retry waits";
    // The waits double from one second and then stay at eight instead of going on to 16 and 32.
    for (double wait : {1.0, 2.0, 4.0, 8.0, 8.0, 8.0}) ExpectNextAttemptAfter("/test/busy", wait);
    EXPECT_TRUE(Finish(Send(other)).IsValidReponse());
    EXPECT_FALSE(task.IsCompleted());

    ClearFault("/test/busy");
    // One more wait of eight seconds, after which the attempt meets no fault and succeeds.
    Advance(8);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result().IsValidReponse());
    EXPECT_EQ(busySeen.Last().RequestId(), body->requestId);
    // One first attempt, six in the loop above and one after the fault was cleared make 8.
    EXPECT_EQ(Hits("/test/busy"), 8u);
}

TEST_F(AzureSdkTest, AProfileSaveFailureIsRetriedWithoutEndOnlyUpToThirtyAttempts) {
    LoginAs("device-save");
    SetFault("/test/probe", ResultCodeFault(1021, 500, 0));
    engine::LogCapture log;
    auto task = Send(probe);
    Settle();
    // The first attempt has already gone out, so the loop accounts for numbers 2 to 30. The task
    // must still be pending before each of them.
    for (std::size_t attempt = 2; attempt <= 30; ++attempt) {
        EXPECT_FALSE(task.IsCompleted());
        // One step of eight seconds covers any wait of this sequence. The next wait starts only
        // after the step, so a step brings exactly one attempt.
        Advance(8);
        EXPECT_EQ(Hits("/test/probe"), attempt);
    }
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_TRUE(task.Result().IsError());
    EXPECT_EQ(task.Result().error->code, CustomResultCode::ProfileSaveFailed);
    EXPECT_TRUE(log.Contains("after 30 attempts")) << log.Text();
    // Confirms that the limit really ends the sequence and no wait is left running after the error
    // was handed back.
    Advance(8);
    EXPECT_EQ(Hits("/test/probe"), 30u);
}

TEST_F(AzureSdkTest, CancellingTheRetryDelaysYieldsTheLastErrorAtOnceNowAndLater) {
    LoginAs("device-cancel");
    SetFault("/test/probe", ResultCodeFault(4005, 503, 0));
    auto waiting = Send(probe);
    Settle();
    EXPECT_FALSE(waiting.IsCompleted());
    sdk->CancelAllRetryDelays();
    // The clock does not move here, so the task can complete only because its wait was cut short,
    // not because the wait ran out.
    Settle();
    ASSERT_TRUE(waiting.IsCompleted());
    ASSERT_TRUE(waiting.Result().IsError());
    EXPECT_EQ(waiting.Result().error->code, CustomResultCode::CacheStillLoadingOnServerInstance);

    // Cancelling also holds for requests started later: this one makes its single attempt and
    // returns the error without waiting.
    auto later = Send(probe);
    Settle();
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.Result().error->code, CustomResultCode::CacheStillLoadingOnServerInstance);
    // One attempt for each of the two requests.
    EXPECT_EQ(Hits("/test/probe"), 2u);
}

TEST_F(AzureSdkTest, ResetDropsProfileAndConfigListenersAndEndsRetriesForGood) {
    LoginAs("device-reset");
    ListenToCacheEvents();
    SetFault("/test/probe", ResultCodeFault(4005, 503, 0));
    auto waiting = Send(probe);
    Settle();
    // Called while a retry is waiting, so that both effects can be seen: the wait ends with the
    // last error and listeners are dropped.
    sdk->Reset();
    Settle();
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Result().error->code, CustomResultCode::CacheStillLoadingOnServerInstance);
    EXPECT_EQ(sdk->OnUserProfileCacheUpdated.ListenerCount(), 0u);
    EXPECT_EQ(sdk->OnGameConfigCacheUpdated.ListenerCount(), 0u);
    // The properties event is the exception: its listener survives the reset.
    EXPECT_EQ(sdk->OnUserPropertiesCacheUpdated.ListenerCount(), 1u);

    // Retrying stays off after the reset, so this request comes back after one attempt although
    // its code is normally retried.
    auto later = Send(probe);
    Settle();
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_TRUE(later.Result().IsError());
    EXPECT_EQ(Hits("/test/probe"), 2u);
}

TEST_F(AzureSdkTest, OutcomesOutsideTheRetryTableComeBackAfterOneAttempt) {
    // An override works only for a code that already has a policy. ConnectionError has one and
    // changes, while UserBanned has none and is refused, and asking for its policy still gives
    // nothing.
    EXPECT_TRUE(sdk->OverrideRetryPolicy(CustomResultCode::ConnectionError, Policy::NoRetry));
    EXPECT_EQ(sdk->RetryPolicyOf(CustomResultCode::ConnectionError), Policy::NoRetry);
    EXPECT_FALSE(sdk->OverrideRetryPolicy(CustomResultCode::UserBanned, Policy::RetryInfinite));
    EXPECT_FALSE(sdk->RetryPolicyOf(CustomResultCode::UserBanned)) << "no code can be added";
    EXPECT_EQ(sdk->RetryPolicyOf(CustomResultCode::DbOperationFailed), Policy::RetryLimitedThenPassError);
    LoginAs("device-once");

    struct Case {
        const char* name;
        std::optional<standin::Fault> fault;
        // Empty where no error is expected. That includes the unreadable success, which is not an
        // error although it has no payload.
        std::optional<CustomResultCode> code;
    };
    const Case cases[] = {
        {"success", std::nullopt, std::nullopt},
        {"a code outside the table", ResultCodeFault(5103, 400), CustomResultCode::NotEnoughCurrency},
        {"a code that could not be added", ResultCodeFault(4002, 403), CustomResultCode::UserBanned},
        {"a code overridden to no retry", KindFault(FaultKind::DropConnection),
         CustomResultCode::ConnectionError},
        {"an HTML error page", KindFault(FaultKind::HtmlError), CustomResultCode::GenericError},
        {"an unreadable success", KindFault(FaultKind::UnreadableBody), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault) SetFault("/test/probe", *c.fault);
        // The count runs on across the rows, so each row is measured against its own starting
        // point.
        const std::size_t before = Hits("/test/probe");
        auto task = Send(probe);
        Settle();
        ASSERT_TRUE(task.IsCompleted());
        const auto& response = task.Result();
        EXPECT_EQ(response.IsError(), c.code.has_value());
        // The check above does not stop the test, so the error pointer is tested before it is
        // read.
        if (c.code && response.error) {
            EXPECT_EQ(response.error->code, *c.code);
        }
        // Longer than any retry wait seen in these tests, so a retry scheduled by mistake would
        // raise the count.
        Advance(16);
        EXPECT_EQ(Hits("/test/probe"), before + 1);
        ClearFault("/test/probe");
    }
}

TEST_F(AzureSdkTest, AFaultedOrMissingExchangeBecomesACriticalErrorAndFreesTheLock) {
    LoginAs("device-critical");
    AsyncRequest<StrictRequest, EmptyResultCommon> strict{"/test/probe", ApiMethodType::POST};
    strict.SetUserSession(sdk->sessionApi());
    // Counts requests on every path, which lets the check below show that the failed write sent
    // nothing anywhere.
    const std::size_t before = server->RequestCount();
    const auto faulted = Finish(sdk->ExecuteRequest(strict, std::make_shared<StrictRequest>()));
    ASSERT_TRUE(faulted.IsError());
    EXPECT_EQ(faulted.error->code, CustomResultCode::CriticalUnrecoverableError);
    // Searching backwards from position 0 makes this a prefix test. The size check that follows
    // asks for some text of the fault itself after the prefix.
    EXPECT_EQ(faulted.error->message.rfind("Request task canceled or faulted: ", 0), 0u)
        << faulted.error->message;
    EXPECT_GT(faulted.error->message.size(), std::string("Request task canceled or faulted: ").size());
    EXPECT_EQ(server->RequestCount(), before) << "nothing was sent";

    // Left without a session on purpose: no exchange is started, so there is no result to read,
    // unlike the faulted task above.
    Plain unbound{"/test/probe", ApiMethodType::POST};
    engine::LogCapture log;
    const auto missing = Finish(Send(unbound));
    ASSERT_TRUE(missing.IsError());
    EXPECT_EQ(missing.error->code, CustomResultCode::CriticalUnrecoverableError);
    EXPECT_EQ(missing.error->message, "Request result is empty");
    EXPECT_TRUE(log.Contains("No internal api set"));

    // Uses the same lock as the two failures. If either had kept it, this request would never
    // finish.
    EXPECT_TRUE(Finish(Send(probe)).IsValidReponse()) << "the lock was released on both paths";
}

TEST_F(AzureSdkTest, APurchaseReplyUpdatesTheProfileOnceAndThenTheUserProperties) {
    LoginAs("device-shop");
    // One reply carries all three parts: inventory, shop and user properties. The 750 nested under
    // "Currency_Gold" must turn up as that currency's value in the cached profile, and
    // "Client_Version" in the typed properties.
    server->Handle("POST", "/test/shop", [](const standin::ApiRequest&) {
        return standin::ApiReply::Json(
            {{"i", {{"c_d", {{"Currency_Gold", {{"id", "Currency_Gold"}, {"v", 750}}}}}}},
             {"shp", nlohmann::json::object()},
             {"up", {{"id", "a"}, {"upd", {{"Client_Version", {{"v", "1.0.0"}}}}}}}});
    });
    AsyncRequest<EmptyRequest, ShopItemAdded> shop{"/test/shop", ApiMethodType::POST};
    shop.SetUserSession(sdk->sessionApi());
    ListenToCacheEvents();
    const auto response = Finish(sdk->ExecuteShopRequest(shop, std::make_shared<EmptyRequest>()));
    ASSERT_TRUE(response.IsValidReponse());
    // Inventory and shop both changed, yet the profile event comes once, and it comes before the
    // properties event.
    EXPECT_EQ(events, (std::vector<std::string>{"profile", "properties"}));
    const auto& gold = sdk->userProfileCache()->gameProfile->inventoryProfile.currenciesDict;
    ASSERT_TRUE(gold.contains("Currency_Gold"));
    EXPECT_EQ(gold.at("Currency_Gold").value, 750);
    ASSERT_TRUE(sdk->UserPropertiesCache());
    EXPECT_EQ(sdk->UserPropertiesCache()->userPropertiesDict.at("Client_Version").ValueAsString(), "1.0.0");
}

// No login and no exchange: the test puts a profile into the cache itself and hands replies
// directly to the client.
TEST_F(AzureSdkTest, PurchaseAndMatchRepliesRaiseTheCacheEventsInTheirOrder) {
    ListenToCacheEvents();
    auto properties = std::make_shared<nlohmann::ordered_json>(
        nlohmann::ordered_json{{"id", "a"}, {"upd", {{"a", {{"v", "1"}}}}}});
    auto inventory = std::make_shared<InventoryProfile>();
    auto shopProfile = std::make_shared<ShopProfile>();

    struct ShopCase {
        const char* name;
        bool inventory;
        bool shop;
        bool properties;
        std::vector<std::string> events;
    };
    // Covers the combinations that matter for the events: any part of the profile gives one
    // profile event, properties give their own after it, and an empty reply gives none.
    const ShopCase shopCases[] = {
        {"inventory and shop", true, true, false, {"profile"}},
        {"inventory only", true, false, false, {"profile"}},
        {"shop only", false, true, false, {"profile"}},
        {"everything", true, true, true, {"profile", "properties"}},
        {"properties only", false, false, true, {"properties"}},
        {"nothing", false, false, false, {}},
    };
    for (const ShopCase& c : shopCases) {
        SCOPED_TRACE(c.name);
        // A new profile for each row, so parts put in by an earlier row are not carried over.
        auto profile = std::make_shared<UserProfile>();
        profile->gameProfile = std::make_shared<GameProfile>();
        sdk->SetUserProfileCache(profile);
        // Cleared after the profile was set, so only events raised by processing the reply are
        // compared.
        events.clear();
        ShopItemAdded reply;
        if (c.inventory) reply.inventoryProfile = inventory;
        if (c.shop) reply.shopProfile = shopProfile;
        if (c.properties) reply.userProperties = properties;
        sdk->ProcessShopItemAddedResponse(reply);
        EXPECT_EQ(events, c.events);
        // Compares pointers: whoever holds the cached profile sees the new parts without fetching
        // it again.
        EXPECT_EQ(sdk->userProfileCache(), profile) << "parts are replaced, not the profile";
    }

    // Without a cached profile there is nothing to put the parts into; the properties still arrive.
    sdk->SetUserProfileCache(nullptr);
    events.clear();
    ShopItemAdded orphan;
    orphan.inventoryProfile = inventory;
    orphan.userProperties = properties;
    sdk->ProcessShopItemAddedResponse(orphan);
    EXPECT_EQ(events, (std::vector<std::string>{"properties"}));

    auto profile = std::make_shared<UserProfile>();
    profile->gameProfile = std::make_shared<GameProfile>();
    sdk->SetUserProfileCache(profile);
    events.clear();
    LeagueMatchFinishedResponse match;
    match.gameProfile = std::make_shared<GameProfile>();
    match.userProperties = properties;
    sdk->ProcessLeagueMatchFinishedResponse(match);
    // The reverse of the purchase order: a finished match announces the properties first and the
    // profile second.
    EXPECT_EQ(events, (std::vector<std::string>{"properties", "profile"}));
    // The whole game profile is swapped for the object from the reply, where a purchase replaces
    // only the inventory and shop parts.
    EXPECT_EQ(sdk->userProfileCache()->gameProfile, match.gameProfile);
    ASSERT_TRUE(sdk->UserPropertiesCache());
    EXPECT_EQ(sdk->UserPropertiesCache()->userPropertiesDict.at("a").ValueAsString(), "1");

    // A reply with neither part must raise nothing, even though a profile is cached and the
    // listeners are still registered.
    events.clear();
    sdk->ProcessLeagueMatchFinishedResponse(LeagueMatchFinishedResponse{});
    EXPECT_TRUE(events.empty());
}

}  // namespace
