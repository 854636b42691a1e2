#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "standin/Server.h"
#include "standin/TestCertificates.h"

namespace assets_test {

class TempFolder {
public:
    TempFolder()
        : path_((std::filesystem::temp_directory_path() /
                 ("freekick-assets-" + engine::Guid::NewGuid().ToStringN()))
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

inline bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// The test bundles: a scene with scene data and a template; texts and data.
inline const std::string kArenaBundle =
    nlohmann::json{{"entries",
                    {{"Arena_Test",
                      {{"type", "scene"},
                       {"scene", "Arena_Test_Scene"},
                       {"data", {{"crowd", 0.75}, {"objects", {"Pitch"}}}}}},
                     {"Arena_Test/Banner", {{"type", "template"}, {"template", "Test_Banner"}}},
                     {"Arena_Unbuilt", {{"type", "scene"}, {"scene", "Nobody_Registered_This"}}}}}}
        .dump(2);
inline const std::string kTextsBundle =
    nlohmann::json{{"entries",
                    {{"greeting", {{"type", "text"}, {"text", "Hello"}}},
                     {"numbers", {{"type", "data"}, {"data", {{"max", 5}, {"list", {1, 2, 3}}}}}}}}}
        .dump(2);

// A stand-in on a free loopback port serving the test bundles from a content folder of its own, with a
// test CA; a cache folder of its own; the running engine's catalogue pointed at both. Worker results are
// delivered by stepping frames.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::ClearRegistryForTesting();
        engine::Templates::ClearForTesting();
        auto made = standin::TestCertificates::Create(folder / "certs");
        ASSERT_TRUE(made);
        certificates = *made;
        WriteFile(ContentDir() + "/bundles/arena_test.json", kArenaBundle);
        WriteFile(ContentDir() + "/bundles/texts.json", kTextsBundle);
        engine::Platform::SetTemporaryCachePath(folder / "cache");
        StartServer();
    }

    void TearDown() override {
        server.reset();
        engine::Platform::SetTemporaryCachePath("");
        engine::SceneManager::ClearRegistryForTesting();
        engine::Templates::ClearForTesting();
    }

    std::string ContentDir() const { return folder / "content"; }
    std::string CacheFile(const std::string& file) const {
        return engine::AssetCatalogue::BundleCacheFolder() + "/" + file;
    }
    std::string BundlePath(const std::string& file) const { return "/static-client/content/bundles/" + file; }

    void StartServer(const std::string& contentDirectory = {}) {
        server.reset();
        standin::ServerOptions options;
        options.certificates = certificates;
        options.contentDirectory = contentDirectory.empty() ? ContentDir() : contentDirectory;
        server = std::make_unique<standin::Server>(options);
        ASSERT_TRUE(server->Start());
        Point(catalogue());
    }

    void Point(engine::AssetCatalogue& target) {
        target.SetStaticContentBaseUrl(server->StaticBaseUrl());
        target.SetCaFile(certificates.caCertificateFile);
    }

    engine::AssetCatalogue& catalogue() { return harness.runtime().Service<engine::AssetCatalogue>(); }

    // Steps frames (letting workers finish first) until done; a bounded wait, so a hang fails the test.
    template <class Done>
    bool StepUntilDone(Done done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            engine::ThreadPool::Shared().WaitIdle();
            harness.Step();
        }
        return done();
    }

    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(StepUntilDone([&] { return task.IsCompleted(); })) << "the task never completed";
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }

    void Await(const engine::AssetOperation& operation) {
        EXPECT_TRUE(StepUntilDone([&] { return operation.IsDone(); })) << "the operation never completed";
    }

    bool Update(engine::AssetCatalogue& target) {
        const engine::CatalogueCheckResult check = Await(target.CheckForCatalogUpdates());
        if (!check.succeeded) return false;
        return Await(target.UpdateCatalogs(check.catalogues));
    }
    bool Update() { return Update(catalogue()); }

    std::size_t RequestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const standin::LoggedRequest& request : server->Requests()) n += request.path == path ? 1 : 0;
        return n;
    }

    TempFolder folder;
    engine::testing::Harness harness;
    standin::CertificatePaths certificates;
    std::unique_ptr<standin::Server> server;
};

}  // namespace assets_test
