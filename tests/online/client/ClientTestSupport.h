#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "engine/text/Ascii.h"
#include "online/AzureSdk.h"
#include "online/AzureSdkEndpoints.h"
#include "standin/Server.h"
#include "support/FrameStepping.h"
#include "support/StandinServer.h"
#include "support/TempFolder.h"

namespace client_test {

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;

using test_support::TempFolder;

// What a test route saw of one request, values included (the stand-in's own log keeps header names only).
struct SeenRequest {
    std::string method;
    std::string body;
    nlohmann::json json;
    std::vector<std::pair<std::string, std::string>> headers;

    std::string RequestId() const {
        return json.is_object() && json.contains("rqid") && json["rqid"].is_string()
                   ? json["rqid"].get<std::string>()
                   : std::string();
    }
    int HeaderCount(const std::string& name) const {
        int count = 0;
        for (const auto& header : headers)
            count += engine::Ascii::EqualsIgnoreCase(header.first, name) ? 1 : 0;
        return count;
    }
    std::string Header(const std::string& name) const {
        for (const auto& header : headers)
            if (engine::Ascii::EqualsIgnoreCase(header.first, name)) return header.second;
        return {};
    }
};

// Requests that test routes saw; route handlers run on the server's threads.
class Recorder {
public:
    void Add(const standin::ApiRequest& request) {
        std::lock_guard lock(mutex_);
        seen_.push_back({request.method, request.body, request.json, request.headers});
    }
    std::vector<SeenRequest> Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return seen_.size();
    }
    SeenRequest Last() const {
        std::lock_guard lock(mutex_);
        return seen_.empty() ? SeenRequest{} : seen_.back();
    }

private:
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

// A stand-in on a free loopback port with a test CA made for this test, the client's base URLs and CA file
// pointed at it, and a backend client. Frames are stepped by hand: worker jobs (the HTTP exchange, reply
// parses) run in real time and their results come back on the next frame; the clock only moves when a test
// says so, which is what the retry waits follow.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        engine::HttpClient::SetCaFile(certificates.caCertificateFile);
        const std::string content = folder / "content";
        standin::ServerOptions options = test_support::StandinOptions(certificates, content);
        options.returningPlayers = returningPlayers;
        options.analytics = analyticsKeys;
        ASSERT_TRUE(test_support::StartStandin(server, std::move(options)));
        AzureSdkEndpoints::SetUserEndpointBaseURL(server->ApiBaseUrl());
        AzureSdkEndpoints::SetCdnEndpointBaseUrl(server->StaticBaseUrl());
        sdk = AzureSdk::Create();
    }

    void TearDown() override {
        // Nothing may be left in flight when the engine goes: end retry waits, cut delayed replies short and
        // let every exchange come back.
        if (sdk) sdk->CancelAllRetryDelays();
        if (server) server->Stop();
        Settle();
        sdk.reset();
        server.reset();
        engine::HttpClient::SetCaFile("");
        AzureSdkEndpoints::SetUserEndpointBaseURL("");
        AzureSdkEndpoints::SetCdnEndpointBaseUrl("");
    }

    // Frames without moving the clock until no worker job and no main-thread work is left.
    void Settle() { test_support::SettleWork(harness); }

    // Moves the engine clock on (one frame), then lets what that started come back.
    void Advance(double seconds) {
        harness.Step(static_cast<float>(seconds));
        Settle();
    }

    template <class T>
    T Finish(const engine::Task<T>& task) {
        Settle();
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }

    AsyncResponse<AzureSdk::LoginResponse> LoginAs(const std::string& deviceId) {
        AsyncResponse<AzureSdk::LoginResponse> response = Finish(sdk->Login(deviceId));
        EXPECT_TRUE(response.IsValidReponse())
            << (response.error ? response.error->message : response.parseError);
        return response;
    }

    // A POST route that records what it saw and answers with the given JSON.
    void Route(const std::string& method, const std::string& path, Recorder& recorder,
               nlohmann::json reply = nlohmann::json::object()) {
        server->Handle(method, path, [&recorder, reply](const standin::ApiRequest& request) {
            recorder.Add(request);
            return standin::ApiReply::Json(reply);
        });
    }

    // Requests the stand-in received on this game API path, faulted ones included.
    std::size_t Hits(const std::string& path) const {
        std::size_t count = 0;
        for (const standin::LoggedRequest& request : server->Requests())
            count += request.path == "/api/v1" + path;
        return count;
    }

    static standin::Fault ResultCodeFault(int code, int status, int count = 1) {
        standin::Fault fault;
        fault.kind = standin::FaultKind::ResultCode;
        fault.resultCode = code;
        fault.httpStatus = status;
        fault.message = "Injected " + std::to_string(code);
        fault.count = count;
        return fault;
    }
    static standin::Fault KindFault(standin::FaultKind kind, int count = 1) {
        standin::Fault fault;
        fault.kind = kind;
        fault.count = count;
        return fault;
    }
    void SetFault(const std::string& path, standin::Fault fault) {
        server->SetFault("/api/v1" + path, std::move(fault));
    }
    void ClearFault(const std::string& path) { server->ClearFault("/api/v1" + path); }

    // New accounts start as the returning player's fixture (a player well into the game); tests of a first
    // launch set it false in their constructor.
    bool returningPlayers = true;
    // What the stand-in's analytics routes accept; empty refuses every upload.
    standin::AnalyticsKeys analyticsKeys;
    engine::testing::Harness harness;
    TempFolder folder;
    standin::CertificatePaths certificates;
    std::unique_ptr<standin::Server> server;
    std::shared_ptr<AzureSdk> sdk;
};

}  // namespace client_test
