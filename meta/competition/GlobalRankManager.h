#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/LeaderboardRecords.h"

// Stand-in until the global rank manager lands; it replaces this file with the real manager of the hub,
// keeping these members. Its start-up loads the global ranking once when the player has career points;
// failures stay silent. There is no periodic refresh yet.
class GlobalRankManager : public GameplayManagerComponent {
public:
    using GenericLeaderboardEntry = Online::Server::Models::GenericLeaderboardEntry;

    GlobalRankManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    engine::Task<> Initialize();
    // Ends the periodic refresh; a soft reboot calls it with StopLazyUpdate.
    void StopPeriodicRefresh() {}

    bool IsLoaded() const { return isLoaded_; }
    const std::vector<GenericLeaderboardEntry>& TopRanks() const { return topRanks_; }

private:
    bool isLoaded_ = false;
    std::vector<GenericLeaderboardEntry> topRanks_;
};
