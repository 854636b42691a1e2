/*
 * Exercises two rules for keeping one live component. With PersistentSingleton the first instance
 * holds the slot; with SceneSingleton the newest takes it. The stubs write to a shared log from
 * their hooks, so comparing that log shows which hooks ran and in what order. Raising OnRebootGame
 * drives the reset hooks. Some objects go at once through DestroyImmediate and others by the next
 * harness step, so several checks hold only after stepping.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/spine/SceneSingleton.h"

using engine::GameObject;

namespace {

// Shared by the stubs and outliving each test, so SetUp clears it before anything is created.
std::vector<std::string> g_log;

class AudioManagerStub : public PersistentSingleton<AudioManagerStub> {
public:
    std::string id;

protected:
    void OnAwake() override { g_log.push_back("awake:" + id); }
    void ResetInstance() override { g_log.push_back("reset:" + id); }
};

// Logs before it throws, so the log proves the reset was reached even though the exception never
// gets to the test.
class FailingManager : public PersistentSingleton<FailingManager> {
protected:
    void OnAwake() override {}
    void ResetInstance() override {
        g_log.push_back("reset:failing");
        throw std::runtime_error("reset failed");
    }
};

class LastManager : public PersistentSingleton<LastManager> {
protected:
    void OnAwake() override {}
    void ResetInstance() override { g_log.push_back("reset:last"); }
};

class Initialiser : public SceneSingleton<Initialiser> {
public:
    int awakeCount = 0;

protected:
    void OnAwake() override { ++awakeCount; }
};

// The id is set while the object is inactive because OnAwake reads it; woken earlier, the log
// would hold "awake:" without the id. The returned pointer belongs to its object, so for a
// duplicate it must not be used after the next step.
AudioManagerStub* MakeAudio(const std::string& id) {
    GameObject* go = GameObject::Create("audio-" + id);
    go->SetActive(false);  // set scene data before the engine wakes it, as a scene builder would
    auto* m = go->AddComponent<AudioManagerStub>();
    m->id = id;
    go->SetActive(true);
    return m;
}

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Registrations are global and would otherwise carry over into the next test's raise.
    void TearDown() override { GlobalCallbacks::UnregisterAll(); }
    engine::testing::Harness harness;
};

}  // namespace

TEST_F(SingletonTest, NothingIsCreatedOnDemand) {
    EXPECT_FALSE(AudioManagerStub::exists());
    EXPECT_EQ(AudioManagerStub::instance(), nullptr);
}

TEST_F(SingletonTest, FirstInstanceWinsAndTheDuplicateDestroysItsOwnObject) {
    AudioManagerStub* first = MakeAudio("first");
    AudioManagerStub* second = MakeAudio("second");
    // Taken before the step, since the second pointer can't be followed once its object is gone.
    // The Ref turns false when that happens.
    engine::Ref<GameObject> secondObject(second->gameObject());
    EXPECT_EQ(AudioManagerStub::instance(), first);
    harness.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AudioManagerStub::instance(), first);
    // One entry only: the duplicate never reached its OnAwake.
    EXPECT_EQ(g_log, (std::vector<std::string>{"awake:first"}));
    EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::DontDestroyOnLoadScene());
    // The duplicate registered nothing: one reset per raise.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(g_log, (std::vector<std::string>{"awake:first", "reset:first"}));
}

TEST_F(SingletonTest, ResetsRunInCreationOrderAndAThrowingResetIsSwallowed) {
    MakeAudio("a");
    GameObject::Create("failing")->AddComponent<FailingManager>();
    GameObject::Create("last")->AddComponent<LastManager>();
    // Drops "awake:a", so the comparison below covers resets alone.
    g_log.clear();
    EXPECT_NO_THROW(GlobalCallbacks::OnRebootGame.NotifyAction());
    EXPECT_EQ(g_log, (std::vector<std::string>{"reset:a", "reset:failing", "reset:last"}));
}

TEST_F(SingletonTest, DestroyingTheWinnerEmptiesTheSlotAndUnregisters) {
    AudioManagerStub* m = MakeAudio("a");
    // Takes effect without a step, so the slot can be checked on the next line.
    engine::DestroyImmediate(m->gameObject());
    EXPECT_FALSE(AudioManagerStub::exists());
    g_log.clear();
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_TRUE(g_log.empty());
    // A fresh instance can win again, as after a soft reboot.
    MakeAudio("b");
    EXPECT_TRUE(AudioManagerStub::exists());
}

TEST_F(SingletonTest, DestroyingALoserLeavesTheSlot) {
    AudioManagerStub* first = MakeAudio("first");
    AudioManagerStub* second = MakeAudio("second");
    engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(AudioManagerStub::instance(), first);
}

TEST_F(SingletonTest, NewestSceneSingletonWinsAndTheSlotLapsesWithItsScene) {
    engine::SceneManager::RegisterScene(
        "SingletonA", 40, [](engine::Scene) { GameObject::Create("init-a")->AddComponent<Initialiser>(); });
    engine::SceneManager::RegisterScene(
        "SingletonB", 41, [](engine::Scene) { GameObject::Create("init-b")->AddComponent<Initialiser>(); });
    harness.LoadScene("SingletonA");
    Initialiser* a = Initialiser::instance();
    ASSERT_NE(a, nullptr);
    engine::Ref<GameObject> aObject(a->gameObject());
    // Additive loading keeps the first scene in place, so its object disappears because of the
    // newer instance and not because of an unload.
    harness.LoadScene("SingletonB", engine::LoadSceneMode::Additive);
    harness.Step();
    EXPECT_FALSE(aObject) << "the older instance's object is destroyed";
    Initialiser* b = Initialiser::instance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->name(), "init-b");
    EXPECT_EQ(b->awakeCount, 1);
    // The older instance was destroyed earlier, so nothing is left to take the slot once this
    // scene goes.
    engine::SceneManager::UnloadSceneAsync("SingletonB");
    harness.Step();
    EXPECT_FALSE(Initialiser::exists());
    EXPECT_EQ(Initialiser::instance(), nullptr);
}
