/*
 * Sends league results and forfeits through one shared coroutine, PostAsync, and keeps the reply.
 * A semaphore admits one post at a time; the post clears the old reply, waits for the server,
 * stores the new reply if there is one, notes the match id and then raises the global event.
 * Listeners therefore find the reply and the id already in place.
 */
#include "meta/hub/LeaderboardManager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "meta/hub/MatchReports.h"
#include "online/AzureSdk.h"

namespace {

// An exception from a listener is logged here, so that it does not fault the task of a post that
// has already ended.
void AnnounceResults() {
    try {
        GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.NotifyAction();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A listener of the league result failed: ") + e.what());
    }
}

}  // namespace

LeaderboardManager::LeaderboardManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {}

engine::Task<> LeaderboardManager::Initialize() {
    if (!isInitialized_) isInitialized_ = true;
    return engine::CompletedTask();
}

std::shared_ptr<const LeaderboardManager::MatchResult> LeaderboardManager::lastMatchResult() const {
    return leagueMatchFinishedResponse_ ? leagueMatchFinishedResponse_->matchResult : nullptr;
}

engine::Task<> LeaderboardManager::OnGameFinishedAsync(std::shared_ptr<LeagueMatchFinishedRequest> request) {
    return PostAsync(std::move(request), false);
}

engine::Task<> LeaderboardManager::ForfeitMatch(std::shared_ptr<FreeKicksGameModeData> matchModel) {
    // This is not a coroutine, so the exception reaches the caller directly instead of sitting in
    // the returned task.
    if (!matchModel) throw std::invalid_argument("a forfeit needs its match");
    return ForfeitMatchAsync(MatchReports::GetForfeitRequest(*matchModel));
}

engine::Task<> LeaderboardManager::ForfeitMatchAsync(std::shared_ptr<ForfeitMatchRequest> request) {
    return PostAsync(std::move(request), true);
}

engine::Task<> LeaderboardManager::PostAsync(std::shared_ptr<LeagueMatchFinishedRequest> request,
                                             bool forfeit) {
    // The post may outlive the hub (a soft reboot while it is on the wire): it keeps this manager.
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    engine::Task<> entering = getDataSemaphore.WaitAsync();
    auto entered = engine::WhenCompleted(entering);
    co_await entered;
    // The semaphore was not entered, so no slot may be created that would release it. The id is
    // still noted and the event raised, because a screen may be waiting for this post.
    if (!entering.IsCompletedSuccessfully()) {
        engine::Log::Error("The league post could not enter its gate");
        lastEndedPost_ = request ? request->matchId : std::nullopt;
        AnnounceResults();
        co_return;
    }
    {
        // Takes charge of the place entered above and gives it back when the block ends.
        engine::SemaphoreSlot slot(getDataSemaphore);
        leagueMatchFinishedResponse_.reset();
        try {
            // The cast back to the forfeit type holds because only ForfeitMatchAsync passes
            // forfeit = true, and its request has that type.
            engine::Task<AsyncResponse<Online::Server::Models::LeagueMatchFinishedResponse>> posting =
                forfeit ? azureSdk->ForfeitMatchAsync(std::static_pointer_cast<ForfeitMatchRequest>(request))
                        : azureSdk->PostMatchResultAsync(request);
            auto posted = engine::WhenCompleted(posting);
            co_await posted;
            if (auto payload = errorHandler.GetPayloadWithErrorHandling(posting))
                leagueMatchFinishedResponse_ = std::move(payload);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("The league post failed: ") + e.what());
        }
        // Must come before the event: listeners compare this id with their own match to see
        // whether the post was theirs.
        lastEndedPost_ = request ? request->matchId : std::nullopt;
        // Raised while the slot is still held, so a post started by a listener waits and cannot
        // clear this reply yet.
        AnnounceResults();
    }
}
