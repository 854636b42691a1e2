/*
 * Keeps a process-wide table of scene builders and forwards scene requests to the running Runtime.
 * Loads look a builder up in the table and queue it on the Runtime, while queries search the
 * Runtime's own scene records. The table is independent of any Runtime, so scenes can be
 * registered before one exists; the calls that reach Runtime::Require throw without one.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct RegisteredScene {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
};

std::vector<RegisteredScene>& Registry() {
    static std::vector<RegisteredScene> registry;
    return registry;
}

// The pointer goes into the registry vector, so it must not be used after a registration or clear.
const RegisteredScene* FindByName(const std::string& name) {
    for (const auto& s : Registry())
        if (s.name == name) return &s;
    return nullptr;
}

const RegisteredScene* FindByIndex(int buildIndex) {
    for (const auto& s : Registry())
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    if (const RegisteredScene* existing = FindByName(name)) {
        // Re-registering a name keeps its build index and replaces only the builder.
        RegisterScene(name, existing->buildIndex, std::move(builder));
        return;
    }
    int next = 0;
    // One past the highest index in use, so gaps stay unfilled: with 0 and 5 taken, the next is 6.
    // An empty registry gives 0.
    for (const auto& s : Registry()) next = std::max(next, s.buildIndex + 1);
    RegisterScene(name, next, std::move(builder));
}

void SceneManager::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
    auto& registry = Registry();
    // Keeps names and indexes both unique, which can drop two entries: with A at 0 and B at 1,
    // registering A at 1 removes both and leaves index 0 free.
    std::erase_if(registry,
                  [&](const RegisteredScene& s) { return s.name == name || s.buildIndex == buildIndex; });
    registry.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) {
    return FindByName(name) != nullptr;
}

void SceneManager::ClearRegistryForTesting() {
    Registry().clear();
}

// The name is checked before the Runtime is needed, so an unregistered one logs and returns null
// even when no engine runs.
AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    const RegisteredScene* scene = FindByName(name);
    if (!scene) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    return Runtime::Require().QueueLoad(scene->name, scene->buildIndex, scene->builder, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const RegisteredScene* scene = FindByIndex(buildIndex);
    if (!scene) {
        Log::Error("No scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return Runtime::Require().QueueLoad(scene->name, scene->buildIndex, scene->builder, mode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    return Runtime::Require().QueueUnload(scene.handle());
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene scene = GetSceneByName(name);
    // Unlike a failed load, an unknown name returns null without logging.
    if (!scene.IsValid()) return nullptr;
    return UnloadSceneAsync(scene);
}

Scene SceneManager::CreateScene(const std::string& name) {
    return Scene(Runtime::Require().CreateSceneRecord(name, -1));
}

Scene SceneManager::GetActiveScene() {
    return Scene(Runtime::Require().activeSceneHandle());
}

bool SceneManager::SetActiveScene(Scene scene) {
    return Runtime::Require().SetActiveScene(scene.handle());
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    Runtime& runtime = Runtime::Require();
    // The first match in record order wins when names repeat, and a scene still loading can match
    // too.
    for (const auto& s : runtime.scenes())
        if (s->handle != runtime.persistentSceneHandle() && s->name == name) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    Runtime& runtime = Runtime::Require();
    for (const auto& s : runtime.scenes())
        if (s->handle != runtime.persistentSceneHandle() && s->buildIndex == buildIndex && buildIndex >= 0)
            return Scene(s->handle);
    return Scene();
}

int SceneManager::sceneCount() {
    Runtime& runtime = Runtime::Require();
    int count = 0;
    for (const auto& s : runtime.scenes())
        if (s->handle != runtime.persistentSceneHandle()) ++count;
    return count;
}

Scene SceneManager::GetSceneAt(int index) {
    Runtime& runtime = Runtime::Require();
    int i = 0;
    for (const auto& s : runtime.scenes()) {
        if (s->handle == runtime.persistentSceneHandle()) continue;
        // Counts only non-persistent scenes, in step with sceneCount: for records persistent, A,
        // B, index 1 gives B. A negative or too large index falls through to the invalid Scene.
        if (i++ == index) return Scene(s->handle);
    }
    return Scene();
}

Scene SceneManager::DontDestroyOnLoadScene() {
    return Scene(Runtime::Require().persistentSceneHandle());
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Runtime::Require().sceneLoaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return Runtime::Require().sceneUnloaded;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return Runtime::Require().activeSceneChanged;
}

}  // namespace engine
