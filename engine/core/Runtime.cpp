/*
 * Runs the frame loop and the lifetimes of objects and scenes. Step reads the clock and takes the
 * phases in a fixed order. RefreshBehaviour turns active and enabled states into hooks and enters
 * behaviours in the lists that RunList walks. Destruction has two halves: RequestDestroy marks and
 * queues, DestroyNow calls the last hooks and frees. Scene loads and unloads are queued and
 * carried out at the start of a later frame. Hooks may create or destroy objects at nearly any
 * point, so walks hold ObjectIds and resolve them again, or leave null gaps to be closed at the
 * end of the frame.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

// A queued load or unload. The operation object is shared with the caller, and a handle of -1
// marks an entry that is finished and can be erased.
struct PendingSceneOp {
    enum class Kind { Load, Unload } kind = Kind::Load;
    AsyncOperationPtr op;
    SceneBuilder builder;
    LoadSceneMode mode = LoadSceneMode::Single;
    int handle = 0;
    int queuedFrame = 0;
    bool loaded = false;
};

namespace {
Runtime* g_current = nullptr;
}  // namespace

// On a finished operation the callback runs at once; otherwise it waits for Complete, which runs
// the callbacks in the order they were added.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    progress_ = 1.0f;
    done_ = true;
    // Moved out first: done_ is already set, so a callback that registers another one has it run
    // directly, not added to the list being walked.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& callback : callbacks) callback(*this);
}

Runtime::Runtime(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), routines_(*this) {
    // The destructor makes the previous runtime current again, so runtimes that overlap must end
    // in the reverse order of their making.
    previous_ = g_current;
    g_current = this;
    MainThread::MarkCurrentThreadAsMain();
    MainThread::DiscardPending();
    // Frame time counts from here, not from the clock's own zero.
    startSeconds_ = lastSeconds_ = clock_->Seconds();
    persistentScene_ = CreateSceneRecord("DontDestroyOnLoad", -1);
    // Until the first scene loads, new objects need somewhere to live.
    activeScene_ = CreateSceneRecord("Untitled", -1);
}

Runtime::~Runtime() {
    // Tear down every object with its hooks, so listeners unregister, then the systems they used.
    routines_.BeginShutdown();
    // Ids instead of pointers, since the hooks of one root may destroy another.
    std::vector<ObjectId> roots;
    for (auto& scene : scenes_)
        for (GameObject* root : scene->roots) roots.push_back(root->GetInstanceId());
    for (ObjectId id : roots)
        if (Object* o = Resolve(id)) DestroyNow(o);
    // Hooks may request more destroys while these are flushed; the limit ends teardown even if
    // they keep doing so.
    for (int guard = 0; guard < 8 && !pendingDestroy_.empty(); ++guard) FlushDestroys();
    // Objects made by OnDestroy hooks during teardown.
    for (auto& scene : scenes_) {
        while (!scene->roots.empty()) DestroyNow(scene->roots.back());
    }
    // Behaviours took their routines with them; routines without an owner end here.
    routines_.StopEverything();
    sceneOps_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
    MainThread::DiscardPending();
    g_current = previous_;
}

Runtime* Runtime::Current() {
    return g_current;
}

Runtime& Runtime::Require() {
    if (!g_current) throw std::logic_error("no engine runtime is running");
    return *g_current;
}

// Steps of zero or less are ignored, because RunFixedSteps subtracts the step until the
// accumulator is used up and would never end.
void Runtime::SetFixedDeltaTime(float step) {
    if (step > 0.0f) fixedDeltaTime_ = step;
}

std::uint64_t Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    std::uint64_t id = nextHookId_++;
    phaseHooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Runtime::RemovePhaseHook(std::uint64_t id) {
    std::erase_if(phaseHooks_, [id](const PhaseHook& h) { return h.id == id; });
}

void Runtime::RunPhaseHooks(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> hooks;
    // Working on the copy, a hook removed during this pass still runs in it, and an added one
    // first runs in the next pass.
    for (const auto& h : phaseHooks_)
        if (h.phase == phase) hooks.push_back(h.hook);
    for (auto& hook : hooks) hook();
}

// Removed behaviours leave null slots until CompactLists, and those do not count.
std::size_t Runtime::UpdateListSize() const {
    return static_cast<std::size_t>(std::count_if(lists_[kUpdate].begin(), lists_[kUpdate].end(),
                                                  [](Behaviour* b) { return b != nullptr; }));
}

// ---------------------------------------------------------------- frame

void Runtime::Step() {
    double now = clock_->Seconds();
    double raw = now - lastSeconds_;
    lastSeconds_ = now;
    // A clock that jumps back gives a frame of length zero, so time never decreases.
    if (raw < 0.0) raw = 0.0;
    unscaledDeltaTime_ = static_cast<float>(raw);
    // Only game time is clamped and scaled. With a maximum of 0.1 and a time scale of 0.5, a frame
    // of 2 s adds 0.05 to time_ and 2 to unscaledTime_.
    double clamped = std::min(raw, static_cast<double>(maximumDeltaTime_));
    deltaTime_ = static_cast<float>(clamped * timeScale_);
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    // Counted before the phases run, so waits and scene operations stamped in the last frame are
    // seen as older in this one.
    ++frameCount_;

    RunPhaseHooks(FramePhase::Input);
    ProcessSceneOperations();
    RunPhaseHooks(FramePhase::Timers);
    MainThread::Drain();
    RunPendingStarts();
    RunFixedSteps();
    // Repeated for behaviours that went live during the fixed steps, so that they have had Start
    // before the Update pass.
    RunPendingStarts();
    RunList(kUpdate);
    routines_.RunFrameWaits();
    RunPhaseHooks(FramePhase::Tweens);
    RunPhaseHooks(FramePhase::Animation);
    RunList(kLate);
    RunPhaseHooks(FramePhase::Cameras);
    RunPhaseHooks(FramePhase::Render);
    routines_.RunEndOfFrame();
    // Destroy hooks may queue more destroys, which are handled in the same frame for up to 16
    // rounds; what is left stays queued for the next frame.
    for (int guard = 0; guard < 16 && !pendingDestroy_.empty(); ++guard) FlushDestroys();
    // Positions may change only now, when no walk over the lists is under way.
    CompactLists();
    routines_.Compact();
}

void Runtime::RunFixedSteps() {
    // Uses scaled, clamped time, so nothing accumulates at time scale 0 and a long frame causes a
    // limited number of steps. With a step of 0.02, a frame of 0.05 runs two steps and carries
    // 0.01 over to the next frame.
    fixedAccumulator_ += deltaTime_;
    // The tolerance keeps 0.02 s frames from skipping a step on rounding.
    while (fixedAccumulator_ + 1e-7 >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        fixedTime_ += fixedDeltaTime_;
        inFixedStep_ = true;
        RunList(kFixed);
        RunPhaseHooks(FramePhase::FixedStep);
        routines_.RunFixedStep();
        inFixedStep_ = false;
    }
    // The tolerance can start a step slightly early and leave a tiny negative rest, which is
    // dropped.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

void Runtime::RunPendingStarts() {
    // The size is read anew each time: a Start that brings further behaviours to life appends them
    // here, and they start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        pendingStart_[i] = nullptr;
        b->startQueued_ = false;
        // A behaviour disabled before its Start is dropped here. With startQueued_ cleared,
        // RefreshBehaviour queues it again once it goes live.
        if (!b->live_ || b->started_ || b->IsDestroying()) continue;
        b->started_ = true;
        b->Start();
    }
    pendingStart_.clear();
}

void Runtime::RunList(HookList list) {
    static constexpr std::uint8_t kBits[3] = {Behaviour::kNoFixedUpdate, Behaviour::kNoUpdate,
                                              Behaviour::kNoLateUpdate};
    auto& v = lists_[list];
    // Behaviours added during the walk lie beyond this count and wait for the next pass; removed
    // ones turn into null, so the positions hold.
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = v[i];
        if (!b || !b->started_) continue;
        switch (list) {
            case kFixed:
                b->FixedUpdate();
                break;
            case kUpdate:
                b->Update();
                break;
            case kLate:
                b->LateUpdate();
                break;
        }
        // Only the empty base hook sets the bit: such a script is never called for this hook again.
        if (i < v.size() && v[i] == b && (b->missingHooks_ & kBits[list])) RemoveFromList(b, list);
    }
}

void Runtime::AddToList(Behaviour* b, HookList list) {
    static constexpr std::uint8_t kBits[3] = {Behaviour::kNoFixedUpdate, Behaviour::kNoUpdate,
                                              Behaviour::kNoLateUpdate};
    if (b->missingHooks_ & kBits[list]) return;
    // A slot of -1 means not listed; this keeps a behaviour from being entered twice.
    if (b->slots_[list] >= 0) return;
    b->slots_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(b);
}

void Runtime::RemoveFromList(Behaviour* b, HookList list) {
    int slot = b->slots_[list];
    if (slot < 0) return;
    // Set to null instead of erased, so that a RunList in progress keeps its index and order.
    lists_[list][static_cast<std::size_t>(slot)] = nullptr;
    b->slots_[list] = -1;
    listsDirty_ = true;
}

void Runtime::RemoveFromAllLists(Behaviour* b) {
    RemoveFromList(b, kFixed);
    RemoveFromList(b, kUpdate);
    RemoveFromList(b, kLate);
}

// Ends the active life of a behaviour ahead of OnDestroy. live_ is cleared before the hook, so
// OnDisable is not called a second time if the hook leads back here.
void Runtime::Retire(Behaviour* b) {
    RemoveFromAllLists(b);
    routines_.StopAll(b);
    if (b->live_) {
        b->live_ = false;
        b->OnDisable();
    }
}

// Closes the gaps without changing the order: A, null, B becomes A, B, and the slot stored in B
// changes from 2 to 1.
void Runtime::CompactLists() {
    if (!listsDirty_) return;
    for (int l = 0; l < 3; ++l) {
        auto& v = lists_[l];
        std::size_t out = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i]) continue;
            v[i]->slots_[l] = static_cast<int>(out);
            v[out++] = v[i];
        }
        v.resize(out);
    }
    listsDirty_ = false;
}

// ---------------------------------------------------------------- lifecycle

void Runtime::OnGameObjectCreated(GameObject* go, Transform* parent) {
    // A child is reached through its parent's transform; only objects without a parent are listed
    // in a scene's roots.
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        AttachRoot(go, buildSceneHandle());
    }
    // During a build the hooks are held back until EndBuild, so Awake finds the hierarchy
    // complete.
    if (buildDepth_ > 0) {
        go->pendingRefresh_ = true;
        builtObjects_.push_back(go);
    }
}

void Runtime::OnComponentAdded(GameObject* go) {
    // Also holds back an object made before the build that gains a component during it; the flag
    // keeps it from being listed twice.
    if (buildDepth_ > 0 && !go->pendingRefresh_) {
        go->pendingRefresh_ = true;
        builtObjects_.push_back(go);
    }
}

// Builds may nest, and each call needs its own EndBuild.
void Runtime::BeginBuild(int sceneHandle) {
    ++buildDepth_;
    buildScene_.push_back(sceneHandle);
}

void Runtime::EndBuild() {
    buildScene_.pop_back();
    // Only the outermost build releases the held objects.
    if (--buildDepth_ > 0) return;
    std::vector<ObjectId> built;
    built.reserve(builtObjects_.size());
    for (GameObject* go : builtObjects_) {
        // Every flag is cleared before the first hook runs, so an Awake that changes the state of
        // another built object has its refresh take effect.
        go->pendingRefresh_ = false;
        built.push_back(go->GetInstanceId());
    }
    builtObjects_.clear();
    for (ObjectId id : built) {
        auto* go = static_cast<GameObject*>(Resolve(id));
        if (!go || go->IsDestroying()) continue;
        // Collected before any hook runs, because Awake may add or remove components of this
        // object.
        std::vector<ObjectId> components;
        for (const auto& c : go->components_) components.push_back(c->GetInstanceId());
        for (ObjectId cid : components)
            if (auto* b = dynamic_cast<Behaviour*>(Resolve(cid))) RefreshBehaviour(b);
    }
}

// Brings the hooks of a behaviour in line with its state. Awake runs once, when the object is
// first active, even if the script is disabled; OnEnable also needs enabled_. Can be called again
// without harm to the order, since hooks run only when live_ changes.
void Runtime::RefreshBehaviour(Behaviour* b) {
    GameObject* go = b->gameObject_;
    if (!go || go->pendingRefresh_ || b->IsDestroying()) return;
    // Taken before Awake, which may destroy the behaviour; afterwards only the id can tell whether
    // b may still be read.
    const ObjectId id = b->GetInstanceId();
    if (!b->awoken_ && go->activeInHierarchy()) {
        b->awoken_ = true;
        b->Awake();
        if (!IsAlive(id) || b->IsDestroying()) return;
    }
    // Read again, because Awake may have deactivated the object.
    const bool active = go->activeInHierarchy();
    const bool shouldLive = active && b->enabled_ && b->awoken_;
    if (shouldLive && !b->live_) {
        b->live_ = true;
        AddToList(b, kFixed);
        AddToList(b, kUpdate);
        AddToList(b, kLate);
        // Start is queued once: a behaviour enabled again later gets only OnEnable, and one still
        // in the queue is not added twice.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStart_.push_back(b);
        }
        b->OnEnable();
    } else if (!shouldLive && b->live_) {
        b->live_ = false;
        RemoveFromAllLists(b);
        b->OnDisable();
    }
    // Routines end with the object's activity, not with the script's enabled flag.
    if (IsAlive(id) && !go->activeInHierarchy()) routines_.StopAll(b);
}

void Runtime::RefreshHierarchy(GameObject* go) {
    // An object held back by a build is refreshed by EndBuild instead.
    if (go->pendingRefresh_) return;
    std::vector<ObjectId> order;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (const auto& c : g->components_)
            if (dynamic_cast<Behaviour*>(c.get())) order.push_back(c->GetInstanceId());
        // Pushed in reverse because the stack hands out the last entry first: children 1, 2, 3 are
        // visited in that order, each with its whole subtree before the next.
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
            stack.push_back((*it)->gameObject_);
    }
    for (ObjectId id : order)
        if (auto* b = static_cast<Behaviour*>(Resolve(id))) RefreshBehaviour(b);
}

// Drops the pointers to b from the hook lists and the start queue without calling OnDisable or
// OnDestroy. The queue entry becomes null, since RunPendingStarts may be walking it.
void Runtime::ForgetBehaviour(Behaviour* b) {
    RemoveFromAllLists(b);
    for (Behaviour*& pending : pendingStart_)
        if (pending == b) pending = nullptr;
    routines_.StopAll(b);
}

void Runtime::RequestDestroy(Object* object) {
    if (!object || object->IsDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The whole subtree stops receiving hooks now.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->MarkDestroying();
            for (const auto& c : g->components_) {
                if (!c->IsDestroying()) MarkForDestroy(c.get());
            }
            for (Transform* child : g->transform_->children_) stack.push_back(child->gameObject_);
        }
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // A transform links its object into the hierarchy that all these walks follow, so it goes
        // only with the object.
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("A transform cannot be destroyed; destroy its game object instead");
            return;
        }
        MarkForDestroy(component);
    }
    // Only the requested object is queued; DestroyNow takes its subtree along.
    pendingDestroy_.push_back(object->GetInstanceId());
}

// live_ is left as it is, so that Retire still knows to call OnDisable when the object is torn
// down.
void Runtime::MarkForDestroy(Component* component) {
    component->MarkDestroying();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        RemoveFromAllLists(b);
        routines_.StopAll(b);
    }
}

void Runtime::FlushDestroys() {
    std::vector<ObjectId> ids;
    // Swapped out, so requests made by the hooks collect in a fresh list for the next round. An id
    // whose object went with an earlier entry resolves to null and is skipped.
    ids.swap(pendingDestroy_);
    for (ObjectId id : ids)
        if (Object* o = Resolve(id)) DestroyNow(o);
}

void Runtime::TearDownGameObject(GameObject* go) {
    // OnDisable for the whole subtree, then OnDestroy, parents before children.
    std::vector<ObjectId> order;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->MarkDestroying();
        for (const auto& c : g->components_) {
            // Marked before the first hook, so RefreshBehaviour leaves the subtree alone even if a
            // hook activates part of it again.
            c->MarkDestroying();
            if (dynamic_cast<Behaviour*>(c.get())) order.push_back(c->GetInstanceId());
        }
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
            stack.push_back((*it)->gameObject_);
    }
    for (ObjectId id : order) {
        if (auto* b = static_cast<Behaviour*>(Resolve(id))) Retire(b);
    }
    for (ObjectId id : order) {
        auto* b = static_cast<Behaviour*>(Resolve(id));
        // A behaviour that never had Awake gets no OnDestroy; clearing the flag first keeps the
        // hook from running twice.
        if (b && b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
    }
}

// Frees memory only; TearDownGameObject has to have called the hooks before.
void Runtime::DeleteGameObject(GameObject* go) {
    // Children first; each child is still linked to this object until it goes.
    while (!go->transform_->children_.empty()) {
        GameObject* child = go->transform_->children_.back()->gameObject_;
        go->transform_->children_.pop_back();
        child->transform_->parent_ = nullptr;
        DeleteGameObject(child);
    }
    delete go;
}

// Calls the remaining hooks and frees the object before returning. A game object takes its whole
// subtree with it, a component only itself.
void Runtime::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->tornDown_) return;
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // Marks the subtree before any hook runs, so a hook that destroys one of these objects
            // returns early and does not free it while it is being torn down.
            g->tornDown_ = true;
            for (Transform* child : g->transform_->children_) stack.push_back(child->gameObject_);
        }
        const ObjectId id = go->GetInstanceId();
        TearDownGameObject(go);
        if (!IsAlive(id)) return;
        // Unlinked from its parent or scene before it is freed. The loops that run until a scene's
        // roots are empty rely on this.
        if (Transform* parent = go->transform_->parent_) {
            std::erase(parent->children_, go->transform_);
            go->transform_->parent_ = nullptr;
        } else {
            DetachRoot(go);
        }
        DeleteGameObject(go);
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (!component || dynamic_cast<Transform*>(component)) return;
    GameObject* go = component->gameObject_;
    const ObjectId id = component->GetInstanceId();
    component->MarkDestroying();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->tornDown_) return;
        b->tornDown_ = true;
        Retire(b);
        if (IsAlive(id) && b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
    }
    if (!IsAlive(id) || !go) return;
    // The game object owns its components, so erasing the entry is what frees this one.
    std::erase_if(go->components_,
                  [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

// ---------------------------------------------------------------- scenes

int Runtime::CreateSceneRecord(const std::string& name, int buildIndex) {
    auto record = std::make_unique<SceneRecord>();
    record->handle = nextSceneHandle_++;
    record->name = name;
    record->buildIndex = buildIndex;
    // Holds for the two scenes made by the constructor; QueueLoad sets it back to false until the
    // scene activates.
    record->loaded = true;
    int handle = record->handle;
    scenes_.push_back(std::move(record));
    return handle;
}

Runtime::SceneRecord* Runtime::FindScene(int handle) {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

// Refuses unknown scenes, scenes not yet loaded and the persistent one. Choosing the scene that is
// already active succeeds without raising the event.
bool Runtime::SetActiveScene(int handle) {
    SceneRecord* scene = FindScene(handle);
    if (!scene || !scene->loaded || handle == persistentScene_) return false;
    if (handle == activeScene_) return true;
    int previous = activeScene_;
    activeScene_ = handle;
    activeSceneChanged.Raise(Scene(previous), Scene(handle));
    return true;
}

void Runtime::AttachRoot(GameObject* go, int sceneHandle) {
    SceneRecord* scene = FindScene(sceneHandle);
    // A handle that names no scene sends the object to the active scene, which must exist then.
    if (!scene) scene = FindScene(activeScene_);
    go->sceneHandle_ = scene->handle;
    scene->roots.push_back(go);
}

void Runtime::DetachRoot(GameObject* go) {
    if (SceneRecord* scene = FindScene(go->sceneHandle_)) std::erase(scene->roots, go);
}

// Scenes list only roots, so a call for a child moves the whole tree it belongs to, starting from
// its topmost ancestor.
void Runtime::MoveToPersistentScene(GameObject* go) {
    Transform* root = go->transform_;
    while (root->parent_) root = root->parent_;
    GameObject* top = root->gameObject_;
    if (top->sceneHandle_ == persistentScene_) return;
    DetachRoot(top);
    AttachRoot(top, persistentScene_);
}

void Runtime::DestroySceneObjects(SceneRecord& scene) {
    std::vector<ObjectId> roots;
    for (GameObject* root : scene.roots) roots.push_back(root->GetInstanceId());
    for (ObjectId id : roots)
        if (Object* o = Resolve(id)) DestroyNow(o);
}

void Runtime::RemoveScene(int handle) {
    SceneRecord* scene = FindScene(handle);
    if (!scene) return;
    DestroySceneObjects(*scene);
    // Roots made by OnDestroy hooks of the scene's objects go too.
    while (!scene->roots.empty()) DestroyNow(scene->roots.back());
    scene->loaded = false;
    std::erase_if(scenes_, [handle](const std::unique_ptr<SceneRecord>& s) { return s->handle == handle; });
    // The first loaded scene other than the persistent one takes over. With none left the value is
    // 0, as happens while a Single load replaces every scene.
    if (activeScene_ == handle) {
        activeScene_ = 0;
        for (auto& s : scenes_) {
            if (s->handle != persistentScene_ && s->loaded) {
                activeScene_ = s->handle;
                break;
            }
        }
    }
    // Raised after the record is gone, so FindScene no longer finds this handle.
    sceneUnloaded.Raise(Scene(handle));
}

AsyncOperationPtr Runtime::QueueLoad(const std::string& name, int buildIndex, const SceneBuilder& builder,
                                     LoadSceneMode mode) {
    auto pending = std::make_unique<PendingSceneOp>();
    pending->kind = PendingSceneOp::Kind::Load;
    pending->op = std::make_shared<AsyncOperation>();
    pending->builder = builder;
    pending->mode = mode;
    pending->queuedFrame = frameCount_;
    // The record exists from now on, so the scene has a handle and can be unloaded before it ever
    // activates.
    pending->handle = CreateSceneRecord(name, buildIndex);
    FindScene(pending->handle)->loaded = false;
    AsyncOperationPtr op = pending->op;
    sceneOps_.push_back(std::move(pending));
    return op;
}

AsyncOperationPtr Runtime::QueueUnload(int handle) {
    SceneRecord* scene = FindScene(handle);
    if (!scene || handle == persistentScene_) return nullptr;
    int loadedCount = 0;
    for (auto& s : scenes_)
        if (s->handle != persistentScene_ && s->loaded) ++loadedCount;
    // Only loaded scenes are held to this limit; a scene still waiting to activate may be
    // unloaded, which ends its load without running the builder.
    if (scene->loaded && loadedCount <= 1) {
        Log::Error("Cannot unload the last loaded scene '" + scene->name + "'");
        return nullptr;
    }
    auto pending = std::make_unique<PendingSceneOp>();
    pending->kind = PendingSceneOp::Kind::Unload;
    pending->op = std::make_shared<AsyncOperation>();
    pending->handle = handle;
    pending->queuedFrame = frameCount_;
    AsyncOperationPtr op = pending->op;
    sceneOps_.push_back(std::move(pending));
    return op;
}

void Runtime::ActivateLoadedScene(PendingSceneOp& op) {
    if (op.mode == LoadSceneMode::Single) {
        // Collected first, because RemoveScene erases from scenes_.
        std::vector<int> others;
        for (auto& s : scenes_)
            if (s->handle != persistentScene_ && s->handle != op.handle && s->loaded)
                others.push_back(s->handle);
        for (int handle : others) RemoveScene(handle);
    }
    SceneRecord* scene = FindScene(op.handle);
    if (!scene) return;
    scene->loaded = true;
    // Done before the build, so activeSceneChanged is raised ahead of the new objects' Awake.
    if (op.mode == LoadSceneMode::Single || activeScene_ == 0) SetActiveScene(op.handle);
    BeginBuild(op.handle);
    try {
        if (op.builder) op.builder(Scene(op.handle));
    } catch (...) {
        // The depth must come back down even when the builder throws, or objects made later would
        // be held back for good.
        EndBuild();
        throw;
    }
    EndBuild();
    sceneLoaded.Raise(Scene(op.handle), op.mode);
}

void Runtime::ProcessSceneOperations() {
    // One pass, first queued first; operations queued by callbacks wait for the next frame.
    std::vector<PendingSceneOp*> ops;
    // The entries live on the heap and are erased only at the end of this method, so the pointers
    // stay valid when callbacks queue more operations.
    for (auto& op : sceneOps_) ops.push_back(op.get());
    for (PendingSceneOp* op : ops) {
        // An operation queued in frame 5 runs in frame 6 at the earliest.
        if (op->queuedFrame >= frameCount_) continue;
        if (op->kind == PendingSceneOp::Kind::Unload) {
            RemoveScene(op->handle);
            op->op->Complete();
            op->handle = -1;  // finished
            continue;
        }
        if (!op->loaded) {
            op->loaded = true;
            // Progress rests at 0.9 for as long as the caller holds back activation, which is
            // tried again every frame; Complete sets it to 1.
            op->op->progress_ = 0.9f;
        }
        if (!op->op->allowSceneActivation()) continue;
        if (!FindScene(op->handle)) {
            // Unloaded before it activated.
            op->op->Complete();
            op->handle = -1;
            continue;
        }
        ActivateLoadedScene(*op);
        op->op->Complete();
        op->handle = -1;
    }
    std::erase_if(sceneOps_, [](const std::unique_ptr<PendingSceneOp>& op) { return op->handle == -1; });
}

}  // namespace engine
