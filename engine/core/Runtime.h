#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;

// Points of the frame where engine systems (input, physics, tweens, animators, cameras, rendering) plug in.
enum class FramePhase { Input, Timers, FixedStep, Tweens, Animation, Cameras, Render };

// Per-runtime state of an engine system; made on first use, destroyed with the runtime after the objects.
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
};

// The running engine: objects, scenes, time, routines and the frame loop. One exists at a time; the
// headless runner, the desktop front end and the test harness each own one.
//
// Frame order: input, scene operations, timers, main-thread queue, pending Start, fixed steps (FixedUpdate,
// physics, fixed-step routines), pending Start, Update, routines, tweens, animators, LateUpdate, cameras,
// render, end-of-frame routines, deferred destroys.
class Runtime {
public:
    explicit Runtime(std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    static Runtime& Require();  // throws std::logic_error when no engine runs

    void Step();  // one frame

    // Time.
    const Clock& clock() const { return *clock_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step);
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const { return clock_->Seconds() - startSeconds_; }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    RoutineScheduler& routines() { return routines_; }

    // Engine systems.
    std::uint64_t AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(std::uint64_t id);
    template <class T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            auto made = std::make_unique<T>();
            T* raw = made.get();
            services_.emplace(typeid(T), raw);
            serviceOrder_.push_back(std::move(made));
            return *raw;
        }
        return *static_cast<T*>(it->second);
    }
    // The service when it was made already, else null (never makes one).
    template <class T>
    T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Counts for tests and benchmarks.
    std::size_t UpdateListSize() const;
    std::size_t PendingDestroyCount() const { return pendingDestroy_.size(); }

    // --- used by GameObject, Behaviour, SceneManager and Templates ---
    void OnGameObjectCreated(GameObject* go, Transform* parent);
    void OnComponentAdded(GameObject* go);
    void RefreshHierarchy(GameObject* go);  // after activation changes
    void RefreshBehaviour(Behaviour* behaviour);
    void ForgetBehaviour(Behaviour* behaviour);  // a script is being deleted
    void RequestDestroy(Object* object);
    void DestroyNow(Object* object);
    void MoveToPersistentScene(GameObject* go);
    void DetachRoot(GameObject* go);
    void AttachRoot(GameObject* go, int sceneHandle);

    struct SceneRecord {
        int handle = 0;
        std::string name;
        int buildIndex = -1;
        bool loaded = false;
        std::vector<GameObject*> roots;
    };
    SceneRecord* FindScene(int handle);
    const std::vector<std::unique_ptr<SceneRecord>>& scenes() const { return scenes_; }
    int activeSceneHandle() const { return activeScene_; }
    bool SetActiveScene(int handle);
    int persistentSceneHandle() const { return persistentScene_; }
    int CreateSceneRecord(const std::string& name, int buildIndex);

    AsyncOperationPtr QueueLoad(const std::string& name, int buildIndex, const SceneBuilder& builder,
                                LoadSceneMode mode);
    AsyncOperationPtr QueueUnload(int handle);

    // While a scene or template is built, Awake/OnEnable wait until the outermost build ends.
    void BeginBuild(int sceneHandle);
    void EndBuild();
    int buildSceneHandle() const { return buildScene_.empty() ? activeScene_ : buildScene_.back(); }

    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

private:
    enum HookList { kFixed = 0, kUpdate = 1, kLate = 2 };

    void AddToList(Behaviour* b, HookList list);
    void RemoveFromList(Behaviour* b, HookList list);
    void RemoveFromAllLists(Behaviour* b);
    // No more hooks or routines from now on; OnDisable when the behaviour was live.
    void Retire(Behaviour* b);
    // From a destroy request on, the component gets no more hooks and runs no routines.
    void MarkForDestroy(Component* component);
    void RunList(HookList list);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunPhaseHooks(FramePhase phase);
    void ProcessSceneOperations();
    void FlushDestroys();
    void CompactLists();
    void TearDownGameObject(GameObject* go);
    void DeleteGameObject(GameObject* go);
    void DestroySceneObjects(SceneRecord& scene);
    void RemoveScene(int handle);
    void ActivateLoadedScene(struct PendingSceneOp& op);

    std::shared_ptr<Clock> clock_;
    double startSeconds_ = 0.0;
    double lastSeconds_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    int frameCount_ = 0;
    bool inFixedStep_ = false;

    RoutineScheduler routines_;

    std::vector<Behaviour*> lists_[3];
    bool listsDirty_ = false;
    std::vector<Behaviour*> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;  // ids: DestroyImmediate may free one first

    std::vector<std::unique_ptr<SceneRecord>> scenes_;
    int nextSceneHandle_ = 1;
    int activeScene_ = 0;
    int persistentScene_ = 0;
    std::vector<std::unique_ptr<struct PendingSceneOp>> sceneOps_;

    std::vector<int> buildScene_;
    int buildDepth_ = 0;
    std::vector<GameObject*> builtObjects_;

    struct PhaseHook {
        std::uint64_t id;
        FramePhase phase;
        std::function<void()> hook;
    };
    std::vector<PhaseHook> phaseHooks_;
    std::uint64_t nextHookId_ = 1;

    std::unordered_map<std::type_index, RuntimeService*> services_;
    std::vector<std::unique_ptr<RuntimeService>> serviceOrder_;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
