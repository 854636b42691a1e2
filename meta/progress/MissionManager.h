#pragma once

#include <memory>
#include <utility>

#include "meta/hub/GameplayManagerComponent.h"

// Stand-in until the mission manager lands; it replaces this file with the real manager of the hub. It holds
// nothing yet: the missions are read from the cached profile by their screens.
class MissionManager : public GameplayManagerComponent {
public:
    MissionManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
        : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {}
};
