#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AssetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Sha256.h"
#include "engine/net/HttpClient.h"
#include "scenes/match/ArenaScenes.h"
#include "standin/ContentDirectory.h"
#include "standin/routes/ContentRoute.h"

using namespace assets_test;
using engine::AssetOperationStatus;
using Json = nlohmann::json;

namespace {

class ContentRouteTest : public AssetTest {
protected:
    // The client is a local that lives until Await has the response, so the request never outlasts
    // it. Paths are appended to the server's static base URL and therefore start with a slash.
    engine::HttpResponse Get(const std::string& path) {
        engine::HttpClient client(certificates.caCertificateFile);
        engine::HttpRequest request{"GET", server->StaticBaseUrl() + path, {}, std::nullopt, 30};
        return Await(client.Send(request));
    }
    // Parsing without exceptions turns a body that is not JSON into a discarded value, which the
    // caller's is_object check then catches.
    Json Catalogue() { return Json::parse(Get("/content/catalogue.json").body, nullptr, false); }
};

}  // namespace

TEST_F(ContentRouteTest, TheCatalogueIsMadeFromTheBundleFiles) {
    // Dropping files in is all it takes; what the client would refuse is left out.
    WriteFile(ContentDir() + "/bundles/extra.json",
              R"({"entries": {"extra/text": {"type": "text", "text": "x"}}})");
    // Three kinds of file that must stay out of the listing: cut-off JSON, a valid bundle whose
    // name has a blank, which the catalogue format refuses, and a file that is not JSON by its
    // extension.
    WriteFile(ContentDir() + "/bundles/broken.json", R"({"entries": [)");
    WriteFile(ContentDir() + "/bundles/bad name.json", R"({"entries": {}})");
    WriteFile(ContentDir() + "/bundles/notes.txt", "not a bundle");
    StartServer();

    const Json catalogue = Catalogue();
    ASSERT_TRUE(catalogue.is_object());
    std::string error;
    const std::optional<engine::RemoteCatalogue> parsed =
        engine::RemoteCatalogue::Parse(catalogue.dump(), error);
    ASSERT_TRUE(parsed) << error;
    std::vector<std::string> files;
    for (const engine::CatalogueBundle& bundle : parsed->bundles) files.push_back(bundle.file);
    // The comparison fixes the order as well as the set: the fixture's two bundles with the new
    // one between them, by file name.
    EXPECT_EQ(files, (std::vector<std::string>{"arena_test.json", "extra.json", "texts.json"}));
    const engine::CatalogueBundle* extra = parsed->FindByAddress("extra/text");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name, "extra");

    // Served bytes are the listed ones; unknown names are not found.
    for (const engine::CatalogueBundle& bundle : parsed->bundles) {
        SCOPED_TRACE(bundle.file);
        const engine::HttpResponse response = Get("/content/bundles/" + bundle.file);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(static_cast<std::int64_t>(response.body.size()), bundle.size);
        EXPECT_EQ(engine::Sha256::HashHex(response.body), bundle.sha256);
    }
    // This file does exist in the folder, so the 404 shows that being left out of the catalogue
    // also means not being served.
    EXPECT_EQ(Get("/content/bundles/broken.json").status, 404);
    EXPECT_EQ(Get("/content/bundles/missing.json").status, 404);

    // The version follows the content.
    const Json before = catalogue["version"];
    // A restart over unchanged files must give the same version, which rules out a start counter
    // or a clock as its source.
    StartServer();
    EXPECT_EQ(Catalogue()["version"], before);
    // Only one letter changes, x to y, so the file keeps its size and the version has to depend on
    // the bytes themselves.
    WriteFile(ContentDir() + "/bundles/extra.json",
              R"({"entries": {"extra/text": {"type": "text", "text": "y"}}})");
    StartServer();
    EXPECT_NE(Catalogue()["version"], before);
}

TEST_F(ContentRouteTest, ADamagedBundleKeepsItsSizeButNotItsHash) {
    const engine::HttpResponse good = Get("/content/bundles/texts.json");
    standin::routes::SetBundleDamaged(server->state(), "texts.json", true);
    const engine::HttpResponse damaged = Get("/content/bundles/texts.json");
    // With the size unchanged, a check of length alone would accept the damaged bundle; only the
    // hash gives it away.
    EXPECT_EQ(damaged.body.size(), good.body.size());
    EXPECT_NE(damaged.body, good.body);
    standin::routes::SetBundleDamaged(server->state(), "texts.json", false);
    EXPECT_EQ(Get("/content/bundles/texts.json").body, good.body);
}

TEST_F(ContentRouteTest, TheShippedArenaLoadsThroughTheCatalogue) {
    const std::string shipped = standin::ContentDirectory::Resolve();
    StartServer(shipped);
    // The file is read straight from disk so that the size and hash in the active catalogue are
    // compared with a source the server had no part in.
    const std::string file = ReadFile(shipped + "/bundles/arena_stadium_01.json");
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(Update());
    const std::optional<engine::RemoteCatalogue> active = catalogue().ActiveCatalogue();
    ASSERT_TRUE(active);
    const engine::CatalogueBundle* arena = active->FindByAddress("Arena_Stadium_01");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->name, "arena_stadium_01");
    EXPECT_EQ(arena->size, static_cast<std::int64_t>(file.size()));
    EXPECT_EQ(arena->sha256, engine::Sha256::HashHex(file));

    // The base scene is loaded first so that the arena is added beside a running scene and can be
    // unloaded again while that one stays.
    engine::SceneManager::RegisterScene("Base", 0, [](engine::Scene) { engine::GameObject::Create("base"); });
    harness.LoadScene("Base");
    // The bundle entry only names a scene; the code that builds it has to be registered before the
    // load.
    scenes::RegisterArenaScenes();
    engine::AssetHandle<engine::LoadedScene> handle =
        catalogue().LoadSceneAsync("Arena_Stadium_01", engine::LoadSceneMode::Additive, true, 100);
    Await(handle);
    ASSERT_EQ(handle.Status(), AssetOperationStatus::Succeeded) << handle.Error();
    engine::GameObject* root = engine::GameObject::Find("Arena_Stadium_01");
    ASSERT_NE(root, nullptr);
    EXPECT_GT(root->transform()->childCount(), 0) << "the builder reads its parts from the bundle";
    // The handle from the load is what the unload works on, and the root may only be looked for
    // again once the unload has completed.
    Await(catalogue().UnloadSceneAsync(handle));
    EXPECT_EQ(engine::GameObject::Find("Arena_Stadium_01"), nullptr);
}
