#pragma once

#include <memory>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "online/AsyncResponseHandler.h"

class AzureSdk;

// Base of the hub's eight managers: the backend client, the error handler every reply goes through, and a
// once-a-second update loop that can be stopped once and never restarts. Managers are made by the hub with
// std::make_shared (the loop follows the manager through a weak handle, so a manager that is gone is never
// called). Main thread only.
class GameplayManagerComponent : public std::enable_shared_from_this<GameplayManagerComponent> {
public:
    GameplayManagerComponent(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);
    virtual ~GameplayManagerComponent() = default;
    GameplayManagerComponent(const GameplayManagerComponent&) = delete;
    GameplayManagerComponent& operator=(const GameplayManagerComponent&) = delete;

    // The destruction hook, run by the hub before it lets a manager go: stops the update loop. Overrides do
    // their own clean-up first and then call this one, also when theirs fails.
    virtual void Finalize();

    // Starts the update loop without waiting for it.
    void StartLazyUpdate();
    // Ends the update loop at its next wait; a loop started later ends after its first wait.
    void StopLazyUpdate();
    // The update loop: a one-second wait, then OnLazyUpdate, until stopped. An exception from OnLazyUpdate
    // ends it (logged); it is not restarted.
    engine::Task<> LazyUpdateAsync();

    const std::shared_ptr<AzureSdk>& AzureSdkClient() const { return azureSdk; }
    const AsyncResponseHandler& ErrorHandler() const { return errorHandler; }

protected:
    // The once-a-second hook; nothing in the base.
    virtual void OnLazyUpdate() {}

    std::shared_ptr<AzureSdk> azureSdk;
    AsyncResponseHandler errorHandler;
    engine::CancellationTokenSource lazyUpdatedCTS;

private:
    static engine::Task<> LazyUpdateLoop(std::weak_ptr<GameplayManagerComponent> manager,
                                         engine::CancellationToken token);
};
