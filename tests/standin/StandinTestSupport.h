#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/crypto/Guid.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "standin/Server.h"
#include "standin/TestCertificates.h"

namespace standin_test {

using Headers = std::vector<std::pair<std::string, std::string>>;

class TempFolder {
public:
    TempFolder()
        : path_((std::filesystem::temp_directory_path() /
                 ("freekick-standin-" + engine::Guid::NewGuid().ToStringN()))
                    .string()) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        auto made = standin::TestCertificates::Create(folder / "certs");
        ASSERT_TRUE(made);
        certificates = *made;
        client.emplace(certificates.caCertificateFile);
        StartServer();
    }

    void TearDown() override { server.reset(); }

    void StartServer(std::shared_ptr<standin::State> state = nullptr, bool enableAdmin = false) {
        server.reset();
        standin::ServerOptions options;
        options.certificates = certificates;
        options.contentDirectory = folder / "content";
        options.enableAdmin = enableAdmin;
        server = std::make_unique<standin::Server>(options, std::move(state));
        ASSERT_TRUE(server->Start());
    }

    engine::HttpResponse Run(engine::HttpRequest request) {
        engine::Task<engine::HttpResponse> task = client->Send(std::move(request));
        return Finish(task);
    }

    engine::HttpResponse Finish(const engine::Task<engine::HttpResponse>& task) {
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
            engine::ThreadPool::Shared().WaitIdle();
            harness.Step();
        }
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : engine::HttpResponse{};
    }

    engine::HttpRequest Post(const std::string& path, const nlohmann::json& body, Headers headers) const {
        return {"POST", server->ApiBaseUrl() + path, std::move(headers), body.dump(), 30};
    }

    static std::string NewGuid() { return engine::Guid::NewGuid().ToString(); }

    static nlohmann::json LoginBody(const std::string& deviceId, const std::string& rqid) {
        return {{"rqid", rqid},
                {"did", deviceId},
                {"sns", nullptr},
                {"ldt", "2024-05-01T10:00:00+02:00"},
                {"ldl", {{"loc", "DE"}, {"lang", "de"}}}};
    }

    Login DoLogin(const std::string& deviceId) {
        const engine::HttpResponse response =
            Run(Post("/core/login", LoginBody(deviceId, NewGuid()), {{"version", "1.0.0"}}));
        Login login;
        EXPECT_EQ(response.status, 200) << response.body;
        login.body = response.body;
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

    engine::testing::Harness harness;
    TempFolder folder;
    standin::CertificatePaths certificates;
    std::optional<engine::HttpClient> client;
    std::unique_ptr<standin::Server> server;
};

inline int ResultCodeOf(const engine::HttpResponse& response) {
    const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    return body.is_object() ? body.value("c", 0) : 0;
}

}  // namespace standin_test
