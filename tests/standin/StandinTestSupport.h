#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/crypto/Guid.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "standin/Server.h"
#include "support/FrameStepping.h"
#include "support/StandinServer.h"
#include "support/TempFolder.h"

namespace standin_test {

using Headers = std::vector<std::pair<std::string, std::string>>;

using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

// What DoLogin took from a login reply. The ids and token stay empty if the reply was not a JSON
// object.
struct Login {
    nlohmann::json reply;
    std::string body;
    std::string accountId;
    std::string accessToken;
    std::string sessionId;
};

// A running stand-in on a free loopback port with a test CA of its own and an empty content folder, plus
// a client that trusts that CA. Worker results are delivered by stepping frames.
class StandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        client.emplace(certificates.caCertificateFile);
        StartServer();
    }

    void TearDown() override { server.reset(); }

    // Tests may call this again to replace the server, passing a state to run it on. The fixture's
    // returningPlayers and analyticsKeys are read here, so a change to them takes effect at the
    // next start.
    void StartServer(std::shared_ptr<standin::State> state = nullptr, bool enableAdmin = false) {
        standin::ServerOptions options = test_support::StandinOptions(certificates, folder / "content");
        options.enableAdmin = enableAdmin;
        options.returningPlayers = returningPlayers;
        options.analytics = analyticsKeys;
        ASSERT_TRUE(test_support::StartStandin(server, std::move(options), std::move(state)));
    }

    engine::HttpResponse Run(engine::HttpRequest request) {
        engine::Task<engine::HttpResponse> task = client->Send(std::move(request));
        return Finish(task);
    }

    // Apart from Run so that a test can send several requests first and wait for them afterwards.
    engine::HttpResponse Finish(const engine::Task<engine::HttpResponse>& task) {
        return test_support::AwaitResult(harness, task);
    }

    engine::HttpRequest Post(const std::string& path, const nlohmann::json& body, Headers headers) const {
        return {"POST", server->ApiBaseUrl() + path, std::move(headers), body.dump(), 30};
    }

    static std::string NewGuid() { return engine::Guid::NewGuid().ToString(); }

    // The rqid is the caller's choice: repeating one makes a retry, a new one a separate login.
    static nlohmann::json LoginBody(const std::string& deviceId, const std::string& rqid) {
        return {{"rqid", rqid},
                {"did", deviceId},
                {"sns", nullptr},
                {"ldt", "2024-05-01T10:00:00+02:00"},
                {"ldl", {{"loc", "DE"}, {"lang", "de"}}}};
    }

    // Failures are recorded without stopping the test, as gtest's ASSERT macros cannot be used in
    // a function that returns a value.
    Login DoLogin(const std::string& deviceId) {
        const engine::HttpResponse response =
            Run(Post("/core/login", LoginBody(deviceId, NewGuid()), {{"version", "1.0.0"}}));
        Login login;
        EXPECT_EQ(response.status, 200) << response.body;
        login.body = response.body;
        // With exceptions off, bad JSON gives a discarded value, which the object check below
        // catches.
        login.reply = nlohmann::json::parse(response.body, nullptr, false);
        if (!login.reply.is_object()) {
            ADD_FAILURE() << "login reply is not JSON: " << response.body;
            return login;
        }
        login.accountId = login.reply.value("aid", "");
        login.accessToken = login.reply.value("at", "");
        login.sessionId = login.reply["up"]["sp"].value("si", "");
        return login;
    }

    static Headers SessionHeaders(const Login& login) {
        return {{"version", "1.0.0"}, {"auth", login.accessToken}, {"azureid", login.accountId}};
    }

    // New accounts start as the returning player's fixture rather than as new players.
    bool returningPlayers = false;
    // What the analytics routes accept; empty refuses everything.
    standin::AnalyticsKeys analyticsKeys;
    engine::testing::Harness harness;
    TempFolder folder;
    standin::CertificatePaths certificates;
    std::optional<engine::HttpClient> client;
    // Declared last, so it is also destroyed before the folder and certificates it was started
    // with.
    std::unique_ptr<standin::Server> server;
};

// The "c" field of a reply. Zero also stands for a reply that has no such field or is not a JSON
// object.
inline int ResultCodeOf(const engine::HttpResponse& response) {
    const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    return body.is_object() ? body.value("c", 0) : 0;
}

}  // namespace standin_test
