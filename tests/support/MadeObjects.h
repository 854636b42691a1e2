#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace test_support {

// Components a test makes, each on an object of its own: set up while the object is off, then woken (so
// Awake sees the setup). DestroyAll takes the objects still alive, in the order they were made.
class MadeObjects {
public:
    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& setUp = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        T* component = go->AddComponent<T>();
        if (setUp) setUp(*component);
        go->SetActive(true);
        objects_.emplace_back(go);
        return component;
    }

    void DestroyAll() {
        for (const engine::Ref<engine::GameObject>& object : objects_)
            if (engine::GameObject* go = object.Get()) engine::DestroyImmediate(go);
        objects_.clear();
    }

private:
    std::vector<engine::Ref<engine::GameObject>> objects_;
};

}  // namespace test_support
