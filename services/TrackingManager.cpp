// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "services/TrackingManager.h"

#include "frame/prefs/DeviceIdHelper.h"
#include "services/ConsentManager.h"

void TrackingManager::OnAwake() {
    ITrackingSink::SetInstance(this);
    StartRoutine(WaitForPrivacyChecks());
}

void TrackingManager::OnSingletonDestroy() {
    if (ITrackingSink::Instance() == this) ITrackingSink::SetInstance(nullptr);
}

engine::Routine TrackingManager::WaitForPrivacyChecks() {
    // Nothing may be tracked before the player has been through the consent step.
    co_await engine::WaitUntil{[] {
        const ConsentManager* consent = ConsentManager::instance();
        return consent != nullptr && consent->HasCompletedPrivacyChecks();
    }};
    userId = DeviceIdHelper::GetDeviceId();
}
