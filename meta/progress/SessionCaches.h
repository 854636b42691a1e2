#pragma once

#include <memory>

#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

// The session's client and its cached game profile as the persistent managers reach them; null before the
// session owner has made its client or before login. Main thread only.
namespace session_caches {

inline std::shared_ptr<AzureSdk> Sdk() {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->SDK() : nullptr;
}

// The client's own game profile, which local records change in place.
inline Online::Server::Models::GameProfile* CachedGameProfile() {
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    const auto& profile = sdk ? sdk->userProfileCache() : nullptr;
    return profile ? profile->gameProfile.get() : nullptr;
}

}  // namespace session_caches
