#include <functional>
#include <memory>
#include <string>

#include "ClientTestSupport.h"
#include "engine/core/Log.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "online/SessionApi.h"
#include "online/TimeExtensions.h"
#include "online/json/JsonSchema.h"

using namespace client_test;
using standin::FaultKind;

namespace {

// A reply with one text member, to show what a body that does not fit its record does.
struct TokenReply : OnlineResultCommon {
    std::string token;
    // The schema is a function-local static: it is built on the first call, and the returned
    // reference stays valid for the rest of the program.
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<TokenReply>()
                                               .Base<OnlineResultCommon>()
                                               .Field("tok", &TokenReply::token)
                                               .Build();
        return schema;
    }
};

// A request whose member must never be null: writing it fails.
struct StrictRequest : OnlineRequestCommon {
    // Stays null unless a test sets it. Required::Always turns that null into a write failure
    // instead of leaving the member out.
    std::shared_ptr<EmptyRequest> inner;
    static const json::Schema& JsonSchema() {
        static const json::Schema schema = json::SchemaBuilder<StrictRequest>()
                                               .Base<OnlineRequestCommon>()
                                               .Field("in", &StrictRequest::inner, json::Required::Always)
                                               .Build();
        return schema;
    }
};

// Holds counts instead of flags, so a callback that runs twice is noticed as well as one that
// never runs.
struct Outcome {
    int results = 0;
    int errors = 0;
    int parseFailures = 0;
    std::shared_ptr<TokenReply> payload;
    std::shared_ptr<EndpointError> error;
    std::string parseError;
};

class SessionApiTest : public ClientTest {
protected:
    // The login has to come before the session is built, because the headers are taken from the
    // SDK's session at that moment.
    void SetUp() override {
        ClientTest::SetUp();
        LoginAs("device-session");
        // A session of its own with the logged-in headers: the stand-in wants them on every route.
        session = std::make_shared<SessionApi>(server->ApiBaseUrl(), sdk->sessionApi()->RequestHeaders());
        // Applies to the tests that use this session directly. The table of exchanges makes its
        // own SessionApi objects and sets a time-out for each case.
        session->SetCustomTimeout(30);
    }

    // Starts one exchange and returns its task. The callbacks hold the outcome by reference and
    // the call gets a pointer to the fixture's request, so the outcome must live until the task is
    // done and the request must not be changed before then.
    engine::Task<> Call(SessionApi& api, const std::string& path, Outcome& outcome,
                        ApiMethodType method = ApiMethodType::POST) {
        // The request object is shared by all cases, so the id of the previous exchange is removed
        // before a new one is set.
        request.requestId.clear();
        sdk->SetRequestId(request);
        return api.MakeApiCall<EmptyRequest, TokenReply>(
            path, &request,
            [&outcome](std::shared_ptr<TokenReply> payload) {
                ++outcome.results;
                outcome.payload = std::move(payload);
            },
            [&outcome](std::shared_ptr<EndpointError> error) {
                ++outcome.errors;
                outcome.error = std::move(error);
            },
            method,
            [&outcome](const std::string& reason) {
                // An unreadable reply is reported here in addition to the result callback, which
                // then gets a null payload. Such an exchange ends with results 1, errors 0 and
                // parseFailures 1.
                ++outcome.parseFailures;
                outcome.parseError = reason;
            });
    }

    std::shared_ptr<SessionApi> session;
    EmptyRequest request;
    Recorder recorder;
};

