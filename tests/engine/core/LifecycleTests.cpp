/*
 * Fixes the order in which script hooks, engine phases and teardown happen, by having scripts
 * write a line to a shared log and comparing the whole log. The fixture points a global at its
 * log, and Recorder, Destroyer and Watcher write to it through Note. Most tests build a few
 * objects, clear the log to drop the creation hooks, act, step the harness and compare. Others
 * check what goes with that order: when handles turn empty, which components a search finds, and
 * how transforms behave on reparenting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// AddComponent builds scripts without passing them a log here, so they reach it through this
// global. It is null outside a test, and Note then drops the line.
std::vector<std::string>* g_log = nullptr;

void Note(const std::string& line) {
    if (g_log) g_log->push_back(line);
}

// The id is read when a hook runs, not when the script is added. On an active object Awake and
// OnEnable run inside AddComponent, before a caller can set the id, so they log the default "r";
// tests that rename a recorder clear the log afterwards.
class Recorder : public Behaviour {
public:
    std::string id = "r";

protected:
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void FixedUpdate() override { Note(id + ".FixedUpdate"); }
    void Update() override { Note(id + ".Update"); }
    void LateUpdate() override { Note(id + ".LateUpdate"); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

// Destroys its target from Update, once armed.
class Destroyer : public Behaviour {
public:
    Ref<GameObject> target;
    bool armed = false;

protected:
    void Update() override {
        if (!armed) return;
        // Disarmed before the call, so one arming gives one Destroy however many frames follow.
        // The note comes first so that the log shows where in the frame the call was made.
        armed = false;
        Note("destroy in Update");
        Destroy(target.Get());
    }
};

// Says whether its target is still there in LateUpdate and at the end of each frame.
class Watcher : public Behaviour {
public:
    Ref<GameObject> target;

    // Loops without end and waits before its first note, so it writes one line at the end of each
    // frame it lives through. The Ref is tested anew each time, which is how it notices that the
    // target is gone.
    Routine WatchEndsOfFrames() {
        for (;;) {
            co_await EndOfFrame{};
            Note(std::string("end of frame: ") + (target ? "alive" : "gone"));
        }
    }

protected:
    void LateUpdate() override { Note(std::string("LateUpdate: ") + (target ? "alive" : "gone")); }
};

// No per-frame hooks at all: it must not stay in the update lists.
class Quiet : public Behaviour {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // The harness is destroyed after TearDown, so hooks that run while it shuts down find no log
    // and add nothing.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    // Declared after the log, so it is destroyed first. The 0.02 s frame is matched by one
    // FixedUpdate per step in the expected logs.
    engine::testing::Harness harness{0.02f};
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInTheFixedOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Only these two hooks run within AddComponent; Start and the others wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();

    harness.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    log.clear();

    Destroy(go);
    EXPECT_TRUE(log.empty()) << "teardown waits for the end of the frame";
    harness.Step(0.02f);
    // The object was destroyed between two frames. The next step gives it no update hooks, only
    // its teardown, with OnDisable before OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivation) {
    GameObject* go = GameObject::Create("a");
    // Has to come before AddComponent: on an active object Awake would already have run by the
    // time it was switched off.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    harness.Step();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"})) << "Awake runs once";
    log.clear();
    // Disabled before its first frame, so Start is still due at this point and must not arrive.
    r->SetEnabled(false);
    harness.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"})) << "a disabled script gets no Start or Update";
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>()->id = "child";
    log.clear();
    parent->SetActive(false);
    // An object counts as active in the hierarchy only if it and its parents are switched on.
    // Turning the parent off reaches the child this way without touching the child's own flag.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable"}));
    log.clear();
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(log.empty()) << "the child's own flag still keeps it off";
}

TEST_F(LifecycleTest, DestroyedObjectStaysAliveUntilTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Refs are taken because the plain pointers must not be used once the object is torn down,
    // while a Ref can still be asked and answers null.
    Ref<GameObject> goRef(go);
    Ref<Recorder> rRef(r);
    harness.Step();
    log.clear();

    Destroy(go);
    EXPECT_TRUE(goRef) << "still alive within the frame of the call";
    EXPECT_TRUE(go->IsDestroying());
    harness.Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(rRef);
    EXPECT_EQ(rRef.Get(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}))
        << "no Update after the Destroy call, then teardown";
}

// Destroys wait for the very end of the frame: LateUpdate and the end-of-frame routines still reach an object
// destroyed in Update; the next frame does not.
TEST_F(LifecycleTest, DestroyedInUpdateIsReachableUntilTheEndOfTheFrameAndGoneTheNext) {
    // Created before the target, so that its Update comes first. The expected log has no
    // "target.Update", which holds only if the Destroy call is made before the target's turn in
    // the same frame.
    auto* destroyer = GameObject::Create("destroyer")->AddComponent<Destroyer>();
    GameObject* target = GameObject::Create("target");
    target->AddComponent<Recorder>()->id = "target";
    auto* watcher = GameObject::Create("watcher")->AddComponent<Watcher>();
    destroyer->target = target;
    watcher->target = target;
    watcher->StartRoutine(watcher->WatchEndsOfFrames());
    // A first frame gets Start out of the way and brings the watcher's routine to its waiting
    // point, so the next log holds one plain frame.
    harness.Step();
    log.clear();

    destroyer->armed = true;
    harness.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"target.FixedUpdate", "destroy in Update", "LateUpdate: alive",
                                             "end of frame: alive", "target.OnDisable", "target.OnDestroy"}))
        << "no hook of the target after the call, and its teardown last in the frame";
    log.clear();
    harness.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"LateUpdate: gone", "end of frame: gone"}));
}

TEST_F(LifecycleTest, DestroyImmediateTearsDownAtOnceWithChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    parent->AddComponent<Recorder>()->id = "p";
    child->AddComponent<Recorder>()->id = "c";
    Ref<GameObject> childRef(child);
    log.clear();
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    // Teardown goes through the tree twice: everything is disabled first, parent before child, and
    // only then destroyed in the same order. No script gets OnDestroy while another in the tree is
    // still enabled.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, RecycledSlotDoesNotReviveAnOldHandle) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> old(a);
    DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");  // likely reuses the slot
    EXPECT_FALSE(old);
    // The ids must differ even when both objects occupied the same slot; an id made of the slot
    // alone would let the old handle find the new object.
    EXPECT_NE(old.Id(), Ref<GameObject>(b).Id());
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    log.clear();
    Destroy(r);
    // Searches skip a component as soon as Destroy is called, although its hooks and the end of
    // its handle wait for the end of the frame.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component on its way out is not found";
    harness.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ScriptsWithoutFrameHooksLeaveTheUpdateList) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Quiet>();
    go->AddComponent<Recorder>();
    harness.Step();
    harness.Step();
    // Two scripts were added but only the Recorder remains listed. The steps come first because a
    // script's lack of frame hooks shows once frames have run.
    EXPECT_EQ(harness.runtime().UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, FindsComponentsOnSelfParentsAndChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    auto* onRoot = root->AddComponent<Recorder>();
    auto* onLeaf = leaf->AddComponent<Recorder>();
    // The search upwards starts at the object itself, so the leaf finds its own recorder before
    // the root's; the middle object has none and goes on to the root.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    mid->SetActive(false);
    // With the middle object off, the leaf below it is inactive too and drops out of the search.
    // Passing true includes inactive objects again.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), onLeaf);
    // The path is relative to the transform asked and does not name it; a missing part gives null.
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    EXPECT_EQ(root->transform()->Find("mid/none"), nullptr);
}

TEST_F(LifecycleTest, TemplateSetsSceneDataBeforeAwake) {
    // Hooks are held back until this callback has finished. That is why the log below starts with
    // "configured.Awake", while an id set after a plain AddComponent comes too late for Awake.
    Templates::Register("recorder-template", [](GameObject& root) {
        auto* r = root.AddComponent<Recorder>();
        r->id = "configured";
        GameObject* child = GameObject::Create("child", root.transform());
        child->AddComponent<Recorder>()->id = "child";
    });
    GameObject* parent = GameObject::Create("parent");
    GameObject* made = Templates::Instantiate("recorder-template", parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    // Each object gets Awake and OnEnable together before the next one starts, root before child.
    EXPECT_EQ(log, (std::vector<std::string>{"configured.Awake", "configured.OnEnable", "child.Awake",
                                             "child.OnEnable"}));
    EXPECT_EQ(Templates::Instantiate("no-such-template"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 2, 3});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));
    // Keeping the world position means undoing the parent's offset and scale: (1 - 10) / 2 = -4.5,
    // 2 / 2 = 1 and 3 / 2 = 1.5.
    EXPECT_EQ(b->transform()->localPosition(), Vector3(-4.5f, 1, 1.5f));
    GameObject* c = GameObject::Create("c");
    c->transform()->SetLocalPosition({1, 0, 0});
    c->transform()->SetParent(a->transform(), false);
    // Here the local values are kept, so the world position moves: 10 + 2 * 1 = 12.
    EXPECT_EQ(c->transform()->position(), Vector3(12, 0, 0));
    // A zero scale must not turn world-to-local into NaN.
    a->transform()->SetLocalScale({0, 1, 1});
    Vector3 local = a->transform()->InverseTransformPoint({5, 5, 5});
    // Dividing by the zero scale on x would give an infinity or NaN; the axis yields 0 instead,
    // while y is still converted as 5 / 1.
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 5.0f);
    // Cycles are refused.
    a->transform()->SetParent(c->transform());
    // c is already a child of a, so putting a under c would close a loop. The call leaves a
    // without a parent.
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Recorder>();
    log.clear();
    // Activity is worked out again on reparenting: the object's own flag is still on, but the new
    // parent is off, so it is disabled within the call.
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyImmediateAfterAPendingDestroyTearsDownOnce) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    log.clear();
    Destroy(go);
    DestroyImmediate(go);
    // The step would run any teardown still queued by the first call. The log must show each hook
    // once, and the queue must be empty.
    harness.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(harness.runtime().PendingDestroyCount(), 0u);
}

TEST_F(LifecycleTest, EngineSystemsRunBetweenTheScriptHooksInTheirPhases) {
    GameObject::Create("a")->AddComponent<Recorder>();
    Runtime& runtime = harness.runtime();
    // The hooks are added in the reverse of the order they should run in, so the expected log can
    // only come from the phases and not from the order of registration.
    for (auto [phase, name] :
         {std::pair{FramePhase::Render, "render"}, std::pair{FramePhase::Cameras, "cameras"},
          std::pair{FramePhase::Animation, "animation"}, std::pair{FramePhase::Tweens, "tweens"}})
        runtime.AddPhaseHook(phase, [name = std::string(name)] { Note(name); });
    // A first frame uses up Start, so the second log shows only what repeats in every frame.
    harness.Step(0.02f);
    log.clear();
    harness.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "tweens", "animation",
                                             "r.LateUpdate", "cameras", "render"}));
}
