#pragma once

#include <functional>
#include <utility>

#include "frame/spine/CallbackGenerics.h"

// A listener of one event for as long as this object lives: registered when made, removed when it goes,
// however the scope that holds it ends (a routine stopped with its owner, a scene unloaded mid-flight), so
// the event never calls into what the listener captured after that. Its address is its identity.
template <class... Ts>
class ScopedListener {
public:
    ScopedListener(GenericVoidDelegate<Ts...>& event, std::function<void(Ts...)> listener)
        : event_(event), callback_(DelegateCallback<Ts...>::Keyed(this, std::move(listener))) {
        event_.Register(callback_);
    }
    ~ScopedListener() { event_.Unregister(callback_); }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    GenericVoidDelegate<Ts...>& event_;
    DelegateCallback<Ts...> callback_;
};