// Runs one exchange per case and expects either one result or one error, never both. A 2xx status
// leads to a result even when its body is empty, null or unreadable; failure statuses and
// transport failures lead to an error.
TEST_F(SessionApiTest, EachWayAnExchangeCanEndReachesExactlyOneCallback) {
    // A port that was just given up: nothing listens there any more.
    standin::ServerOptions closedOptions;
    closedOptions.certificates = certificates;
    closedOptions.contentDirectory = folder / "content";
    auto closed = std::make_unique<standin::Server>(closedOptions);
    ASSERT_TRUE(closed->Start());
    // The address is copied while the server still exists. Destroying the server afterwards leaves
    // a well-formed URL whose port refuses connections.
    const std::string refusedUrl = closed->ApiBaseUrl();
    closed.reset();

    standin::Fault late = KindFault(FaultKind::Delay);
    // Five seconds of delay against the case's limit of one second makes the client give up first.
    late.delaySeconds = 5;
    standin::Fault maintenance = ResultCodeFault(4001, 503);
    maintenance.message = "Back at noon";
    standin::Fault refused = ResultCodeFault(5103, 400);
    refused.message = "Not enough currency";
    standin::Fault truncated = KindFault(FaultKind::UnreadableBody);
    // The text stops inside the string value, without a closing quote or brace, so it is not valid
    // JSON. The part already received must still stay out of the log.
    truncated.body = R"({"tok":"secret-token-4711)";
    standin::Fault wrongType = KindFault(FaultKind::UnreadableBody);
    // This is valid JSON, but it has an object where TokenReply expects text. It fails when the
    // record is filled, not when the JSON is parsed.
    wrongType.body = R"({"tok":{"password":"hunter2"}})";

    Route("POST", "/test/session", recorder, {{"tok", "abc"}});
    // A literal JSON null can be read but holds no record, so the case expects a null payload
    // without a parse failure.
    server->Handle("POST", "/test/null", [](const standin::ApiRequest&) {
        return standin::ApiReply::Text(200, "null", "application/json");
    });

    struct Case {
        const char* name;
        std::string path;
        std::optional<standin::Fault> fault;
        int timeoutSeconds;
        bool refusedPort;
        // Expected: an error (with code, message, status) or a result (with or without payload).
        std::optional<CustomResultCode> code;
        std::string message;  // "*": any non-empty text
        // Stays 0 when no HTTP status arrived, as with a time-out or a lost connection. It is
        // compared only in cases that expect an error.
        long httpCode;
        bool payload;
        bool parseFailed;
        std::string secret;  // must not reach the log
    };
    // With a readable error body, the error takes its code and message from that body. Without
    // one, as with the unknown route or the HTML page, the code is GenericError and the status
    // line becomes the message, for example "HTTP/1.1 404 Not Found".
    const Case cases[] = {
        {"success", "/test/session", std::nullopt, 30, false, std::nullopt, "", 0, true, false, ""},
        {"time-out", "/test/session", late, 1, false, CustomResultCode::Timeout, "Request timeout", 0, false,
         false, ""},
        {"refused connection", "/test/session", std::nullopt, 30, true, CustomResultCode::ConnectionError,
         "*", 0, false, false, ""},
        {"dropped connection", "/test/session", KindFault(FaultKind::DropConnection), 30, false,
         CustomResultCode::ConnectionError, "*", 0, false, false, ""},
        {"failure status with an error body", "/test/session", refused, 30, false,
         CustomResultCode::NotEnoughCurrency, "Not enough currency", 400, false, false, ""},
        {"maintenance", "/test/session", maintenance, 30, false, CustomResultCode::ServerMaintenance,
         "Back at noon", 503, false, false, ""},
        {"failure status without a body", "/test/no-such-route", std::nullopt, 30, false,
         CustomResultCode::GenericError, "HTTP/1.1 404 Not Found", 404, false, false, ""},
        {"HTML error page", "/test/session", KindFault(FaultKind::HtmlError), 30, false,
         CustomResultCode::GenericError, "HTTP/1.1 500 Internal Server Error", 500, false, false, ""},
        {"empty 2xx body", "/test/session", KindFault(FaultKind::EmptyBody), 30, false, std::nullopt, "", 0,
         false, false, ""},
        {"null 2xx body", "/test/null", std::nullopt, 30, false, std::nullopt, "", 0, false, false, ""},
        {"unreadable 2xx body", "/test/session", KindFault(FaultKind::UnreadableBody), 30, false,
         std::nullopt, "", 0, false, true, "<html>"},
        {"truncated 2xx body", "/test/session", truncated, 30, false, std::nullopt, "", 0, false, true,
         "secret-token-4711"},
        {"2xx body of the wrong shape", "/test/session", wrongType, 30, false, std::nullopt, "", 0, false,
         true, "hunter2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault) SetFault(c.path, *c.fault);
        SessionApi api(c.refusedPort ? refusedUrl : server->ApiBaseUrl(), session->RequestHeaders());
        api.SetCustomTimeout(c.timeoutSeconds);
        // Most cases share one path, so the check below compares with the count before this
        // exchange and not with a fixed number.
        const std::size_t hitsBefore = Hits(c.path);

        // Opened before the call and renewed for each case, so the single expected warning can
        // only come from this exchange.
        engine::LogCapture log;
        Outcome outcome;
        engine::Task<> task = Call(api, c.path, outcome);
        Finish(task);

        if (c.code) {
            EXPECT_EQ(outcome.results, 0);
            // These two checks stop the test on failure, because the lines after them dereference
            // the error.
            ASSERT_EQ(outcome.errors, 1);
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, *c.code);
            if (c.message == "*") {
                EXPECT_FALSE(outcome.error->message.empty());
            } else {
                EXPECT_EQ(outcome.error->message, c.message);
            }
            EXPECT_EQ(outcome.error->httpCode, c.httpCode);
        } else {
            EXPECT_EQ(outcome.errors, 0);
            ASSERT_EQ(outcome.results, 1);
            EXPECT_EQ(outcome.payload != nullptr, c.payload);
            if (c.payload) {
                EXPECT_EQ(outcome.payload->token, "abc");
            }
        }
        // Empty and null bodies must give 0 here: they are results without a payload, not replies
        // that could not be read.
        EXPECT_EQ(outcome.parseFailures, c.parseFailed ? 1 : 0);
        if (c.parseFailed) {
            // The path can be written out because the cases with parseFailed set all use
            // /test/session.
            EXPECT_TRUE(log.Contains("The reply of /test/session could not be read")) << log.Text();
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.Text();
            EXPECT_FALSE(outcome.parseError.empty());
        }
        if (!c.secret.empty()) {
            EXPECT_FALSE(log.Contains(c.secret)) << log.Text();
            // The reason given to the caller must be as free of reply content as the log, since
            // the caller may write it down too.
            EXPECT_EQ(outcome.parseError.find(c.secret), std::string::npos) << outcome.parseError;
        }
        // The session never repeats an exchange, whatever the outcome.
        if (!c.refusedPort) {
            // Skipped for the refused port, whose request goes to the closed address and never
            // reaches this server's counter.
            EXPECT_EQ(Hits(c.path), hitsBefore + 1);
        }
        // Later cases use the same path and would otherwise meet this case's fault.
        ClearFault(c.path);
    }
}

