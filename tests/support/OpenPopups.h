#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frame/ui/BasePopup.h"
#include "frame/ui/PopupFactory.h"

namespace test_support {

// The popups of type T the factory has up (not closing), optionally only those showing that description (for
// popups that have one).
template <class T>
std::vector<T*> OpenPopups(const std::optional<std::string>& description = std::nullopt) {
    std::vector<T*> found;
    const PopupFactory* factory = PopupFactory::instance();
    if (factory == nullptr || !factory->canvas) return found;
    for (T* popup : factory->canvas->gameObject()->template GetComponentsInChildren<T>(true)) {
        if (popup->state() == BasePopup::State::Closing || popup->state() == BasePopup::State::Closed)
            continue;
        if constexpr (requires { popup->description; }) {
            if (description && !(popup->description && popup->description->text() == *description)) continue;
        }
        found.push_back(popup);
    }
    return found;
}

}  // namespace test_support
