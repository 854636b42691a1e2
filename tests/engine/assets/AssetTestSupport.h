#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/platform/Folders.h"
#include "engine/testing/Harness.h"
#include "standin/Server.h"
#include "support/FrameStepping.h"
#include "support/StandinServer.h"
#include "support/TempFolder.h"

namespace assets_test {

using test_support::Exists;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;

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
        // Both registries are reached through static calls, so they are cleared before and after
        // each test; otherwise a scene or template registered by one test could satisfy a lookup
        // in the next.
        engine::SceneManager::ClearRegistryForTesting();
        engine::Templates::ClearForTesting();
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        WriteFile(ContentDir() + "/bundles/arena_test.json", kArenaBundle);
        WriteFile(ContentDir() + "/bundles/texts.json", kTextsBundle);
        engine::Platform::SetTemporaryCachePath(folder / "cache");
        StartServer();
    }

    void TearDown() override {
        // A load a test released may still be on its way; let it end before the engine goes.
        test_support::SettleWork(harness);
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

    // An empty argument selects the fixture's own content folder. A test may call this again to
    // replace the server, and the catalogue is then pointed at the new one. If the start fails,
    // the assertion leaves only this helper, so Point is not reached.
    void StartServer(const std::string& contentDirectory = {}) {
        const std::string content = contentDirectory.empty() ? ContentDir() : contentDirectory;
        ASSERT_TRUE(test_support::StartStandin(server, test_support::StandinOptions(certificates, content)));
        Point(catalogue());
    }

    void Point(engine::AssetCatalogue& target) {
        target.SetStaticContentBaseUrl(server->StaticBaseUrl());
        target.SetCaFile(certificates.caCertificateFile);
    }

    engine::AssetCatalogue& catalogue() { return harness.runtime().Service<engine::AssetCatalogue>(); }

    template <class Done>
    bool StepUntilDone(Done done) {
        return test_support::StepUntilDone(harness, done);
    }

    template <class T>
    T Await(const engine::Task<T>& task) {
        return test_support::AwaitResult(harness, task);
    }

    // A timeout is recorded as a failure but does not end the test, and completion says nothing
    // about success, so callers check the operation's status themselves.
    void Await(const engine::AssetOperation& operation) {
        EXPECT_TRUE(StepUntilDone([&] { return operation.IsDone(); })) << "the operation never completed";
    }

    // False covers both a failed check and a failed update. The check's own list of catalogues is
    // what gets updated.
    bool Update(engine::AssetCatalogue& target) {
        const engine::CatalogueCheckResult check = Await(target.CheckForCatalogUpdates());
        if (!check.succeeded) return false;
        return Await(target.UpdateCatalogs(check.catalogues));
    }
    bool Update() { return Update(catalogue()); }

    // Counts exact path matches, so the argument needs the full server path, as BundlePath builds
    // it.
    std::size_t RequestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const standin::LoggedRequest& request : server->Requests()) n += request.path == path ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the harness
    // and server that use its files.
    TempFolder folder;
    engine::testing::Harness harness;
    standin::CertificatePaths certificates;
    std::unique_ptr<standin::Server> server;
};

}  // namespace assets_test
