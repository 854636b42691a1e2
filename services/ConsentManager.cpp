// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "services/ConsentManager.h"

#include "engine/platform/Preferences.h"

void ConsentManager::OnAwake() {
    StartRoutine(RunPrivacyChecks());
}

engine::Routine ConsentManager::RunPrivacyChecks() {
    // Only the key's existence counts: the terms box writes it once, on acceptance.
    co_await engine::WaitUntil{[] { return engine::Preferences::HasKey(TosKey); }};
    if (showConsentForm) co_await engine::WaitUntil{[this] { return consentFormFinished_; }};
    // There is no advertising id on this platform to read.
    hasCompletedPrivacyChecks_ = true;
}
