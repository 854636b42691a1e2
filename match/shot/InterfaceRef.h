#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Scene data that links to a component known here only by an interface it implements (its class belongs to
// a part of the match built on top of this one): the component's weak handle, cast on every use, so a
// destroyed component reads as none.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    template <class C>
    requires(std::is_base_of_v<engine::Component, C>&& std::is_base_of_v<I, C>) InterfaceRef(C* component)
        : component_(component) {}

    I* Get() const { return dynamic_cast<I*>(component_.Get()); }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { component_.Reset(); }

private:
    engine::Ref<engine::Component> component_;
};
