/*
 * Drives OnLazyUpdate from a coroutine that does not own its manager. StartLazyUpdate hands
 * LazyUpdateLoop a weak handle and a token of lazyUpdatedCTS; StopLazyUpdate cancels that source,
 * which the loop notices after its wait. Start it only once a shared_ptr owns the manager, since
 * weak_from_this is empty before that and the loop would end at its first tick.
 */
#include "meta/hub/GameplayManagerComponent.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tasks/Delay.h"
#include "online/AzureSdk.h"

namespace {

constexpr double kLazyUpdateSeconds = 1.0;

}  // namespace

GameplayManagerComponent::GameplayManagerComponent(std::shared_ptr<AzureSdk> azureSdk,
                                                   AsyncResponseHandler errorHandler)
    : azureSdk(std::move(azureSdk)), errorHandler(std::move(errorHandler)) {}

void GameplayManagerComponent::Finalize() {
    StopLazyUpdate();
}

void GameplayManagerComponent::StartLazyUpdate() {
    engine::Task<> loop = LazyUpdateAsync();
    (void)loop;
}

void GameplayManagerComponent::StopLazyUpdate() {
    if (!lazyUpdatedCTS.IsCancellationRequested()) lazyUpdatedCTS.Cancel();
}

engine::Task<> GameplayManagerComponent::LazyUpdateAsync() {
    return LazyUpdateLoop(weak_from_this(), lazyUpdatedCTS.Token());
}

engine::Task<> GameplayManagerComponent::LazyUpdateLoop(std::weak_ptr<GameplayManagerComponent> manager,
                                                        engine::CancellationToken token) {
    while (true) {
        engine::Task<> waiting = engine::Delay(kLazyUpdateSeconds, token);
        auto waited = engine::WhenCompleted(waiting);
        co_await waited;
        // Both are tested because the stop may come after the wait has finished but before the
        // loop resumes.
        if (!waiting.IsCompletedSuccessfully() || token.IsCancellationRequested()) co_return;
        // Owned for one tick only: declared outside the loop, this would keep the manager alive
        // through each wait.
        std::shared_ptr<GameplayManagerComponent> self = manager.lock();
        if (!self) co_return;
        try {
            self->OnLazyUpdate();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("A manager's update loop ended: ") + e.what());
            co_return;
        } catch (...) {
            engine::Log::Error("A manager's update loop ended on an unknown failure");
            co_return;
        }
    }
}
