#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

// The game's event objects. An event keeps an ordered list of listeners; every event that has listeners is
// also listed in CallbacksHolder, so a soft reboot can drop every listener of the game in one call.
// Main thread only: nothing here takes a lock.

class RemovableDelegate {
public:
    RemovableDelegate() = default;
    RemovableDelegate(const RemovableDelegate&) = delete;
    RemovableDelegate& operator=(const RemovableDelegate&) = delete;
    // An event that goes away takes every registry entry of itself along, so the registry never points at
    // a dead event (events can be members of managers that are destroyed on reboot).
    virtual ~RemovableDelegate();

    virtual void UnregisterAll() = 0;
};

class CallbacksHolder {
public:
    static void RegisterDelegate(RemovableDelegate* callback);
    // Removes the first occurrence only; an event may be listed more than once.
    static void UnregisterDelegate(RemovableDelegate* callback);
    // Clears every listed event in list order, then leaves the registry empty.
    static void UnregisterAllDelegates();

    static const std::vector<RemovableDelegate*>& AllDelegates() { return allDelegates(); }

private:
    friend class RemovableDelegate;
    static void ForgetDelegate(RemovableDelegate* callback);
    static std::vector<RemovableDelegate*>& allDelegates();
};

// A listener: a target and a method. Two listeners are equal when both name the same target and the same
// method, so a listener made afresh for an object and method unregisters the registration made earlier.
template <class... Ts>
class DelegateCallback {
public:
    // A member function of `target`. The method is a template argument, so no allocation is needed; its
    // identity is the address of the call thunk made for that method.
    template <auto Method, class T>
    static DelegateCallback Bind(T* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind takes a member function");
        static_assert(std::is_invocable_v<decltype(Method), T*, Ts...>,
                      "the method cannot be called with the event's payload");
        if (target == nullptr) throw std::invalid_argument("listener target is null");
        // Identity is taken at the class that declares the method, so binding through a derived pointer
        // and through a base pointer name the same listener.
        using Owner = typename MemberOwner<decltype(Method)>::type;
        DelegateCallback callback;
        callback.target_ = const_cast<Owner*>(static_cast<const Owner*>(target));
        callback.thunk_ = &MemberThunk<Method, Owner>;
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<T>>) {
            // A destroyed engine object can never be called safely; its id tells us when it is gone.
            callback.targetId_ = static_cast<const engine::Object*>(target)->GetInstanceId();
        }
        return callback;
    }

    // A free or static function; there is no target.
    template <auto Function>
    static DelegateCallback Static() {
        static_assert(std::is_invocable_v<decltype(Function), Ts...>,
                      "the function cannot be called with the event's payload");
        DelegateCallback callback;
        callback.thunk_ = &StaticThunk<Function>;
        return callback;
    }

    // Any callable (lambdas); `key` is its identity, typically the owning object.
    static DelegateCallback Keyed(const void* key, std::function<void(Ts...)> function) {
        if (key == nullptr) throw std::invalid_argument("listener key is null");
        if (!function) throw std::invalid_argument("listener function is empty");
        DelegateCallback callback;
        callback.target_ = const_cast<void*>(key);
        callback.function_ = std::make_shared<const std::function<void(Ts...)>>(std::move(function));
        return callback;
    }

    const void* Target() const { return target_; }

    // False once a bound engine object has been destroyed.
    bool IsTargetAlive() const { return !targetId_ || engine::IsAlive(targetId_); }

    void Invoke(Ts... args) const {
        if (function_)
            (*function_)(args...);
        else
            thunk_(target_, args...);
    }

    friend bool operator==(const DelegateCallback& a, const DelegateCallback& b) {
        return a.target_ == b.target_ && a.thunk_ == b.thunk_;
    }

private:
    using Thunk = void (*)(void*, Ts...);

    template <class M>
    struct MemberOwner;
    template <class R, class C>
    struct MemberOwner<R C::*> {
        using type = C;
    };

    DelegateCallback() = default;

    template <auto Method, class T>
    static void MemberThunk(void* target, Ts... args) {
        std::invoke(Method, static_cast<T*>(target), args...);
    }
    template <auto Function>
    static void StaticThunk(void*, Ts... args) {
        std::invoke(Function, args...);
    }

    void* target_ = nullptr;
    Thunk thunk_ = nullptr;  // null for a keyed listener
    std::shared_ptr<const std::function<void(Ts...)>> function_;
    engine::ObjectId targetId_{};
};

// An event with zero, one or two payloads. Payload types are passed to listeners as given: records as
// pointers, lists as const references, numbers, strings and enumerations by value.
template <class... Ts>
class GenericVoidDelegate final : public RemovableDelegate {
public:
    using Callback = DelegateCallback<Ts...>;
    using OnDelegatedAction = Callback;

    constexpr GenericVoidDelegate() = default;
    ~GenericVoidDelegate() override = default;

    // A listener registered twice is called twice.
    void Register(Callback listener) {
        if (delegateCallback == nullptr || delegateCallback->empty()) CallbacksHolder::RegisterDelegate(this);
        Mutable().push_back(std::move(listener));
    }
    template <auto Method, class T>
    void Register(T* target) {
        Register(Callback::template Bind<Method>(target));
    }

    // Removes the last equal registration; without one nothing changes.
    void Unregister(const Callback& listener) {
        if (delegateCallback == nullptr) return;
        const std::vector<Callback>& list = *delegateCallback;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i] == listener) {
                std::vector<Callback>& editable = Mutable();
                editable.erase(editable.begin() + static_cast<std::ptrdiff_t>(i));
                if (editable.empty()) CallbacksHolder::UnregisterDelegate(this);
                return;
            }
        }
    }
    template <auto Method, class T>
    void Unregister(T* target) {
        Unregister(Callback::template Bind<Method>(target));
    }

    // Calls the listeners as they stood when the call began, in registration order. A listener whose
    // engine object has been destroyed is skipped. An exception from a listener ends the notification and
    // reaches the caller.
    void NotifyAction(Ts... args) {
        if (delegateCallback == nullptr || delegateCallback->empty()) return;
        // Sharing the list makes it the snapshot: changes made by listeners copy it first.
        std::shared_ptr<const std::vector<Callback>> snapshot = delegateCallback;
        for (const Callback& listener : *snapshot) {
            if (listener.IsTargetAlive()) listener.Invoke(args...);
        }
    }

    // Drops every listener; the registry entry stays.
    void UnregisterAll() override { delegateCallback.reset(); }

    std::size_t ListenerCount() const { return delegateCallback ? delegateCallback->size() : 0; }
    bool HasListeners() const { return ListenerCount() != 0; }

private:
    std::vector<Callback>& Mutable() {
        // Copy on write: a running notification keeps its own reference to the old list.
        if (delegateCallback == nullptr)
            delegateCallback = std::make_shared<std::vector<Callback>>();
        else if (delegateCallback.use_count() > 1)
            delegateCallback = std::make_shared<std::vector<Callback>>(*delegateCallback);
        return *delegateCallback;
    }

    std::shared_ptr<std::vector<Callback>> delegateCallback;
};

using EmptyVoidDelegate = GenericVoidDelegate<>;
