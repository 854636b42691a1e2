/*
 * Runs the HTTP client against a local HTTPS server and checks status handling, time-outs,
 * certificate checks, the exact bytes sent, cancellation and the thread a reply arrives on. The
 * fixture creates certificates, registers the routes and then starts the server, and Run sends a
 * request and steps the harness until the reply is there. Failures are expected as an error kind
 * inside the response, not as exceptions. Handlers that call Record let a test check through Seen
 * what reached the server, or that nothing did, so an empty list means something only for those
 * routes.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "support/FrameStepping.h"
#include "support/HttpsTestServer.h"
#include "support/TempFolder.h"

using engine::HttpClient;
using engine::HttpErrorKind;
using engine::HttpRequest;
using engine::HttpResponse;
using test_support::ClosedPort;
using namespace std::chrono_literals;

namespace {

// At 1,048,576 characters this needs at least 64 TLS records of 16 KiB, so the body has to be put
// together from many pieces.
const std::string kBigText(1024 * 1024, 'x');

class HttpClientTest : public ::testing::Test {
protected:
    // The order matters: the server is built from the certificates, and the routes are in place
    // before Start lets requests in. If the certificates cannot be made, the assertion leaves
    // server empty and gtest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        server.emplace(certificates);
        auto& http = server->http();
        http.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            res.set_content("hello", "text/plain");
        });
        http.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        // The digits in the path become the reply's status, so one route serves 404, 500 and 503
        // alike. The body lets a test check that a failure status keeps its content.
        http.Get(R"(/fail/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content(R"({"c":4001,"e":"down"})", "application/json");
        });
        // The same without a body, to show that the error text comes from the status line and not
        // from the content.
        http.Get(R"(/bare/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
        });
        http.Get("/redirect",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // The request is recorded before the wait, so a test can see it arrive and act while the
        // reply is still held back.
        http.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            server->WaitForStop(3s);
            res.set_content("late", "text/plain");
        });
        http.Get("/drop", [](const httplib::Request& req, httplib::Response& res) {
            test_support::HttpsTestServer::Drop(req, res);
        });
        http.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 100 bytes, sends 10, then gives up: the reply is cut off.
            res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call, at offset 0, writes ten bytes and returns true. The next one
                // comes with offset 10 and returns false, which ends the reply 90 bytes short.
                if (offset == 0) sink.write("0123456789", 10);
                return offset == 0;
            });
        });
        http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBigText, "text/plain");
        });
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            res.set_content(req.body, "application/octet-stream");
        };
        http.Get("/echo", echo);
        http.Post("/echo", echo);
        http.Put("/echo", echo);
        server->Start();
    }

    // The handlers capture the fixture, so the server goes first, while the other members still
    // exist. On an empty optional the reset does nothing.
    void TearDown() override { server.reset(); }

    // The harness is passed along because a reply is handed over in a frame, which something has
    // to step while the test waits. Without a token the request cannot be cancelled.
    HttpResponse Run(HttpRequest request, const HttpClient& client, engine::CancellationToken token = {}) {
        engine::Task<HttpResponse> task = client.Send(std::move(request), token);
        return test_support::AwaitResult(harness, task);
    }
    // The temporary client lives until the inner Run has returned, so the reference to it stays
    // valid for the whole transfer.
    HttpResponse Run(HttpRequest request) { return Run(std::move(request), trusting()); }

    // A request with no headers and no body. The 30 s limit is well above the 3 s of the slowest
    // handler, so only a test that lowers it should see a time-out.
    HttpRequest Get(const std::string& path) const {
        return {"GET", server->Url(path), {}, std::nullopt, 30};
    }
    HttpClient trusting() const { return HttpClient(certificates.caCertificateFile); }

    engine::testing::Harness harness;
    test_support::TempFolder folder;
    standin::CertificatePaths certificates;
    // Optional because the server needs certificates that exist only once SetUp has made them.
    std::optional<test_support::HttpsTestServer> server;
};

// One route with the complete response expected from it, error text and body included.
struct ReplyCase {
    const char* path;
    long status;
    HttpErrorKind error;
    const char* errorText;
    const char* body;
};

TEST_F(HttpClientTest, RepliesAreClassifiedByStatus) {
    // A status below 400 is no error here, even a redirect: following it would give 200 and
    // "hello" instead of 302 and an empty body. From 404 up the kind is FailureStatus, the error
    // text is the status line, and the body is kept.
    const ReplyCase cases[] = {
        {"/ok", 200, HttpErrorKind::None, "", "hello"},
        {"/empty", 204, HttpErrorKind::None, "", ""},
        {"/redirect", 302, HttpErrorKind::None, "", ""},  // not followed
        {"/fail/404", 404, HttpErrorKind::FailureStatus, "HTTP/1.1 404 Not Found",
         R"({"c":4001,"e":"down"})"},
        {"/bare/404", 404, HttpErrorKind::FailureStatus, "HTTP/1.1 404 Not Found", ""},
        {"/fail/500", 500, HttpErrorKind::FailureStatus, "HTTP/1.1 500 Internal Server Error",
         R"({"c":4001,"e":"down"})"},
        {"/bare/500", 500, HttpErrorKind::FailureStatus, "HTTP/1.1 500 Internal Server Error", ""},
        {"/fail/503", 503, HttpErrorKind::FailureStatus, "HTTP/1.1 503 Service Unavailable",
         R"({"c":4001,"e":"down"})"},
        {"/bare/503", 503, HttpErrorKind::FailureStatus, "HTTP/1.1 503 Service Unavailable", ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse response = Run(Get(c.path));
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.error, c.error);
        EXPECT_EQ(response.errorText, c.errorText);
        EXPECT_EQ(response.body, c.body);
    }
}

TEST_F(HttpClientTest, OurTimeOutIsToldApartFromOtherFailures) {
    HttpRequest request = Get("/slow");
    // The handler holds its reply for up to 3 s, so a limit of 1 s runs out first and "late" must
    // not show up in the response.
    request.timeoutSeconds = 1;
    const HttpResponse response = Run(request);
    EXPECT_EQ(response.error, HttpErrorKind::Timeout);
    EXPECT_EQ(response.errorText, "Request timeout");
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.body, "");
}

TEST_F(HttpClientTest, ExchangesWithoutACompleteReplyAreConnectionErrors) {
    // A second CA, unrelated to the server's certificate, gives a client that can reach the server
    // but must refuse it.
    test_support::TempFolder otherFolder;
    auto otherCa = standin::TestCertificates::Create(otherFolder.Path());
    ASSERT_TRUE(otherCa);
    const HttpClient untrusting(otherCa->caCertificateFile);

    // The client pointer is not owned. Null picks the default-constructed client declared after
    // the table.
    struct Case {
        const char* name;
        std::string url;
        const HttpClient* client;
    };
    const HttpClient trusted = trusting();
    // The rows fail at different stages: while connecting, during the exchange, in the middle of
    // the body and, for the last two, at the certificate check.
    const Case cases[] = {
        {"refused", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok", &trusted},
        {"dropped", server->Url("/drop"), &trusted},
        {"cut off", server->Url("/cut"), &trusted},
        {"untrusted certificate", server->Url("/ok"), &untrusting},
        {"system trust store only", server->Url("/ok"), nullptr},
    };
    const HttpClient systemStore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse response =
            Run({"GET", c.url, {}, std::nullopt, 30}, c.client ? *c.client : systemStore);
        EXPECT_EQ(response.error, HttpErrorKind::Connection);
        // The cut-off reply did deliver ten bytes, yet status and body must be blank so that a
        // partial reply cannot pass for a complete one.
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.body, "");
        EXPECT_FALSE(response.errorText.empty());
        EXPECT_NE(response.errorText, "Request timeout");
    }
    // The drop and cut handlers do not record, so this speaks for the certificate rows, whose
    // route does.
    EXPECT_TRUE(server->Seen().empty()) << "an untrusted server never sees the request";
}

TEST_F(HttpClientTest, TheHostNameIsCheckedAgainstTheCertificate) {
    // The certificate names 127.0.0.1 and localhost, so a server presenting it on another loopback address
    // is refused although its CA is trusted.
    const std::string byName = "https://localhost:" + std::to_string(server->port()) + "/ok";
    // The control case: the same certificate works under a name it carries, so the refusal below
    // comes from the address alone.
    EXPECT_EQ(Run({"GET", byName, {}, std::nullopt, 30}).error, HttpErrorKind::None);

    test_support::HttpsTestServer elsewhere(certificates);
    bool reached = false;
    elsewhere.http().Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("hello", "text/plain");
    });
    // Linux treats a whole block of addresses as loopback, so a second server can listen on one
    // that the certificate does not name, without any set-up.
    elsewhere.Start("127.0.0.2");
    const HttpResponse mismatch = Run({"GET", elsewhere.Url("/ok"), {}, std::nullopt, 30});
    EXPECT_EQ(mismatch.error, HttpErrorKind::Connection);
    EXPECT_NE(mismatch.errorText.find("127.0.0.2"), std::string::npos) << mismatch.errorText;
    // The handler did not run, so the connection was given up before the request was handed over.
    EXPECT_FALSE(reached);
}

TEST_F(HttpClientTest, SendsExactlyTheGivenHeaders) {
    // This request has a body but names no Content-Type or Accept, so a default added by the
    // client would show up in the set of names below.
    HttpRequest post{
        "POST", server->Url("/echo"), {{"version", "1.2.3"}, {"auth", "token"}}, std::string("{}"), 30};
    ASSERT_EQ(Run(post).status, 200);
    HttpRequest typed{"POST",
                      server->Url("/echo"),
                      {{"Content-Type", "application/json"}, {"Accept", "text/plain"}},
                      std::string("{}"),
                      30};
    ASSERT_EQ(Run(typed).status, 200);

    const auto seen = server->Seen();
    ASSERT_EQ(seen.size(), 2u);
    // Only Host and Content-Length may join the caller's own headers. A set hides duplicates,
    // which is why the second request is checked with Count.
    std::set<std::string> names;
    for (const auto& [name, value] : seen[0].headers) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"Content-Length", "Host", "auth", "version"}));
    EXPECT_EQ(seen[0].Value("version"), "1.2.3");
    EXPECT_EQ(seen[0].Value("auth"), "token");
    EXPECT_EQ(seen[0].body, "{}");

    // A count of 1 shows that the caller's value stands alone and not beside a default one.
    EXPECT_EQ(seen[1].Count("Content-Type"), 1u);
    EXPECT_EQ(seen[1].Value("Content-Type"), "application/json");
    EXPECT_EQ(seen[1].Count("Accept"), 1u);
    EXPECT_EQ(seen[1].Value("Accept"), "text/plain");
    EXPECT_EQ(seen[1].Count("Expect"), 0u);
}

TEST_F(HttpClientTest, TheRequestHeadIsExactlyWhatWasAskedFor) {
    // Read off the wire by hand (plain HTTP, the same header handling) to see every byte of the head,
    // including a header with an empty value, which the test server's parser would hide.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one at bind, and getsockname reads it back for
    // the URL. Listening starts before the peer thread does, so the client cannot connect too
    // early.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const int port = ntohs(address.sin_port);
    std::string received;
    std::thread peer([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        char buffer[4096];
        // TCP may deliver the request in several pieces, so reading goes on until the blank line
        // and the two-byte body are in. A result of 0 or less, for a closed connection or an
        // error, ends the loop so that the thread can still be joined.
        while (received.find("\r\n\r\n{}") == std::string::npos) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
        // The empty body and the close header let the client finish without waiting for more. The
        // send below leaves out the string's terminating zero.
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(connection, reply, sizeof reply - 1, MSG_NOSIGNAL);
        ::close(connection);
    });
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const HttpResponse response = Run(
        {"POST", "http://" + host + "/api/v1/core/login", {{"version", "1.2.3"}, {"x-empty", ""}}, "{}", 30});
    // The peer thread writes received without a lock, so it may be read only after the join.
    peer.join();
    ::close(listener);
    EXPECT_EQ(response.status, 200);
    // One comparison fixes the order and spelling as well: Host, the caller's headers as given,
    // then Content-Length. The empty header is still sent, with nothing after its colon.
    EXPECT_EQ(received,
              "POST /api/v1/core/login HTTP/1.1\r\n"
              "Host: " +
                  host +
                  "\r\n"
                  "version: 1.2.3\r\n"
                  "x-empty:\r\n"
                  "Content-Length: 2\r\n"
                  "\r\n"
                  "{}");
}

TEST_F(HttpClientTest, GetSendsNoBody) {
    // The request carries a body on purpose, to show that it is dropped for GET.
    HttpRequest get{"GET", server->Url("/echo"), {{"version", "1"}}, std::string(R"({"rqid":"x"})"), 30};
    const HttpResponse response = Run(get);
    ASSERT_EQ(response.status, 200);
    const auto seen = server->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].body, "");
    // An empty body alone would not rule out a length or chunking header, so their absence is
    // checked too.
    EXPECT_EQ(seen[0].Count("Content-Length"), 0u);
    EXPECT_EQ(seen[0].Count("Transfer-Encoding"), 0u);
    EXPECT_EQ(seen[0].Count("Accept"), 0u);
}

TEST_F(HttpClientTest, OtherMethodsCarryTheirBody) {
    const HttpResponse response = Run({"PUT", server->Url("/echo"), {}, std::string("payload"), 30});
    // The route echoes what it receives, so this covers the upload and the reply in one step.
    EXPECT_EQ(response.body, "payload");
    const auto seen = server->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].Count("Content-Type"), 0u);
}

TEST_F(HttpClientTest, LargeBodiesTravelWholeBothWays) {
    const HttpResponse download = Run(Get("/big"));
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, kBigText);

    const HttpResponse upload = Run({"POST", server->Url("/echo"), {}, kBigText, 30});
    EXPECT_EQ(upload.status, 200);
    // If the lengths differ, this prints two numbers, which are easier to read than the megabyte
    // strings of the next check.
    EXPECT_EQ(upload.body.size(), kBigText.size());
    EXPECT_EQ(upload.body, kBigText);
    const auto seen = server->Seen();
    // The download's route does not record, so the upload is the only request listed.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Count("Expect"), 0u) << "no 100-continue round trip";
}

TEST_F(HttpClientTest, HeadersThatWouldSplitTheRequestAreRefusedBeforeSending) {
    // Sent as it stands, this value would end its line after "tok" and start a header of its own.
    const std::string secret = "tok\r\nX-Injected: 1";
    // Line breaks and zero bytes are tried in values and in names, together or alone. The strings
    // with a zero byte give their length, 8 and 4, because a plain literal would stop at the zero.
    // A colon inside a name would move the point where name and value are split.
    const std::vector<std::pair<std::string, std::string>> bad[] = {
        {{"auth", secret}},
        {{"auth", "line\nbreak"}},
        {{"auth", "lone\rreturn"}},
        {{"lone\rreturn", "v"}},
        {{"auth", std::string("nul\0byte", 8)}},
        {{"bad\r\nname", "v"}},
        {{std::string("n\0ul", 4), "v"}},
        {{"colon:name", "v"}},
        {{"", "v"}},
    };
    for (const auto& headers : bad) {
        SCOPED_TRACE(headers[0].first);
        const HttpResponse response = Run({"POST", server->Url("/echo"), headers, std::string("{}"), 30});
        EXPECT_EQ(response.error, HttpErrorKind::Connection);
        EXPECT_EQ(response.status, 0);
        EXPECT_NE(response.errorText.find("refused"), std::string::npos) << response.errorText;
        // Only the first row contains "tok". Its value stands for a credential, which must not
        // leak into an error text that may be shown or logged.
        EXPECT_EQ(response.errorText.find("tok"), std::string::npos) << "the value is never repeated";
    }
    // A space would end the method early, and the line break in the URL below would end the
    // request line, so both are refused like the headers.
    const HttpResponse badMethod = Run({"GE T", server->Url("/echo"), {}, std::nullopt, 30});
    EXPECT_EQ(badMethod.error, HttpErrorKind::Connection);
    const HttpResponse badUrl = Run({"GET", server->Url("/echo\r\nX: 1"), {}, std::nullopt, 30});
    EXPECT_EQ(badUrl.error, HttpErrorKind::Connection);
    // Each request above goes to a route that records, so the empty list covers them all.
    EXPECT_TRUE(server->Seen().empty()) << "nothing was sent";
}

TEST_F(HttpClientTest, CancellationAbortsTheTransfer) {
    engine::CancellationTokenSource before;
    // The token is already cancelled when Send gets it, so the request must not reach the server
    // at all.
    before.Cancel();
    const HttpResponse early = Run(Get("/ok"), trusting(), before.Token());
    EXPECT_EQ(early.error, HttpErrorKind::Connection);
    EXPECT_EQ(early.errorText, "Request cancelled");
    EXPECT_TRUE(server->Seen().empty());

    engine::CancellationTokenSource during;
    HttpRequest slow = Get("/slow");
    slow.timeoutSeconds = 0;  // only the cancellation can end it before the handler's 3 s
    // The temporary client is destroyed at the end of this statement while the transfer is still
    // running, so the task must not depend on it.
    engine::Task<HttpResponse> task = trusting().Send(slow, during.Token());
    // Without this wait the cancellation could come before the request was sent and repeat the
    // case above.
    ASSERT_TRUE(server->WaitForRequests(1, 10s));
    during.Cancel();
    ASSERT_TRUE(test_support::StepUntilCompleted(harness, task));
    // Cancelling is an ordinary outcome for the task: it completes successfully and the response
    // carries the error.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().error, HttpErrorKind::Connection);
    EXPECT_EQ(task.Result().errorText, "Request cancelled");
}

TEST_F(HttpClientTest, TheResponseComesBackOnTheMainThread) {
    bool continuedOnMain = false;
    std::string body;
    // The coroutine reaches its captures through the lambda object, so that has to outlive it. A
    // named local does, while a lambda called as a temporary would be gone after the first
    // suspension.
    auto caller = [&]() -> engine::Task<> {
        HttpResponse response = co_await trusting().Send(Get("/ok"));
        continuedOnMain = engine::MainThread::IsMainThread();
        body = response.body;
    };
    engine::Task<> task = caller();
    // Once the pool is idle the transfer is over, so the only thing still missing is the frame. If
    // the continuation ran on a worker, the task would be complete already.
    engine::ThreadPool::Shared().WaitIdle();
    EXPECT_FALSE(task.IsCompleted()) << "the continuation waits for a frame";
    harness.Step();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(continuedOnMain);
    EXPECT_EQ(body, "hello");
}

TEST_F(HttpClientTest, TheProcessWideCaFileServesClientsWithoutOneOfTheirOwn) {
    HttpClient::SetCaFile(certificates.caCertificateFile);
    const HttpResponse response = Run(Get("/ok"), HttpClient());
    // The setting is shared by the whole process, so it is cleared at once. Otherwise it would
    // reach later tests, such as the one where a default client must refuse this server.
    HttpClient::SetCaFile("");
    EXPECT_EQ(response.error, HttpErrorKind::None);
    EXPECT_EQ(response.body, "hello");
}

}  // namespace
