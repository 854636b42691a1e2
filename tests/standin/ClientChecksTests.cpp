#include <httplib.h>

#include <algorithm>
#include <atomic>

#include "StandinTestSupport.h"
#include "engine/core/Log.h"

using namespace standin_test;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

class ClientChecksTest : public StandinTest {
protected:
    // The base set-up has to run first, because the handlers are registered on the server it
    // provides.
    void SetUp() override {
        StandinTest::SetUp();
        // Replies with the account and session the server attached to the request, which shows
        // whom it took the caller for.
        server->Handle("POST", "/test/echo", [this](const standin::ApiRequest& request) {
            ++handled;
            return standin::ApiReply::Json({{"account", request.accountId}, {"session", request.sessionId}});
        });
        server->Handle("GET", "/test/read", [this](const standin::ApiRequest&) {
            ++handled;
            return standin::ApiReply::Json({{"ok", true}});
        });
    }

    // Calls that reached either test handler. It is atomic so that a handler may count outside the
    // test's own thread.
    std::atomic<int> handled{0};
};

// A request with the status and result code it must be answered with; the name labels the row in a
// failure message.
struct CheckCase {
    const char* name;
    HttpRequest request;
    long status;
    int code;
};

// Before a login the rqid must be a lower-case GUID. The rows are malformed in one respect each
// and expect 400 with 1001, except the echo call, which is well formed but has no session and
// expects 401 with 1031.
TEST_F(ClientChecksTest, RequestsBeforeLoginAreChecked) {
    const nlohmann::json good = LoginBody("device-a", NewGuid());
    const CheckCase cases[] = {
        {"no version", Post("/core/login", good, {}), 400, 1001},
        {"empty version", Post("/core/login", good, {{"version", ""}}), 400, 1001},
        {"version twice", Post("/core/login", good, {{"version", "1"}, {"Version", "2"}}), 400, 1001},
        {"rqid not a GUID", Post("/core/login", LoginBody("device-a", "17"), {{"version", "1"}}), 400, 1001},
        {"rqid in upper case",
         Post("/core/login", LoginBody("device-a", "0F8FAD5B-D9CB-469F-A165-70867728950E"),
              {{"version", "1"}}),
         400, 1001},
        {"rqid in session form before login",
         Post("/core/login", LoginBody("device-a", "abc-1"), {{"version", "1"}}), 400, 1001},
        {"no rqid", Post("/core/login", {{"did", "device-a"}}, {{"version", "1"}}), 400, 1001},
        {"body not an object",
         {"POST", server->ApiBaseUrl() + "/core/login", {{"version", "1"}}, "[1]", 30},
         400,
         1001},
        {"body not JSON",
         {"POST", server->ApiBaseUrl() + "/core/login", {{"version", "1"}}, "rqid=1", 30},
         400,
         1001},
        {"another endpoint without a session", Post("/test/echo", {{"rqid", NewGuid()}}, {{"version", "1"}}),
         401, 1031},
        {"no device id", Post("/core/login", LoginBody("", NewGuid()), {{"version", "1"}}), 400, 1001},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response = Run(c.request);
        EXPECT_EQ(response.status, c.status) << response.body;
        EXPECT_EQ(ResultCodeOf(response), c.code) << response.body;
    }
    // This speaks for the echo row, as logins do not go through the counting handlers.
    EXPECT_EQ(handled, 0);
    // The same login, well formed, passes.
    EXPECT_EQ(Run(Post("/core/login", good, {{"version", "1"}})).status, 200);
}

