#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Delivers UI events to handler interfaces. A handler is an enabled component on an active object that
// implements the interface. An exception thrown by a handler is logged and does not stop the others or
// the event system.
class ExecuteEvents {
public:
    template <class T>
    static bool CanHandle(const GameObject* go) {
        return !Handlers<T>(go).empty();
    }

    // The object itself or its nearest ancestor that handles T; null when none does.
    template <class T>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<T>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Calls fn on every handler of T on the object; true when there was at least one.
    template <class T, class Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        std::vector<Ref<Component>> targets;
        for (T* handler : Handlers<T>(go)) targets.emplace_back(dynamic_cast<Component*>(handler));
        bool any = false;
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!c || (b && !b->isActiveAndEnabled())) continue;
            T* handler = dynamic_cast<T*>(c);
            if (!handler) continue;
            any = true;
            try {
                fn(*handler);
            } catch (const std::exception& e) {
                Log::Error("UI handler on '" + c->name() + "' threw: " + e.what());
            } catch (...) {
                Log::Error("UI handler on '" + c->name() + "' threw an unknown exception");
            }
        }
        return any;
    }

    // Execute on the nearest object from go upwards that handles T; returns that object, or null.
    template <class T, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<T>(go);
        if (!target) return nullptr;
        Ref<GameObject> keep(target);
        Execute<T>(target, fn);
        return keep.Get();
    }

private:
    template <class T>
    static std::vector<T*> Handlers(const GameObject* go) {
        std::vector<T*> out;
        if (!go || go->IsDestroying() || !go->activeInHierarchy()) return out;
        for (T* handler : go->GetComponents<T>()) {
            auto* b = dynamic_cast<Behaviour*>(handler);
            if (b && !b->isActiveAndEnabled()) continue;
            out.push_back(handler);
        }
        return out;
    }
};

}  // namespace engine
