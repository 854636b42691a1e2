/*
 * Checks what callers get back from loading by address: scenes, text and JSON data, and templates,
 * taken from downloaded bundles as well as from local content. The fixture registers scene and
 * template builders by name, and bundle entries or local registrations refer to those names. A
 * load verifies its bundle first, then looks for the builder or entry, and finishes while frames
 * are stepped. The handle owns what it delivered, and the later tests pin down what releasing it
 * ends: a placed instance goes, copies made from a loaded template stay.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "standin/routes/ContentRoute.h"

using namespace assets_test;
using engine::AssetOperationStatus;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using Json = nlohmann::json;

namespace {

// Scenes and templates the test bundles and local entries name, with what their builders saw.
class AssetLoadingTest : public AssetTest {
protected:
    // The base set-up runs first because the harness is used at the end. Builders are registered
    // before any load, as a scene without one fails.
    void SetUp() override {
        AssetTest::SetUp();
        SceneManager::RegisterScene("Base", 0, [](Scene) { GameObject::Create("base-root"); });
        // The builder reads its scene data while it runs, so a match in arenaData also proves that
        // the data is available before the scene's objects are created.
        SceneManager::RegisterScene("Arena_Test_Scene", [this](Scene scene) {
            ++arenaBuilds;
            arenaData = engine::AssetCatalogue::Current().SceneData(scene);
            GameObject::Create("arena-root");
        });
        // Each banner gets exactly one child, "cloth", which is what the childCount() checks of 1
        // rely on.
        engine::Templates::Register("Test_Banner",
                                    [](GameObject& root) { GameObject::Create("cloth", root.transform()); });
        // Leaves one loaded, active scene, so additive loads have something to be added to and a
        // scene count of 1 means nothing else was loaded.
        harness.LoadScene("Base");
    }

    // Zero means the scene was never activated, one that its builder ran exactly once.
    int arenaBuilds = 0;
    // Stays null until the builder has run.
    Json arenaData;
};

}  // namespace

// Takes an additive scene through load and unload. The unload also ends the handle, so a second
// unload with it has to fail.
TEST_F(AssetLoadingTest, ASceneLoadedByAddressRunsItsBuilderWithItsDataAndUnloads) {
    ASSERT_TRUE(Update());
    // The third argument lets the scene activate by itself and the last is the priority, read back
    // below as 100.
    engine::AssetHandle<engine::LoadedScene> handle =
        catalogue().LoadSceneAsync("Arena_Test", LoadSceneMode::Additive, true, 100);
    Await(handle);
    ASSERT_EQ(handle.Status(), AssetOperationStatus::Succeeded) << handle.Error();
    EXPECT_EQ(arenaBuilds, 1);
    EXPECT_EQ(arenaData, Json({{"crowd", 0.75}, {"objects", {"Pitch"}}}));
    // Copied out before the unload, since the handle has no result afterwards while the scene
    // still has to be asked whether it is valid.
    const Scene scene = handle.Result().scene;
    EXPECT_TRUE(scene.isLoaded());
    // The address and the scene name differ: "Arena_Test" is what callers ask for,
    // "Arena_Test_Scene" is the name its builder is registered under.
    EXPECT_EQ(scene.name(), "Arena_Test_Scene");
    EXPECT_EQ(handle.Result().loadOperation->priority(), 100);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Base") << "an additive load does not take over";
    ASSERT_NE(GameObject::Find("arena-root"), nullptr);

    engine::AssetOperation unload = catalogue().UnloadSceneAsync(handle);
    Await(unload);
    EXPECT_EQ(unload.Status(), AssetOperationStatus::Succeeded) << unload.Error();
    EXPECT_FALSE(scene.IsValid());
    EXPECT_FALSE(handle.IsValid()) << "the unload releases the scene's handle";
    EXPECT_EQ(GameObject::Find("arena-root"), nullptr);
    EXPECT_TRUE(catalogue().SceneData(scene).is_null());
    // A released handle cannot be unloaded again.
    engine::AssetOperation twice = catalogue().UnloadSceneAsync(handle);
    EXPECT_EQ(twice.Status(), AssetOperationStatus::Failed);
}

// With activation held, the handle succeeds before the scene is built. Success then means "ready
// to activate", and the builder runs after ActivateAsync.
TEST_F(AssetLoadingTest, AHeldSceneWaitsAtNinetyPercentUntilActivated) {
    ASSERT_TRUE(Update());
    engine::AssetHandle<engine::LoadedScene> handle =
        catalogue().LoadSceneAsync("Arena_Test", LoadSceneMode::Additive, false, 100);
    Await(handle);
    ASSERT_EQ(handle.Status(), AssetOperationStatus::Succeeded) << handle.Error();
    EXPECT_FLOAT_EQ(handle.Result().loadOperation->progress(), 0.9f);
    // Several frames pass to show that the scene stays held and was not merely a frame away from
    // activating.
    harness.StepFrames(5);
    EXPECT_EQ(arenaBuilds, 0) << "activation is held";
    engine::AsyncOperationPtr activation = handle.Result().ActivateAsync();
    // This is the scene system's own operation and not an asset handle, so it is polled with
    // isDone().
    ASSERT_TRUE(StepUntilDone([&] { return activation->isDone(); }));
    EXPECT_EQ(arenaBuilds, 1);
    EXPECT_TRUE(handle.Result().scene.isLoaded());
    // The default of 0.0 makes a missing "crowd" fail the comparison; 0.75 is exact in binary, so
    // plain equality is fine.
    EXPECT_EQ(arenaData.value("crowd", 0.0), 0.75);
}

// Three ways a scene address can fail to give a result: a bundle with the wrong hash, a scene name
// without a builder, and a request for data where the entry is a scene.
TEST_F(AssetLoadingTest, ASceneNeedsAVerifiedBundleAndARegisteredBuilder) {
    ASSERT_TRUE(Update());
    standin::routes::SetBundleDamaged(server->state(), "arena_test.json", true);
    engine::AssetHandle<engine::LoadedScene> damaged =
        catalogue().LoadSceneAsync("Arena_Test", LoadSceneMode::Additive);
    Await(damaged);
    EXPECT_EQ(damaged.Status(), AssetOperationStatus::Failed);
    EXPECT_NE(damaged.Error().find("SHA-256"), std::string::npos) << damaged.Error();
    harness.StepFrames(3);
    EXPECT_EQ(arenaBuilds, 0);
    // Just "Base" remains, so the failed verification left no half-loaded scene behind.
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    standin::routes::SetBundleDamaged(server->state(), "arena_test.json", false);
    // The server sends intact bundles again, so what stops this load is the missing builder, and
    // the error names the scene it looked for.
    engine::AssetHandle<engine::LoadedScene> unbuilt =
        catalogue().LoadSceneAsync("Arena_Unbuilt", LoadSceneMode::Additive);
    Await(unbuilt);
    EXPECT_EQ(unbuilt.Status(), AssetOperationStatus::Failed);
    EXPECT_NE(unbuilt.Error().find("Nobody_Registered_This"), std::string::npos) << unbuilt.Error();
    // The address is a scene, not data.
    engine::AssetHandle<Json> asData = catalogue().LoadAssetAsync<Json>("Arena_Test");
    Await(asData);
    EXPECT_EQ(asData.Status(), AssetOperationStatus::Failed);
}

// Text and JSON loads take their content from the shipped folder or a bundle through the same
// call. The requested type has to fit the entry, and a mismatch fails instead of converting.
TEST_F(AssetLoadingTest, LocalTextAndDataAssets) {
    const std::string shipped = folder / "shipped";
    WriteFile(shipped + "/texts/hello.txt", "Hallo");
    WriteFile(shipped + "/data/numbers.json", R"({"a": 1})");
    WriteFile(shipped + "/data/broken.json", "{");
    // Lies next to the shipped folder, so "../outside.txt" leads to a file that exists. Its
    // refusal thus comes from leaving the folder, not from a missing file.
    WriteFile(folder / "outside.txt", "not shipped");
    ASSERT_TRUE(catalogue().AddContentFolder(shipped));
    ASSERT_TRUE(Update());

    struct TextCase {
        const char* address;
        bool ok;
        const char* text;
    };
    // A shipped JSON file can be read as text, giving its raw characters, whereas a bundle's data
    // entry cannot.
    const TextCase texts[] = {
        {"texts/hello.txt", true, "Hallo"},
        {"data/numbers.json", true, R"({"a": 1})"},
        {"greeting", true, "Hello"},  // a bundle's text entry
        {"../outside.txt", false, ""},
        {"texts/missing.txt", false, ""},
        {"numbers", false, ""},  // a bundle's data entry is not text
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.address);
        engine::AssetHandle<std::string> handle = catalogue().LoadAssetAsync<std::string>(c.address);
        Await(handle);
        // An assertion and not an expectation, so Result() is not read after a load that failed
        // unexpectedly.
        ASSERT_EQ(handle.Status(), c.ok ? AssetOperationStatus::Succeeded : AssetOperationStatus::Failed)
            << handle.Error();
        if (c.ok) {
            EXPECT_EQ(handle.Result(), c.text);
        }
    }

    struct DataCase {
        const char* address;
        bool ok;
        Json data;
    };
    // The failing rows are a file with an unclosed brace and a bundle's text entry; their null
    // data is never compared.
    const DataCase data[] = {
        {"data/numbers.json", true, Json{{"a", 1}}},
        {"numbers", true, Json{{"max", 5}, {"list", {1, 2, 3}}}},
        {"data/broken.json", false, nullptr},
        {"greeting", false, nullptr},
    };
    for (const DataCase& c : data) {
        SCOPED_TRACE(c.address);
        engine::AssetHandle<Json> handle = catalogue().LoadAssetAsync<Json>(c.address);
        Await(handle);
        ASSERT_EQ(handle.Status(), c.ok ? AssetOperationStatus::Succeeded : AssetOperationStatus::Failed)
            << handle.Error();
        if (c.ok) {
            EXPECT_EQ(handle.Result(), c.data);
        }
    }

    engine::AssetHandle<std::int64_t> size = catalogue().GetDownloadSizeAsync("texts/hello.txt");
    Await(size);
    EXPECT_EQ(size.Result(), 0) << "shipped content needs no download";
}

// An instance belongs to its handle: releasing the handle destroys it but leaves the parent alone.
// A parent that disappears before the instance is built fails the operation.
TEST_F(AssetLoadingTest, TemplatesInstantiateUnderTheirParentAndReleaseDestroysThem) {
    ASSERT_TRUE(catalogue().RegisterTemplate("ui/banner", "Test_Banner"));
    ASSERT_TRUE(Update());
    // The parent goes while the bundle's template is still on its way (its bundle is not downloaded yet).
    GameObject* doomed = GameObject::Create("doomed");
    engine::AssetHandle<engine::Ref<GameObject>> orphan =
        catalogue().InstantiateAsync("Arena_Test/Banner", doomed->transform());
    // Destroyed before any frame is stepped for the load, so the parent is certain to be gone by
    // the time the template is ready.
    engine::DestroyImmediate(doomed);
    Await(orphan);
    EXPECT_EQ(orphan.Status(), AssetOperationStatus::Failed);
    EXPECT_NE(orphan.Error().find("parent"), std::string::npos) << orphan.Error();

    GameObject* holder = GameObject::Create("holder");
    // Watches the holder, so the last line can tell that releasing the instances did not take
    // their parent along.
    const engine::Ref<GameObject> parent(holder);

    // The first address was registered locally above, the second comes from a bundle; both lead to
    // the same behaviour.
    for (const char* address : {"ui/banner", "Arena_Test/Banner"}) {
        SCOPED_TRACE(address);
        engine::AssetHandle<engine::Ref<GameObject>> handle =
            catalogue().InstantiateAsync(address, holder->transform());
        Await(handle);
        ASSERT_EQ(handle.Status(), AssetOperationStatus::Succeeded) << handle.Error();
        // This reference is taken before the release, because the handle loses its result and
        // could no longer show whether the object is gone.
        const engine::Ref<GameObject> instance = handle.Result();
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->transform()->parent(), holder->transform());
        EXPECT_EQ(instance->transform()->childCount(), 1);

        EXPECT_TRUE(catalogue().Release(handle));
        EXPECT_FALSE(handle.IsValid());
        EXPECT_FALSE(handle.HasResult());
        // The destruction is looked for one step after the release, not right after the call.
        harness.Step();
        EXPECT_FALSE(instance) << "releasing an instance destroys it";
        EXPECT_FALSE(catalogue().Release(handle)) << "a handle is released once";
    }
    EXPECT_TRUE(parent);
}

// Releasing early ends the caller's interest, not the shared download: the handle reports failure
// and stays empty, while the bundle still serves the next load.
TEST_F(AssetLoadingTest, ReleasingARunningLoadEndsItWithoutAResult) {
    ASSERT_TRUE(Update());
    engine::AssetHandle<std::string> handle = catalogue().LoadAssetAsync<std::string>("greeting");
    ASSERT_FALSE(handle.IsDone()) << "the bundle has to be downloaded first";
    EXPECT_TRUE(catalogue().Release(handle));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Status(), AssetOperationStatus::Failed);
    // Waiting on a released handle must end as well, with false, or a caller already waiting for
    // it would be stuck.
    const engine::Task<bool> completion = handle.Completion();
    EXPECT_FALSE(Await(completion));
    harness.StepFrames(3);
    // Background work is allowed to finish between two runs of frames, so a late result has every
    // chance to arrive, and the released handle must still ignore it.
    engine::ThreadPool::Shared().WaitIdle();
    harness.StepFrames(3);
    EXPECT_FALSE(handle.HasResult());
    // The download it started still finished for the next caller.
    engine::AssetHandle<std::string> next = catalogue().LoadAssetAsync<std::string>("greeting");
    Await(next);
    EXPECT_EQ(next.Result(), "Hello");
}

// In contrast to InstantiateAsync, this handle owns the template and not the copies. Each
// Instantiate call makes a separate object that outlives the release.
TEST_F(AssetLoadingTest, ALoadedTemplateBuildsCopiesWhileItsHandleLives) {
    ASSERT_TRUE(catalogue().RegisterTemplate("ui/banner", "Test_Banner"));
    // Registering a name without a builder succeeds; the fault surfaces when the template is
    // loaded, in the second loop.
    ASSERT_TRUE(catalogue().RegisterTemplate("ui/unbuilt", "Nobody_Registered_This"));
    ASSERT_TRUE(Update());
    GameObject* holder = GameObject::Create("holder");

    for (const char* address : {"ui/banner", "Arena_Test/Banner"}) {
        SCOPED_TRACE(address);
        engine::AssetHandle<engine::LoadedTemplate> handle = catalogue().LoadTemplateAsync(address);
        EXPECT_FALSE(handle.IsDone()) << "a template load ends on a later frame, a local one too";
        Await(handle);
        ASSERT_EQ(handle.Status(), AssetOperationStatus::Succeeded) << handle.Error();
        EXPECT_EQ(handle.Result().address, address);
        EXPECT_EQ(handle.Result().templateName, "Test_Banner");
        EXPECT_EQ(holder->transform()->childCount(), 0) << "loading builds nothing";

        GameObject* first = handle.Result().Instantiate(holder->transform());
        GameObject* second = handle.Result().Instantiate(holder->transform());
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->transform()->childCount(), 1);

        // A reference rather than the raw pointer, since it can be asked after the step whether
        // the object still exists.
        const engine::Ref<GameObject> kept(first);
        EXPECT_TRUE(catalogue().Release(handle));
        EXPECT_FALSE(handle.HasResult());
        harness.Step();
        EXPECT_TRUE(kept) << "releasing a template leaves the copies made of it";
        // The copies have to be removed by hand, and the next round's check that the holder has no
        // children depends on it.
        engine::DestroyImmediate(first);
        engine::DestroyImmediate(second);
    }

    // An address nobody knows, a template name without a builder, and a text entry that is no
    // template.
    for (const char* address : {"nowhere", "ui/unbuilt", "greeting"}) {
        SCOPED_TRACE(address);
        engine::AssetHandle<engine::LoadedTemplate> handle = catalogue().LoadTemplateAsync(address);
        Await(handle);
        EXPECT_EQ(handle.Status(), AssetOperationStatus::Failed);
        EXPECT_FALSE(handle.HasResult());
        EXPECT_FALSE(handle.Error().empty());
    }
}
