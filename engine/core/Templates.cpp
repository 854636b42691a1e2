/*
 * Maps template names to builder functions in one process-wide table and turns a name into a new
 * object tree. Instantiate creates the root, then lets the builder fill it, with BeginBuild and
 * EndBuild on the Runtime around both steps. A name has to be registered before it can be
 * instantiated.
 */
#include "engine/core/Templates.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::unordered_map<std::string, TemplateBuilder>& Registry() {
    static std::unordered_map<std::string, TemplateBuilder> registry;
    return registry;
}

}  // namespace

void Templates::Register(const std::string& name, TemplateBuilder builder) {
    Registry()[name] = std::move(builder);
}

bool Templates::IsRegistered(const std::string& name) {
    return Registry().count(name) != 0;
}

void Templates::ClearForTesting() {
    Registry().clear();
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Template '" + name + "' is not registered");
        return nullptr;
    }
    Runtime& runtime = Runtime::Require();
    int sceneHandle = parent ? parent->gameObject()->scene().handle() : runtime.activeSceneHandle();
    runtime.BeginBuild(sceneHandle);
    GameObject* root = nullptr;
    try {
        root = GameObject::Create(name, parent);
        // Copying the function keeps it alive while it runs, even if it replaces its own registry
        // entry.
        TemplateBuilder builder = it->second;  // a builder may register templates itself
        builder(*root);
    } catch (...) {
        // A throwing builder must still close the build opened above.
        runtime.EndBuild();
        throw;
    }
    runtime.EndBuild();
    return root;
}

}  // namespace engine
