#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace test_support {

// Objects made inside a scope wake together at its end, as they do when a scene or template is built, so
// their scene data is set before their hooks run.
class BuildScope {
public:
    BuildScope() { engine::Runtime::Require().BeginBuild(engine::Runtime::Require().activeSceneHandle()); }
    ~BuildScope() { engine::Runtime::Require().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// A UI element (a RectTransform) at anchored position (0, 0).
inline engine::GameObject* Element(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go);
    return go;
}

}  // namespace test_support
