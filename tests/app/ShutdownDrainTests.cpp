#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/ShutdownDrain.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "support/FrameStepping.h"
#include "support/HttpsTestServer.h"
#include "support/TempFolder.h"
#include "support/TestCa.h"

using namespace std::chrono_literals;

namespace {

class ShutdownDrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        server.emplace(certificates);
        server->http().Post("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            res.set_content("{}", "application/json");
        });
        // A reply held back as long as the transfer's own time-out: only a cancel ends it sooner.
        server->http().Post("/held", [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            server->WaitForStop(30s);
            res.set_content("{}", "application/json");
        });
        server->Start();
    }

    engine::Task<engine::HttpResponse> Send(const std::string& path) {
        return engine::HttpClient(certificates.caCertificateFile)
            .Send({"POST", server->Url(path), {}, std::string("{}"), 30});
    }

    // No frame waits for the workers: the bound is counted in frames, whatever their length.
    static constexpr ShutdownDrain::Options kOptions{120, std::chrono::milliseconds(0)};

    engine::testing::Harness harness;
    test_support::TempFolder folder;
    standin::CertificatePaths certificates;
    std::optional<test_support::HttpsTestServer> server;
};

TEST_F(ShutdownDrainTest, AReplyOnTheWayLandsBeforeTheExit) {
    engine::Task<engine::HttpResponse> reply = Send("/ok");
    ASSERT_TRUE(server->WaitForRequests(1, 10s));
    ShutdownDrain::Options options = kOptions;
    options.frameWait = 10s;  // ends as soon as the workers are done
    const ShutdownDrain::Result result = ShutdownDrain::Run(harness.runtime(), options);
    EXPECT_FALSE(result.cancelled);
    ASSERT_TRUE(reply.IsCompletedSuccessfully());
    EXPECT_EQ(reply.Result().status, 200);
}

// The exit after the menu waited out a held reply's whole 30 s time-out; past its frame bound it cancels.
TEST_F(ShutdownDrainTest, PastItsFrameBoundItCancelsWhatIsStillInFlight) {
    engine::Task<engine::HttpResponse> held = Send("/held");
    ASSERT_TRUE(server->WaitForRequests(1, 10s));
    const ShutdownDrain::Result result = ShutdownDrain::Run(harness.runtime(), kOptions);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.frames, 120);
    harness.Step();  // the cancelled reply's continuation
    ASSERT_TRUE(held.IsCompletedSuccessfully());
    EXPECT_EQ(held.Result().error, engine::HttpErrorKind::Connection);
    EXPECT_EQ(held.Result().errorText, "Request cancelled");

    // Exchanges started afterwards are not affected.
    engine::Task<engine::HttpResponse> later = Send("/ok");
    EXPECT_EQ(test_support::AwaitResult(harness, later).status, 200);
}

}  // namespace
