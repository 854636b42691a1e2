/*
 * Answers each Scene query by looking the handle up again in the current Runtime, so a handle
 * whose record is gone yields defaults instead of stale data.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Null for handle 0, which a default-constructed Scene holds, and also when no Runtime is current.
Runtime::SceneRecord* Record(int handle) {
    Runtime* runtime = Runtime::Current();
    return runtime && handle != 0 ? runtime->FindScene(handle) : nullptr;
}

}  // namespace

bool Scene::IsValid() const {
    return Record(handle_) != nullptr;
}
bool Scene::isLoaded() const {
    auto* r = Record(handle_);
    return r && r->loaded;
}
std::string Scene::name() const {
    auto* r = Record(handle_);
    return r ? r->name : std::string();
}
int Scene::buildIndex() const {
    auto* r = Record(handle_);
    return r ? r->buildIndex : -1;
}
int Scene::rootCount() const {
    auto* r = Record(handle_);
    return r ? static_cast<int>(r->roots.size()) : 0;
}
// Copies the list, so later root changes don't show in it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* r = Record(handle_);
    return r ? r->roots : std::vector<GameObject*>{};
}

}  // namespace engine
