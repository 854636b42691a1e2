/*
 * Asks for the current container on every call and keeps no pointer to it between taps.
 */
#include "menus/home/MenuEntryGate.h"

#include <string>

#include "engine/core/Log.h"

BaseUIContainer* MenuEntryGate::Container(UIPanel target, std::string_view control) {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container != nullptr && container->IsPanelSupported(target)) return container;
    // The flag belongs to the gate, not the target: a second missing panel asked for through the
    // same gate is not logged.
    if (!logged_) {
        logged_ = true;
        engine::Log::Info(std::string(control) + ": this menu has no " + UIPanelName(target) + " (" +
                          std::to_string(static_cast<int>(target)) + ") yet; the control does nothing");
    }
    return nullptr;
}
