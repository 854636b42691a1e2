/*
 * Checks how scenes are loaded, swapped and unloaded through the static SceneManager. The fixture
 * registers three small scenes, each with a builder that creates its objects; a test asks for a
 * load or unload, and the work is done when the harness steps the engine. The results are read
 * from the operation object, from searches by name and from a global count of destroyed
 * components. As the registry and the count are shared by all tests, the fixture resets them
 * around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ForegroundNotices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Global because the scene builders create the components, and OnDestroy has no route back to the
// test that is running. SetUp sets it to zero, or counts would leak from one test into the next.
int g_destroyed = 0;

class Counter : public Behaviour {
protected:
    void OnDestroy() override { ++g_destroyed; }
};

class SceneTest : public ::testing::Test {
protected:
    // The registry is static and outlives a fixture, so it is cleared here as well as in TearDown;
    // scenes left by other tests could otherwise clash with these names and indices.
    void SetUp() override {
        g_destroyed = 0;
        SceneManager::ClearRegistryForTesting();
        SceneManager::RegisterScene("First", 0,
                                    [](Scene) { GameObject::Create("first-root")->AddComponent<Counter>(); });
        // Two objects but a single root, so a root count of 1 shows that children are left out.
        // Only the root carries a Counter, so unloading this scene adds 1 to the count.
        SceneManager::RegisterScene("Menu", 1, [](Scene) {
            GameObject* root = GameObject::Create("menu-root");
            root->AddComponent<Counter>();
            GameObject::Create("menu-child", root->transform());
        });
        SceneManager::RegisterScene("Arena", 2, [](Scene) { GameObject::Create("arena-root"); });
    }
    void TearDown() override { SceneManager::ClearRegistryForTesting(); }
    engine::testing::Harness harness;
};

}  // namespace

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    harness.LoadScene("First");
    GameObject* keeper = GameObject::Find("first-root");
    ASSERT_NE(keeper, nullptr);
    // Carries a Counter like the keeper does. Both live in the old scene, so a final count of 1
    // together with finding the keeper tells which of them went.
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Counter>();
    DontDestroyOnLoad(keeper);

    std::vector<std::string> loaded;
    auto sub = SceneManager::sceneLoaded().Subscribe([&](Scene s, LoadSceneMode mode) {
        loaded.push_back(s.name() + (mode == LoadSceneMode::Single ? ":single" : ":add"));
    });
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_NE(op, nullptr);
    // The request alone changes nothing yet; the load happens in the next step.
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    harness.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu:single"}));
    EXPECT_EQ(g_destroyed, 1) << "the old scene's object went, the persistent one stayed";
    EXPECT_NE(GameObject::Find("first-root"), nullptr);
    EXPECT_EQ(keeper->scene(), SceneManager::DontDestroyOnLoadScene());
    // The keeper's own scene for persistent objects is not counted, so only Menu remains.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    // The handler writes into the local vector by reference, so it has to be gone before that
    // vector is.
    SceneManager::sceneLoaded().Unsubscribe(sub);
}

TEST_F(SceneTest, HeldActivationWaitsAtExactlyPointNine) {
    harness.LoadScene("First");
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
    // Has to come before the first step, which would otherwise activate the scene at once.
    op->SetAllowSceneActivation(false);
    harness.StepFrames(5);
    // Compared exactly, without the tolerance of EXPECT_FLOAT_EQ, so that callers can test for
    // 0.9f to tell that a load is ready and held.
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("menu-root"), nullptr) << "nothing is built before activation";
    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    op->SetAllowSceneActivation(true);
    harness.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("menu-root"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First") << "additive loads leave the active scene";
}

TEST_F(SceneTest, AdditiveUnloadDestroysOnlyThatScene) {
    harness.LoadScene("First");
    harness.LoadScene("Menu", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    Scene menu = SceneManager::GetSceneByName("Menu");
    ASSERT_TRUE(menu.IsValid());
    EXPECT_EQ(menu.GetRootGameObjects().size(), 1u);
    AsyncOperationPtr op = SceneManager::UnloadSceneAsync(menu);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    harness.Step();
    EXPECT_TRUE(op->isDone());
    // The handle was taken before the unload; a copy kept elsewhere has to be tested with
    // IsValid() in the same way.
    EXPECT_FALSE(menu.IsValid());
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("first-root"), nullptr);
}

TEST_F(SceneTest, TheLastSceneCannotBeUnloaded) {
    harness.LoadScene("First");
    LogCapture capture;
    // Refused within the call: the result is null, so a caller must check it before using the
    // operation.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("First"), nullptr);
    EXPECT_TRUE(capture.Contains("last loaded scene"));
}

TEST_F(SceneTest, UnloadingTheActiveSceneMovesActivityOn) {
    harness.LoadScene("First");
    harness.LoadScene("Arena", LoadSceneMode::Additive);
    SceneManager::UnloadSceneAsync("First");
    harness.Step();
    // First was the active scene, as the additive load of Arena did not change that; its unload
    // must hand the role to the scene that is left.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
}

TEST_F(SceneTest, LoadByBuildIndexAndUnknownNames) {
    AsyncOperationPtr op = SceneManager::LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    harness.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    LogCapture capture;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(99), nullptr);
    // One error for the unknown name and one for the unknown index; both calls return null.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST_F(SceneTest, CreatedSceneTakesNewObjectsWhenActive) {
    harness.LoadScene("First");
    Scene empty = SceneManager::CreateScene("Empty-Transition");
    EXPECT_TRUE(empty.isLoaded());
    EXPECT_EQ(empty.rootCount(), 0);
    // A created scene is loaded at once, without a step, but has to be made active before new
    // objects land in it.
    ASSERT_TRUE(SceneManager::SetActiveScene(empty));
    GameObject* go = GameObject::Create("in-empty");
    EXPECT_EQ(go->scene(), empty);
    EXPECT_EQ(empty.rootCount(), 1);
}

TEST_F(SceneTest, ObjectsMadeByASceneBuilderAwakeAfterTheBuild) {
    // Awake sees the whole scene, as scene data is set before any hook runs.
    static bool sawSibling = false;
    // The flag is static because a local struct cannot use the ordinary local variables of the
    // function around it.
    struct Looker : Behaviour {
        void Awake() override { sawSibling = GameObject::Find("second") != nullptr; }
    };
    SceneManager::RegisterScene("Pair", 5, [](Scene) {
        // Looker is added before "second" exists, so an Awake run directly by AddComponent would
        // not find it and the flag would stay false.
        GameObject::Create("first")->AddComponent<Looker>();
        GameObject::Create("second");
    });
    harness.LoadScene("Pair");
    EXPECT_TRUE(sawSibling);
}

// Both runners tell the game it came to the foreground after its first scene and went to the background
// when they stop; a service that starts on the first resume (the analytics client) never starts otherwise.
TEST_F(SceneTest, ForegroundNoticesResumeOnceAfterTheFirstSceneAndPauseAtTheEnd) {
    std::vector<bool> notices;
    Device::ListenerToken listener =
        Device::AddPauseListener([&](bool paused) { notices.push_back(paused); });
    {
        // The inner block sets the lifetime: leaving it destroys the notices object, and that is
        // what sends the closing pause.
        ForegroundNotices foreground;
        foreground.AfterFrame();
        EXPECT_TRUE(notices.empty()) << "no resume before a scene exists";
        SceneManager::LoadSceneAsync("First");
        harness.Step();
        foreground.AfterFrame();
        SceneManager::LoadSceneAsync("Menu");
        harness.Step();
        foreground.AfterFrame();
        EXPECT_EQ(notices, (std::vector<bool>{false})) << "one resume, whatever loads later";
    }
    // False is the resume and true the pause, in that order, with nothing extra for the second
    // scene.
    EXPECT_EQ(notices, (std::vector<bool>{false, true}));
}