// After a login the rqid must be the session id, a dash and a counter above zero. Malformed
// requests expect 400 with 1001, missing or mismatched session headers 401 with 1031, and a token
// the server does not know 401 with 1041.
TEST_F(ClientChecksTest, RequestsAfterLoginMustCarryTheirSession) {
    const Login login = DoLogin("device-a");
    // A second live session supplies an account id and a session id that are genuine but belong to
    // someone else.
    const Login other = DoLogin("device-b");
    const std::string sid = login.sessionId;
    auto body = [](const std::string& rqid) { return nlohmann::json{{"rqid", rqid}}; };
    const CheckCase cases[] = {
        {"no auth", Post("/test/echo", body(sid + "-5"), {{"version", "1"}, {"azureid", login.accountId}}),
         401, 1031},
        {"no azureid", Post("/test/echo", body(sid + "-5"), {{"version", "1"}, {"auth", login.accessToken}}),
         401, 1031},
        {"unknown token",
         Post("/test/echo", body(sid + "-5"),
              {{"version", "1"}, {"auth", "0000"}, {"azureid", login.accountId}}),
         401, 1041},
        {"another player's account",
         Post("/test/echo", body(sid + "-5"),
              {{"version", "1"}, {"auth", login.accessToken}, {"azureid", other.accountId}}),
         401, 1031},
        {"auth twice",
         Post("/test/echo", body(sid + "-5"),
              {{"version", "1"},
               {"auth", login.accessToken},
               {"auth", login.accessToken},
               {"azureid", login.accountId}}),
         400, 1001},
        {"GUID rqid after login", Post("/test/echo", body(NewGuid()), SessionHeaders(login)), 400, 1001},
        {"another session's rqid", Post("/test/echo", body(other.sessionId + "-5"), SessionHeaders(login)),
         400, 1001},
        {"counter zero", Post("/test/echo", body(sid + "-0"), SessionHeaders(login)), 400, 1001},
        {"counter not a number", Post("/test/echo", body(sid + "-x1"), SessionHeaders(login)), 400, 1001},
        {"no counter", Post("/test/echo", body(sid + "-"), SessionHeaders(login)), 400, 1001},
        {"rqid a number", Post("/test/echo", nlohmann::json{{"rqid", 5}}, SessionHeaders(login)), 400, 1001},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response = Run(c.request);
        EXPECT_EQ(response.status, c.status) << response.body;
        EXPECT_EQ(ResultCodeOf(response), c.code) << response.body;
    }
    EXPECT_EQ(handled, 0);

    // Counter 12 passes although no lower number was accepted before it, so the counter need not
    // start at 1 or be without gaps.
    const HttpResponse passed = Run(Post("/test/echo", body(sid + "-12"), SessionHeaders(login)));
    ASSERT_EQ(passed.status, 200) << passed.body;
    const nlohmann::json seen = nlohmann::json::parse(passed.body);
    EXPECT_EQ(seen["account"], login.accountId) << "the handler learns whose request it is";
    EXPECT_EQ(seen["session"], sid);
    // A GET has no body and therefore no rqid; the session headers alone must be enough.
    EXPECT_EQ(
        Run({"GET", server->ApiBaseUrl() + "/test/read", SessionHeaders(login), std::nullopt, 30}).status,
        200);
}

// A login sent with session headers may use an rqid in session form, but it must be built on the
// session those headers name.
TEST_F(ClientChecksTest, ALoginMayCarryThePreviousSessionsHeaders) {
    const Login first = DoLogin("device-a");
    const HttpResponse wrongForm =
        Run(Post("/core/login", LoginBody("device-a", "other-3"), SessionHeaders(first)));
    EXPECT_EQ(wrongForm.status, 400) << "the rqid must be that session's";
    const HttpResponse again =
        Run(Post("/core/login", LoginBody("device-a", first.sessionId + "-3"), SessionHeaders(first)));
    EXPECT_EQ(again.status, 200) << again.body;
    // The first session is gone now; a client still sending its headers must not be locked out.
    const HttpResponse stale =
        Run(Post("/core/login", LoginBody("device-a", first.sessionId + "-4"), SessionHeaders(first)));
    EXPECT_EQ(stale.status, 200) << stale.body;
}

