/*
 * Records each call in the event log and keeps no state, so logging in or initializing does not
 * alter what the kit answers later.
 */
#include "services/kits/DesktopPushKit.h"

#include <nlohmann/json.hpp>

#include "services/kits/KitEventLog.h"

namespace {

constexpr const char* kKit = "push";

}  // namespace

void DesktopPushKit::Initialize(const std::string& appId) {
    KitEventLog::Record(kKit, "Initialize", {{"appIdSet", !appId.empty()}});
}

// Nothing here ever changes, so no listener is ever called.
void DesktopPushKit::AddListeners(Listeners) {
    KitEventLog::Record(kKit, "AddListeners");
}

void DesktopPushKit::RemoveListeners() {
    KitEventLog::Record(kKit, "RemoveListeners");
}

void DesktopPushKit::Login(const std::string& externalId) {
    // The id goes to Conceal before the entry is recorded, and the entry only tells whether one
    // was given.
    KitEventLog::Conceal(externalId);
    KitEventLog::Record(kKit, "Login", {{"externalIdSet", !externalId.empty()}});
}

engine::Task<bool> DesktopPushKit::RequestPermission(bool fallbackToSettings) {
    KitEventLog::Record(kKit, "RequestPermission", {{"fallbackToSettings", fallbackToSettings}});
    // The flag is recorded but does not affect the answer.
    return engine::FromResult(false);
}
