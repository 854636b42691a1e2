/*
 * Builds the hub's managers, runs their asynchronous start-up one step after another and tears
 * them down once. InitializeManagers must come before Initialize, which works on the managers it
 * made. The start-up and Dispose share disposed_: Dispose sets it, and CheckStep reads it after
 * each awaited step, so a run stops between steps, not inside one. isInitialized_ turns true part
 * of the way through, so it does not mean that the later steps are done.
 */
#include "meta/hub/GameplayManager.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "meta/competition/DivisionManager.h"
#include "meta/competition/GlobalRankManager.h"
#include "meta/competition/TournamentManager.h"
#include "meta/economy/BagsManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/LeaderboardManager.h"
#include "meta/progress/LoadoutManager.h"
#include "meta/progress/MissionManager.h"
#include "online/AzureSdk.h"

// Ends a run by throwing, which InitializeRun catches. The step's own failure is tested first, so
// it is logged with the step's name even if the hub has been disposed meanwhile; a disposal after
// a good step ends the run without a log entry.
void GameplayManager::CheckStep(const engine::Task<>& step, const char* name) const {
    if (!step.IsCompletedSuccessfully())
        throw std::runtime_error(std::string(name) + ": " + step.ErrorMessage());
    if (disposed_) throw engine::TaskCanceledException("the hub went during its initialisation");
}

GameplayManager::GameplayManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : azureSdk(std::move(azureSdk)), errorHandler(std::move(errorHandler)) {}

GameplayManager::~GameplayManager() {
    Dispose();
}

void GameplayManager::InitializeManagers() {
    // The constructors of the bags, loadout and missions read the cached profile, which exists by now.
    leaderboardManager = std::make_shared<::LeaderboardManager>(azureSdk, errorHandler);
    bagsManager = std::make_shared<::BagsManager>(azureSdk, errorHandler);
    loadoutManager = std::make_shared<::LoadoutManager>(azureSdk, errorHandler);
    shopManager = std::make_shared<::ShopManager>(azureSdk, errorHandler);
    tournamentManager = std::make_shared<::TournamentManager>(azureSdk, errorHandler);
    missionManager = std::make_shared<::MissionManager>(azureSdk, errorHandler);
    divisionManager = std::make_shared<::DivisionManager>(azureSdk, errorHandler);
    globalRankManager = std::make_shared<::GlobalRankManager>(azureSdk, errorHandler);
    engine::Task<> initializing = Initialize();
    (void)initializing;
}

void GameplayManager::Dispose() {
    if (disposed_) return;
    // Set before the hooks run, so a Finalize that leads back here returns at once.
    disposed_ = true;
    // The copies keep each manager alive through the loop. The members are not cleared, so the
    // accessors still return the managers afterwards.
    const std::shared_ptr<GameplayManagerComponent> managers[] = {
        leaderboardManager, bagsManager,    loadoutManager,  shopManager,
        tournamentManager,  missionManager, divisionManager, globalRankManager};
    for (const auto& manager : managers) {
        if (!manager) continue;
        // A std::exception is caught per manager, so that one failing hook does not keep the rest
        // from running.
        try {
            manager->Finalize();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("A manager's clean-up failed: ") + e.what());
        }
    }
}

engine::Task<> GameplayManager::Initialize() {
    return InitializeRun();
}

engine::Task<> GameplayManager::InitializeRun() {
    // A run may outlive the host (a soft reboot during the start-up): it keeps the hub, and it stops at the
    // next step once the hub has been disposed.
    const std::shared_ptr<GameplayManager> self = shared_from_this();
    engine::Task<> entering = initSemaphore.WaitAsync();
    auto entered = engine::WhenCompleted(entering);
    co_await entered;
    if (!entering.IsCompletedSuccessfully()) co_return;
    engine::SemaphoreSlot slot(initSemaphore);
    // Tested only after entering, so a call that queued behind a running start-up sees its
    // outcome. A run that stopped after the flag was set is not repeated.
    if (isInitialized_) co_return;
    try {
        if (!leaderboardManager) throw std::logic_error("Initialize before InitializeManagers");
        struct Step {
            const char* name;
            std::function<engine::Task<>()> start;
        };
        // Each entry holds a function, not a task, so a step starts only when the one before it
        // has succeeded. The lambdas hold a bare this, which self keeps valid across the waits.
        const Step steps[] = {
            {"leaderboard", [this] { return leaderboardManager->Initialize(); }},
            {"division", [this] { return divisionManager->Initialize(); }},
            // The start-up goes on from here; the other steps run on.
            {nullptr, nullptr},
            {"tournament", [this] { return tournamentManager->Initialize(); }},
            {"global rank", [this] { return globalRankManager->Initialize(); }},
            {"shop",
             [this] { return loadShopAtInit ? shopManager->RefreshShopAsync() : engine::CompletedTask(); }},
        };
        for (const Step& step : steps) {
            if (!step.start) {
                isInitialized_ = true;
                continue;
            }
            engine::Task<> running = step.start();
            auto done = engine::WhenCompleted(running);
            co_await done;
            CheckStep(running, step.name);
        }
    } catch (const engine::TaskCanceledException&) {
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The hub's initialisation stopped: ") + e.what());
    }
}

bool GameplayManager::FinishTournamentMatch(const FreeKicksGameModeData& currentMatch,
                                            std::shared_ptr<MatchData> metaData) {
    if (!tournamentManager) return false;
    const auto [scored, conceded, shots] = tournamentManager->GetProcessedMatchValues(currentMatch);
    return tournamentManager->SendFinishMatch(scored, conceded, shots, std::move(metaData)) ==
           ::TournamentManager::TournamentOpResultEnum::Success;
}

bool GameplayManager::ForfeitTournamentMatch(std::shared_ptr<MatchData> metaData) {
    if (!tournamentManager) return false;
    // The same report as for a finished match, with -1 in place of all three counts. Without
    // managers, or on a result other than Success, the caller gets false.
    return tournamentManager->SendFinishMatch(-1, -1, -1, std::move(metaData)) ==
           ::TournamentManager::TournamentOpResultEnum::Success;
}
