#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// A component that belongs to one scene: the newest instance wins and destroys the older one's object.
// The slot is never cleared; once the scene is gone the weak handle no longer resolves.
template <class T>
class SceneSingleton : public engine::Behaviour {
public:
    static T* instance() { return _instance.Get(); }
    static bool exists() { return static_cast<bool>(_instance); }

protected:
    SceneSingleton() = default;

    virtual void OnAwake() = 0;

    void Awake() final {
        if (T* older = _instance.Get(); older && older != static_cast<T*>(this))
            engine::Destroy(older->gameObject());
        _instance = static_cast<T*>(this);
        OnAwake();
    }

private:
    static inline engine::Ref<T> _instance;
};
