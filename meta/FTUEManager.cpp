// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/FTUEManager.h"

#include "meta/GameplayManagerHost.h"
#include "online/AzureOnlineManager.h"

bool FTUEManager::ShouldPlayIntroMatch() const {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto ftue = online ? online->FtueProfile() : nullptr;
    return ftue && !ftue->introMatchPlayed;
}

void FTUEManager::Update() {
    if (isReady_) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    isReady_ = online && online->FtueProfile() && GameplayManagerHost::exists();
}
