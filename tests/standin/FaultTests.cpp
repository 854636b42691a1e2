#include <chrono>

#include "StandinTestSupport.h"

using namespace standin_test;
using engine::HttpErrorKind;
using engine::HttpResponse;
using standin::Fault;
using standin::FaultKind;
using namespace std::chrono_literals;

namespace {

// Faults are matched on the full path with its API prefix, while LoginRequest passes Post the
// short form of the same route.
const std::string kLoginPath = "/api/v1/core/login";

class FaultTest : public StandinTest {
protected:
    // Each call puts a new GUID into the body, so no login repeats an earlier one. The time-out is
    // in seconds.
    engine::HttpRequest LoginRequest(int timeoutSeconds = 30) {
        engine::HttpRequest request =
            Post("/core/login", LoginBody("device-a", NewGuid()), {{"version", "1"}});
        request.timeoutSeconds = timeoutSeconds;
        return request;
    }
};

// All other fields keep their defaults, and the tests lean on them: a result-code fault with no
// status of its own answers 500.
Fault Make(FaultKind kind) {
    Fault fault;
    fault.kind = kind;
    return fault;
}

TEST_F(FaultTest, EachFaultIsSeenByTheClientAsItsKind) {
    Fault maintenance = Make(FaultKind::ResultCode);
    maintenance.resultCode = 4001;
    maintenance.httpStatus = 503;
    maintenance.message = "Back soon";
    Fault truncated = Make(FaultKind::UnreadableBody);
    // The text breaks off inside a string, so no JSON reader accepts it. Without a body of its own
    // the same kind answers an HTML page.
    truncated.body = R"({"aid":"12","up":{"ch")";
    Fault delayed = Make(FaultKind::Delay);
    delayed.delaySeconds = 5;

    struct Case {
        const char* name;
        Fault fault;
        int clientTimeout;
        HttpErrorKind error;
        long status;
        // Here "*" asks for any text but an empty one, and "" asks for no text at all.
        std::string errorText;
        std::string body;  // "*" for any
    };
    const Case cases[] = {
        {"result code", maintenance, 30, HttpErrorKind::FailureStatus, 503,
         "HTTP/1.1 503 Service Unavailable", R"({"c":4001,"e":"Back soon"})"},
        {"html error page", Make(FaultKind::HtmlError), 30, HttpErrorKind::FailureStatus, 500,
         "HTTP/1.1 500 Internal Server Error", "*"},
        {"dropped connection", Make(FaultKind::DropConnection), 30, HttpErrorKind::Connection, 0, "*", ""},
        {"delay past the time-out", delayed, 1, HttpErrorKind::Timeout, 0, "Request timeout", ""},
        {"empty body", Make(FaultKind::EmptyBody), 30, HttpErrorKind::None, 200, "", ""},
        {"unreadable body", Make(FaultKind::UnreadableBody), 30, HttpErrorKind::None, 200, "", "*"},
        {"truncated JSON", truncated, 30, HttpErrorKind::None, 200, "", truncated.body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetFault(kLoginPath, c.fault);
        const HttpResponse response = Run(LoginRequest(c.clientTimeout));
        EXPECT_EQ(response.error, c.error) << response.errorText;
        EXPECT_EQ(response.status, c.status);
        if (c.errorText == "*") {
            EXPECT_FALSE(response.errorText.empty());
        } else {
            EXPECT_EQ(response.errorText, c.errorText);
        }
        // Both rows with the star get a page written by the server, so only its beginning is
        // compared.
        if (c.body == "*") {
            EXPECT_EQ(response.body.rfind("<html>", 0), 0u) << response.body;
        } else {
            EXPECT_EQ(response.body, c.body);
        }
        // With exceptions switched off, parse returns a discarded value for an empty or broken
        // body instead of throwing, so one check serves every row.
        EXPECT_TRUE(nlohmann::json::parse(response.body, nullptr, false).is_discarded() ||
                    c.fault.kind == FaultKind::ResultCode)
            << "no fault but the result code gives a readable body";
    }
}

TEST_F(FaultTest, AFaultHitsItsCountOfRequestsThenTheServerAnswersAsUsual) {
    Fault twice = Make(FaultKind::ResultCode);
    twice.count = 2;
    server->SetFault(kLoginPath, twice);
    EXPECT_EQ(Run(LoginRequest()).status, 500);
    EXPECT_EQ(Run(LoginRequest()).status, 500);
    EXPECT_EQ(Run(LoginRequest()).status, 200);

    Fault always = Make(FaultKind::HtmlError);
    // A count of 0 sets no limit: three requests in a row fail, and the fault ends only when it is
    // cleared.
    always.count = 0;
    server->SetFault(kLoginPath, always);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(LoginRequest()).status, 500);
    server->ClearFault(kLoginPath);
    EXPECT_EQ(Run(LoginRequest()).status, 200);

    server->SetFault("/api/v1/other", always);
    EXPECT_EQ(Run(LoginRequest()).status, 200) << "faults are per path";
}

TEST_F(FaultTest, StopCutsADelayedRequestShort) {
    Fault endless = Make(FaultKind::Delay);
    endless.delaySeconds = 3600;
    server->SetFault(kLoginPath, endless);
    engine::Task<HttpResponse> task = client->Send(LoginRequest(0));
    // Without this wait Stop could run before the request reached the server, and no delay would
    // be cut short.
    ASSERT_TRUE(server->WaitForRequestCount(1, 10s));
    server->Stop();  // would hang for the hour if the delay were a plain sleep
    EXPECT_FALSE(server->IsRunning());
    const HttpResponse response = Finish(task);
    EXPECT_EQ(response.error, HttpErrorKind::Connection);
    EXPECT_EQ(response.status, 0);
}

TEST_F(FaultTest, TheAdminRouteSetsFaultsOnlyWhenEnabled) {
    const nlohmann::json drop = {
        {"path", kLoginPath}, {"kind", "result-code"}, {"code", 4005}, {"status", 503}};
    const std::string adminUrl = server->BaseUrl() + "/admin/fault";
    // With the route switched off the call gets 404, and the login after it shows that no fault
    // was set.
    EXPECT_EQ(Run({"POST", adminUrl, {}, drop.dump(), 30}).status, 404);
    EXPECT_EQ(Run(LoginRequest()).status, 200);

    // The new server has its own base URL, so the admin address is built again.
    StartServer(nullptr, true);
    const std::string enabledUrl = server->BaseUrl() + "/admin/fault";
    const HttpResponse set = Run({"POST", enabledUrl, {}, drop.dump(), 30});
    EXPECT_EQ(set.status, 200) << set.body;
    const HttpResponse faulted = Run(LoginRequest());
    EXPECT_EQ(faulted.status, 503);
    EXPECT_EQ(ResultCodeOf(faulted), 4005);
    EXPECT_EQ(Run(LoginRequest()).status, 200) << "one request by default";

    // An unknown kind, a missing path, a result code with a success status and a delay given as
    // text are each refused.
    const nlohmann::json bad[] = {
        {{"path", kLoginPath}, {"kind", "explode"}},
        {{"kind", "drop"}},
        {{"path", kLoginPath}, {"kind", "result-code"}, {"status", 200}},
        {{"path", kLoginPath}, {"kind", "delay"}, {"delaySeconds", "long"}},
    };
    for (const nlohmann::json& body : bad) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(Run({"POST", enabledUrl, {}, body.dump(), 30}).status, 400);
    }

    const nlohmann::json always = {{"path", kLoginPath}, {"kind", "html-error"}, {"count", 0}};
    EXPECT_EQ(Run({"POST", enabledUrl, {}, always.dump(), 30}).status, 200);
    EXPECT_EQ(Run(LoginRequest()).status, 500);
    // The clear names no path and still lifts the fault from the login route.
    EXPECT_EQ(Run({"POST", enabledUrl, {}, nlohmann::json{{"kind", "clear"}}.dump(), 30}).status, 200);
    EXPECT_EQ(Run(LoginRequest()).status, 200);
}

}  // namespace
