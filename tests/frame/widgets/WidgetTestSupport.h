#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace widgettest {

// Objects made inside a scope wake together at its end, as they do when a scene is built, so their scene
// data is set before their hooks run.
class BuildScope {
public:
    BuildScope() { engine::Runtime::Require().BeginBuild(engine::Runtime::Require().activeSceneHandle()); }
    ~BuildScope() { engine::Runtime::Require().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

inline engine::GameObject* Element(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go);
    return go;
}

}  // namespace widgettest
