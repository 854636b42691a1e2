#pragma once

#include "engine/math/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "frame/boot/GameFlowLinks.h"
#include "frame/boot/RebootManager.h"
#include "online/AzureSdkEndpoints.h"

namespace test_support {

// Puts back what a launched game (its launcher, engine and front end already gone) left installed in the
// process: the flow links, the shared random source, the device, the backend addresses and CA file, the
// folders and the reboot flag, so the next launch in the same process starts clean.
inline void ForgetLaunchedGame() {
    GameFlowLinks::Install(nullptr);
    engine::Random::SetShared(nullptr);
    engine::Device::ResetForTesting();
    engine::HttpClient::SetCaFile("");
    AzureSdkEndpoints::SetUserEndpointBaseURL("");
    AzureSdkEndpoints::SetCdnEndpointBaseUrl("");
    engine::Platform::SetPersistentDataPath("");
    engine::Platform::SetTemporaryCachePath("");
    RebootManager::isReboot = false;
}

}  // namespace test_support
