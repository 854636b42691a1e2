#include "frame/spine/CallbackGenerics.h"

#include <algorithm>

RemovableDelegate::~RemovableDelegate() {
    CallbacksHolder::ForgetDelegate(this);
}

std::vector<RemovableDelegate*>& CallbacksHolder::allDelegates() {
    // Never destroyed: static events are torn down at exit in no fixed order and still take themselves out.
    static auto* registry = new std::vector<RemovableDelegate*>();
    return *registry;
}

void CallbacksHolder::RegisterDelegate(RemovableDelegate* callback) {
    allDelegates().push_back(callback);
}

void CallbacksHolder::UnregisterDelegate(RemovableDelegate* callback) {
    std::vector<RemovableDelegate*>& registry = allDelegates();
    auto it = std::find(registry.begin(), registry.end(), callback);
    if (it != registry.end()) registry.erase(it);
}

void CallbacksHolder::UnregisterAllDelegates() {
    std::vector<RemovableDelegate*>& registry = allDelegates();
    // Taken from the front one at a time: dropping a listener can destroy whatever it captured, and that
    // may register, unregister or destroy other events while we go.
    while (!registry.empty()) {
        RemovableDelegate* callback = registry.front();
        registry.erase(registry.begin());
        callback->UnregisterAll();
    }
}

void CallbacksHolder::ForgetDelegate(RemovableDelegate* callback) {
    std::erase(allDelegates(), callback);
}
