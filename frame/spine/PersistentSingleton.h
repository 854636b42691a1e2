#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "frame/spine/GlobalCallbacks.h"

// A manager that lives for the whole run: the first instance wins the slot, survives scene loads and is
// reset when a soft reboot is announced. A later duplicate destroys its own object without running OnAwake.
// The slot is a weak handle, so an instance whose object was destroyed counts as absent everywhere.
template <class T>
class PersistentSingleton : public engine::Behaviour {
public:
    static T* instance() { return _instance.Get(); }
    static bool exists() { return static_cast<bool>(_instance); }

protected:
    PersistentSingleton() = default;

    // The derived manager's start hook; runs once, when this instance has won the slot.
    virtual void OnAwake() = 0;
    // What the manager does when a soft reboot is announced.
    virtual void ResetInstance() = 0;
    // Teardown of the instance that held the slot; a losing duplicate never runs it.
    virtual void OnSingletonDestroy() {}

    void Awake() final {
        if (_instance) {
            engine::Destroy(gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        won_ = true;
        engine::DontDestroyOnLoad(gameObject());
        OnAwake();
        GlobalCallbacks::OnRebootGame.template Register<&PersistentSingleton::OnReboot>(this);
    }

    void OnDestroy() final {
        GlobalCallbacks::OnRebootGame.template Unregister<&PersistentSingleton::OnReboot>(this);
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
        if (won_) OnSingletonDestroy();
    }

private:
    // A failing reset must not keep the other managers from resetting.
    void OnReboot() {
        try {
            ResetInstance();
        } catch (...) {
        }
    }

    static inline engine::Ref<T> _instance;
    bool won_ = false;
};