// The null inner member makes writing fail before anything is sent. The failure shows up only in
// the task: neither callback runs and the server's request count stays the same.
TEST_F(SessionApiTest, ARecordThatCannotBeWrittenFaultsTheTaskWithoutSendingOrCallingBack) {
    StrictRequest strict;
    strict.requestId = "ignored";
    int callbacks = 0;
    // Read after SetUp, so requests made by the login are not part of the comparison.
    const std::size_t before = server->RequestCount();
    engine::Task<> task = session->MakeApiCall<StrictRequest, TokenReply>(
        "/test/session", &strict, [&](std::shared_ptr<TokenReply>) { ++callbacks; },
        [&](std::shared_ptr<EndpointError>) { ++callbacks; }, ApiMethodType::POST);
    Settle();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_NE(task.ErrorMessage().find("in"), std::string::npos) << task.ErrorMessage();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(server->RequestCount(), before);
}

// An exception from a listener is neither swallowed nor passed to the error callback's side; it
// faults the task, and its text becomes the task's error message.
TEST_F(SessionApiTest, ACallbackThatThrowsFaultsTheTask) {
    Route("POST", "/test/session", recorder, {{"tok", "abc"}});
    EmptyRequest body;
    sdk->SetRequestId(body);
    engine::Task<> task = session->MakeApiCall<EmptyRequest, TokenReply>(
        "/test/session", &body,
        [](std::shared_ptr<TokenReply>) { throw std::runtime_error("listener broke"); },
        [](std::shared_ptr<EndpointError>) {}, ApiMethodType::POST);
    Settle();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(task.ErrorMessage(), "listener broke");
}

