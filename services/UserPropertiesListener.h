#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "frame/spine/CallbackGenerics.h"
#include "online/AzureSdk.h"

// A destination's listener on the backend client's user-properties event. It keeps the client it listens
// to, so the listener comes off that very client on Remove or when it goes (a soft reboot makes a new one).
class UserPropertiesListener {
public:
    UserPropertiesListener() = default;
    ~UserPropertiesListener() { Remove(); }
    UserPropertiesListener(const UserPropertiesListener&) = delete;
    UserPropertiesListener& operator=(const UserPropertiesListener&) = delete;

    // Replaces the listener held before; a null client listens to nothing.
    template <auto Method, class T>
    void Listen(std::shared_ptr<AzureSdk> sdk, T* target) {
        Remove();
        if (!sdk) return;
        callback_.emplace(EmptyVoidDelegate::Callback::Bind<Method>(target));
        sdk->OnUserPropertiesCacheUpdated.Register(*callback_);
        source_ = std::move(sdk);
    }
    void Remove() {
        if (source_ && callback_) source_->OnUserPropertiesCacheUpdated.Unregister(*callback_);
        source_.reset();
        callback_.reset();
    }
    bool Active() const { return source_ != nullptr; }

private:
    std::shared_ptr<AzureSdk> source_;
    std::optional<EmptyVoidDelegate::Callback> callback_;
};
