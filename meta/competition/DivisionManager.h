#pragma once

#include <memory>
#include <vector>

#include "engine/tasks/Task.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/LeaderboardRecords.h"

// Stand-in until the division manager lands; it replaces this file with the real manager of the hub,
// keeping these members. Its start-up loads the player's division board once; failures stay silent. There
// is no periodic refresh yet.
class DivisionManager : public GameplayManagerComponent {
public:
    using DivisionLeaderboardEntry = Online::Server::Models::DivisionLeaderboardEntry;

    DivisionManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    engine::Task<> Initialize();
    // Ends the periodic refresh; a soft reboot calls it with StopLazyUpdate.
    void StopPeriodicRefresh() {}

    bool IsLoaded() const { return isLoaded_; }
    const std::vector<DivisionLeaderboardEntry>& CachedLeaderboard() const { return cachedLeaderboard_; }

private:
    bool isLoaded_ = false;
    std::vector<DivisionLeaderboardEntry> cachedLeaderboard_;
};