// CreateWebRequest only builds the request, so the host, which lies in the reserved "invalid"
// domain, is never contacted.
TEST_F(SessionApiTest, TheRequestIsTheBaseUrlAndPathWithTheHeaderTableAndABodyOnlyWhenNotGet) {
    SessionApi api("https://example.invalid/api/v1", SessionApi::Headers{{"version", "2.3.4"}});
    api.SetCustomTimeout(12);
    EmptyRequest body;
    body.requestId = "abc-7";

    const engine::HttpRequest post = api.CreateWebRequest("/game/claim-bag", ApiMethodType::POST, &body);
    EXPECT_EQ(post.method, "POST");
    // Base URL and path are joined as they stand: the base has no slash at its end and the path
    // brings its own.
    EXPECT_EQ(post.url, "https://example.invalid/api/v1/game/claim-bag");
    ASSERT_TRUE(post.body);
    EXPECT_EQ(*post.body, R"({"rqid":"abc-7"})");
    ASSERT_EQ(post.headers.size(), 1u);
    EXPECT_EQ(post.headers[0], (std::pair<std::string, std::string>{"version", "2.3.4"}));
    EXPECT_EQ(post.timeoutSeconds, 12);

    const engine::HttpRequest get = api.CreateWebRequest("/core/refresh-profile", ApiMethodType::GET, &body);
    EXPECT_EQ(get.method, "GET");
    EXPECT_FALSE(get.body) << "a GET carries no body even though its record has an id";
    EXPECT_EQ(api.CreateWebRequest("/x", ApiMethodType::PUT, &body).method, "PUT");
    EXPECT_EQ(api.CreateWebRequest("/x", ApiMethodType::DELETE, &body).method, "DELETE");

    // Zero goes into the request as it is; the 12 seconds set earlier must not linger.
    api.SetCustomTimeout(0);
    EXPECT_EQ(api.CreateWebRequest("/x", ApiMethodType::GET, &body).timeoutSeconds, 0)
        << "0 or less leaves the transport's default";
}

// Header names are matched without regard to case. Loading client details twice leaves one "auth"
// and one "azureid", and adding "Version" takes over the slot of "version", so three entries
// remain. The new spelling and value are kept at the old position. The session id is not a header
// and is read through SessionId().
TEST_F(SessionApiTest, HeadersAreReplacedInPlaceNeverDuplicated) {
    SessionApi api("https://example.invalid", SessionApi::Headers{{"version", "1"}});
    api.LoadClientDetails("account-1", "token-1", "session-1");
    api.LoadClientDetails("account-2", "token-2", "session-2");
    api.AddHeader("Version", "9");
    const SessionApi::Headers& headers = api.RequestHeaders();
    ASSERT_EQ(headers.size(), 3u);
    auto it = headers.begin();
    EXPECT_EQ(it->first, "Version");
    EXPECT_EQ(it->second, "9");
    ++it;
    EXPECT_EQ(it->first, "auth");
    EXPECT_EQ(it->second, "token-2");
    ++it;
    EXPECT_EQ(it->first, "azureid");
    EXPECT_EQ(it->second, "account-2");
    EXPECT_EQ(api.SessionId(), "session-2");
    EXPECT_EQ(api.ClientId(), "account-2");
}

TEST(TimeExtensionsTest, ToTimestampCountsWholeSecondsOfTheInstantRoundingDown) {
    // The offset is a global setting. Fixing it at two hours makes the local cases independent of
    // the machine's time zone.
    engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(2));
    struct Case {
        const char* name;
        engine::DateTime value;
        std::int64_t expected;
    };
    const engine::DateTime utcNoon(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    // At two hours' offset, 14:00 local is 12:00 UTC, so those cases share one timestamp. The
    // fraction of 9'999'999 ticks is one tick short of a second and is dropped. Half a second
    // before 1970 is -0.5, which must become -1; cutting off the fraction would give 0.
    const Case cases[] = {
        {"epoch", engine::DateTime(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc), 0},
        {"UTC", utcNoon, 1714564800},
        {"UTC with a fraction", utcNoon.AddTicks(9'999'999), 1714564800},
        {"local is taken with its offset",
         engine::DateTime(2024, 5, 1, 14, 0, 0, engine::DateTimeKind::Local), 1714564800},
        {"no kind counts as local", engine::DateTime(2024, 5, 1, 14, 0, 0, engine::DateTimeKind::Unspecified),
         1714564800},
        {"before 1970 rounds down",
         engine::DateTime(1969, 12, 31, 23, 59, 59, engine::DateTimeKind::Utc).AddTicks(5'000'000), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeExtensions::ToTimestamp(c.value), c.expected);
    }
    // The loop uses only EXPECT, which does not leave the function, so a failed case cannot skip
    // this reset.
    engine::DateTime::ResetLocalOffsetForTesting();
}

}  // namespace
