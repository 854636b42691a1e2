#pragma once

#include <cstdint>
#include <memory>

#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "frame/spine/CallbackGenerics.h"
#include "meta/hub/GameplayManagerComponent.h"

// What the division and global rank managers share: a start-up that checks the player's profile, listens to
// its changes and starts a periodic refresh that loads again when the data are older than 30 minutes
// (checked every ten seconds; failed loads leave the time stamp old, so the next check tries again), one
// gate for the manager's requests, and the load time stamp. Neither uses the base's update loop. Main thread
// only.
class RankingManagerBase : public GameplayManagerComponent {
public:
    static constexpr std::int64_t refreshPeriodSeconds = 30 * 60;
    static constexpr double refreshCheckPeriodSeconds = 10.0;

    ~RankingManagerBase() override;

    // Unless loaded already: the profile check (awaited), the periodic refresh (not awaited), the profile
    // listener; then IsLoaded, whether or not a load succeeded.
    engine::Task<> Initialize();
    // Ends the periodic refresh; a soft reboot calls it with StopLazyUpdate.
    void StopPeriodicRefresh();
    // Stops listening to the profile and the periodic refresh, then the base hook.
    void Finalize() override;
    // The listener of the client's profile event.
    virtual void OnProfileRefresh() = 0;

    bool IsLoaded() const { return isLoaded_; }

protected:
    RankingManagerBase(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    // Initialize's check of the profile.
    virtual engine::Task<> CheckProfileAsync() = 0;
    // The periodic refresh's load.
    virtual engine::Task<> LoadStaleDataAsync() = 0;
    // After a successful load: the time stamp, the manager's event, IsLoaded.
    void MarkLoaded(EmptyVoidDelegate& updated);

    engine::AsyncSemaphore getDataSemaphore{1, 1};

private:
    engine::Task<> RefreshIfStaleAsync();
    void StopListening();

    engine::DateTime lastRefreshedTime;
    engine::CancellationTokenSource periodicRefreshCTS;
    bool isLoaded_ = false;
    bool listening_ = false;
    bool periodicRefreshStarted_ = false;
};