// A second login from one device keeps the account but issues a new token and session. The old
// token then counts as unknown, hence 1041 and not 1031.
TEST_F(ClientChecksTest, ALoginReplacesThePreviousSession) {
    const Login first = DoLogin("device-a");
    const Login second = DoLogin("device-a");
    EXPECT_EQ(second.accountId, first.accountId) << "one account per device";
    EXPECT_NE(second.accessToken, first.accessToken);
    EXPECT_NE(second.sessionId, first.sessionId);
    const HttpResponse stale =
        Run(Post("/test/echo", {{"rqid", first.sessionId + "-2"}}, SessionHeaders(first)));
    EXPECT_EQ(stale.status, 401);
    EXPECT_EQ(ResultCodeOf(stale), 1041);
}

TEST_F(ClientChecksTest, AGetMustNotCarryABody) {
    const Login login = DoLogin("device-a");
    // Our own client never sends a GET body, so this one is written by hand.
    httplib::SSLClient raw("127.0.0.1", server->port());
    // The hand-made client must trust the test certificate authority, or the TLS handshake would
    // fail before the server saw the request.
    raw.set_ca_cert_path(certificates.caCertificateFile.c_str());
    raw.enable_server_certificate_verification(true);
    httplib::Request request;
    request.method = "GET";
    // This client takes a path and not a full URL, so the API prefix is spelled out here.
    request.path = "/api/v1/test/read";
    for (const auto& [name, value] : SessionHeaders(login)) request.headers.emplace(name, value);
    request.headers.emplace("Content-Type", "application/json");
    request.body = R"({"rqid":"x"})";
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    ASSERT_TRUE(raw.send(request, response, error)) << httplib::to_string(error);
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(nlohmann::json::parse(response.body).value("c", 0), 1001);
    EXPECT_EQ(handled, 0);
}

// Static content is served without a login, and a single game header is enough to have the request
// refused.
TEST_F(ClientChecksTest, StaticContentTakesNoGameHeaders) {
    const std::string url = server->StaticBaseUrl() + "/default/17/config";
    EXPECT_EQ(Run({"GET", url, {}, std::nullopt, 30}).status, 200);
    for (const char* name : {"version", "auth", "azureid"}) {
        SCOPED_TRACE(name);
        const HttpResponse response = Run({"GET", url, {{name, "x"}}, std::nullopt, 30});
        EXPECT_EQ(response.status, 400);
        EXPECT_EQ(ResultCodeOf(response), 1001);
    }
}

TEST_F(ClientChecksTest, TheLogNamesHeadersButNeverTheirValues) {
    // Capturing starts before the login so that the lines written while the token is issued are
    // searched too.
    engine::LogCapture capture;
    const Login login = DoLogin("device-a");
    Run(Post("/test/echo", {{"rqid", login.sessionId + "-1"}}, SessionHeaders(login)));
    Run(Post("/test/echo", {{"rqid", login.sessionId + "-2"}},
             {{"version", "1"}, {"auth", "not-a-session-token"}, {"azureid", login.accountId}}));

    // Finding the header name shows that something was logged; without it the two absence checks
    // would also pass on an empty log.
    EXPECT_NE(capture.Text().find("auth"), std::string::npos);
    EXPECT_EQ(capture.Text().find(login.accessToken), std::string::npos);
    EXPECT_EQ(capture.Text().find("not-a-session-token"), std::string::npos);

    const std::vector<standin::LoggedRequest> requests = server->Requests();
    // The login and the two echo calls make three requests, so index 1 is the accepted echo.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/api/v1/test/echo");
    std::vector<std::string> names = requests[1].headerNames;
    // Header names are case-insensitive in HTTP, so they are lowered before they are compared.
    for (auto& n : names) std::transform(n.begin(), n.end(), n.begin(), ::tolower);
    EXPECT_NE(std::find(names.begin(), names.end(), "auth"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "azureid"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "remote_addr"), names.end())
        << "only what the client sent";
    EXPECT_GT(requests[1].bodySize, 0u);
}

}  // namespace
