/*
 * Drives the start-up, ageing and shutdown that the ranking managers share, while derived classes
 * supply the loads. Initialize awaits the profile check, then starts one periodic loop and
 * registers the profile listener. Each tick of the loop compares lastRefreshedTime with the clock
 * and calls LoadStaleDataAsync when the stamp is too old. Successful loads report through
 * MarkLoaded, which renews that stamp.
 */
#include "meta/competition/RankingManagerBase.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/text/TimeSpan.h"
#include "frame/spine/TimerUtility.h"
#include "meta/competition/PeriodicCheck.h"
#include "online/AzureSdk.h"

// The stamp starts a day in the past, beyond the 30-minute limit, so the first periodic check
// loads unless MarkLoaded has run before it.
RankingManagerBase::RankingManagerBase(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)),
      lastRefreshedTime(TimerUtility::CurrentTime() - engine::TimeSpan::FromDays(1)) {}

RankingManagerBase::~RankingManagerBase() {
    StopListening();
}

// The event is registered with a raw `this`, so the destructor calls this too; listening_ makes
// repeated calls harmless.
void RankingManagerBase::StopListening() {
    if (!listening_ || !azureSdk) return;
    azureSdk->OnUserProfileCacheUpdated.Unregister<&RankingManagerBase::OnProfileRefresh>(this);
    listening_ = false;
}

void RankingManagerBase::Finalize() {
    try {
        StopListening();
        StopPeriodicRefresh();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A ranking manager's clean-up failed: ") + e.what());
    }
    GameplayManagerComponent::Finalize();
}

void RankingManagerBase::StopPeriodicRefresh() {
    if (!periodicRefreshCTS.IsCancellationRequested()) periodicRefreshCTS.Cancel();
}

engine::Task<> RankingManagerBase::Initialize() {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    if (isLoaded_) co_return;
    engine::Task<> checking = CheckProfileAsync();
    auto checked = engine::WhenCompleted(checking);
    // WhenCompleted lets a faulted check be logged here instead of thrown, so the loop and the
    // listener still start.
    co_await checked;
    if (checking.IsFaulted())
        engine::Log::Error("A ranking profile check failed: " + checking.ErrorMessage());
    if (!periodicRefreshStarted_) {
        periodicRefreshStarted_ = true;
        engine::Task<> refreshing = PeriodicCheck::Run(
            std::weak_ptr<RankingManagerBase>(std::static_pointer_cast<RankingManagerBase>(self)),
            periodicRefreshCTS.Token(), refreshCheckPeriodSeconds,
            [](RankingManagerBase& manager) { return manager.RefreshIfStaleAsync(); }, "ranking refresh");
        (void)refreshing;
    }
    if (!listening_ && azureSdk) {
        azureSdk->OnUserProfileCacheUpdated.Register<&RankingManagerBase::OnProfileRefresh>(this);
        listening_ = true;
    }
    isLoaded_ = true;
}

engine::Task<> RankingManagerBase::RefreshIfStaleAsync() {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    const engine::TimeSpan since = TimerUtility::CurrentTime() - lastRefreshedTime;
    // The absolute value also makes data stale when the clock was set back by more than 30
    // minutes.
    if (std::abs(since.Ticks()) <= refreshPeriodSeconds * engine::TimeSpan::TicksPerSecond) co_return;
    engine::Task<> loading = LoadStaleDataAsync();
    co_await loading;
}

void RankingManagerBase::MarkLoaded(EmptyVoidDelegate& updated) {
    lastRefreshedTime = TimerUtility::CurrentTime();
    try {
        updated.NotifyAction();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A listener of a ranking update failed: ") + e.what());
    }
    isLoaded_ = true;
}
