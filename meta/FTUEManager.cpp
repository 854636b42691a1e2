// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "meta/FTUEManager.h"

#include "meta/GameplayManagerHost.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

bool FTUEManager::ShouldPlayIntroMatch() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto ftue = online ? online->FtueProfile() : nullptr;
    return ftue && !ftue->introMatchPlayed;
}

void FTUEManager::Update() {
    if (isReady_) return;
    const IOnlineSession* online = IOnlineSession::Instance();
    isReady_ = online && online->FtueProfile() && GameplayManagerHost::exists();
}
