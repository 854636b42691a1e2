#pragma once

#include <functional>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Builds the objects of a scene; objects it creates without a parent become the scene's roots.
using SceneBuilder = std::function<void(Scene)>;

// Scenes by name and build index. The registry is process-wide; loaded scenes belong to the running engine.
class SceneManager {
public:
    // Build index = order of registration unless given. Registering a name again replaces its builder.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    static void ClearRegistryForTesting();

    // The load completes on a later frame: progress 0 now, 0.9 once loaded; activation (and progress 1,
    // isDone) follows when allowSceneActivation is set. Single mode then replaces every loaded scene except
    // the one that survives loads. An unknown name logs an error and returns null.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Completes on the next frame. Unloading the last loaded scene is refused (null).
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    // A new empty scene, loaded at once; no builder involved.
    static Scene CreateScene(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();  // loaded scenes, without the one that survives loads
    static Scene GetSceneAt(int index);
    static Scene DontDestroyOnLoadScene();

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine
