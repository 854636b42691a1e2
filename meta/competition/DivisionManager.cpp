/*
 * Turns changes of the player's division standing into board loads and keeps the results for
 * readers. A profile event or check compares the cached standing with the profile's and, on a
 * difference, runs LoadDataAsync, which sends through the shared gate, stores the standing and
 * board, works out the player's place and, when asked, fetches the previous board before
 * MarkLoaded. Two flags, set while a request is being sent and cleared after its reply, let
 * OnProfileRefresh recognise events caused by its own reply and stop the chain of reloads.
 */
#include "meta/competition/DivisionManager.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "meta/competition/GatedRequest.h"
#include "online/AzureSdk.h"

namespace {

using Leaderboards::DivisionLeaderboardResult;

// The four fields whose change means another division board.
bool SameDivision(const Online::Server::Models::LeaderboardProfile& a,
                  const Online::Server::Models::LeaderboardProfile& b) {
    // Other fields of the standing are left out on purpose of this test: a change of
    // divisionResultPresented or divisionPreviousId alone starts no load, while a score going from
    // 10 to 12 does.
    return a.divisionCurrentScore == b.divisionCurrentScore && a.divisionId == b.divisionId &&
           a.divisionLeaderboardId == b.divisionLeaderboardId &&
           a.divisionLeaderboardStartDate == b.divisionLeaderboardStartDate;
}

}  // namespace

EmptyVoidDelegate DivisionManager::DivisionUpdatedEvent;

DivisionManager::DivisionManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : RankingManagerBase(std::move(azureSdk), std::move(errorHandler)) {}

// The pointer leads into the game profile held by the SDK's cache and is owned by nobody here. Use
// it before the next co_await and copy what must last, since the cache may be replaced while a
// coroutine is suspended.
const DivisionManager::LeaderboardProfile* DivisionManager::ProfileStanding() const {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    return profile && profile->gameProfile ? &profile->gameProfile->leaderboardProfile : nullptr;
}

// An empty string stands for no cached profile. PositionOf compares it with the rows like any
// other id.
std::string DivisionManager::AccountId() const {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    return profile ? profile->azure_id : std::string();
}

std::int32_t DivisionManager::currentDivisionId() const {
    const LeaderboardProfile* standing = ProfileStanding();
    return standing ? standing->divisionId : 0;
}

std::int32_t DivisionManager::previousDivisionId() const {
    const LeaderboardProfile* standing = ProfileStanding();
    return standing ? standing->divisionPreviousId : 0;
}

std::int64_t DivisionManager::currentDivisionStartTimestamp() const {
    const LeaderboardProfile* standing = ProfileStanding();
    return standing ? standing->divisionLeaderboardStartDate : 0;
}

std::int32_t DivisionManager::PositionOf(const std::vector<DivisionLeaderboardEntry>& board,
                                         const std::string& accountId) {
    // The first matching row counts: with rows A, B, C the id C sits at index 2 and gives place 3.
    // An empty board gives -1.
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i]._id == accountId) return static_cast<std::int32_t>(i + 1);
    return notFoundPosition;
}

void DivisionManager::OnProfileRefresh() {
    // Requests of the game go one at a time, so a profile change during this manager's own division request
    // is that request's reply. A reload it starts does not start another.
    const bool startedByOwnReply = divisionRequestInFlight_;
    // Example: a load started by a score of 10 brings a profile with 12. That event finds the
    // request in flight with inFlightStartedByOwnReply_ false, so a second load may start, marked
    // true. The event of the second reply then returns here, even if the score moved again.
    if (startedByOwnReply && inFlightStartedByOwnReply_) return;
    engine::Task<> checking = OnProfileRefreshAsync(startedByOwnReply);
    (void)checking;
}

// Compares standings and loads only on a difference. The flag is just handed on, so that the
// request it may start is marked with its origin.
engine::Task<> DivisionManager::OnProfileRefreshAsync(bool startedByOwnReply) {
    // Keeps the manager alive while the coroutine is suspended; the members are used after each
    // wait.
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    const LeaderboardProfile* standing = ProfileStanding();
    if (!standing) co_return;
    if (cachedProfile_ && SameDivision(*cachedProfile_, *standing)) co_return;
    // Only the first standing is stored before its load. A later, changed one is stored when its
    // reply arrives, so after a failed load the next check still sees the difference and tries
    // again.
    if (!cachedProfile_) cachedProfile_ = *standing;
    // The previous board is requested as long as the player's place in it is -1. A found place or
    // the -1000 marker ends that.
    engine::Task<> loading = LoadDataAsync(cachedPreviousPosition_ == notFoundPosition, startedByOwnReply);
    co_await loading;
}

engine::Task<std::vector<DivisionManager::DivisionLeaderboardEntry>> DivisionManager::ForceRefreshDivision() {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    // Skips the comparison of standings, so it sends a request even when nothing changed. After a
    // failure the list returned is the one kept from before.
    engine::Task<> loading = LoadDataAsync(false, false);
    co_await loading;
    co_return cachedLeaderboard_;
}

engine::Task<> DivisionManager::LoadDataAsync(bool forceRefreshPrevious, bool startedByOwnReply) {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    engine::Task<AsyncResponse<DivisionLeaderboardResult>> loadingBoard =
        GatedRequest::Send<DivisionLeaderboardResult>(
            getDataSemaphore,
            [this, startedByOwnReply] {
                // Set inside the send function, which runs only once the gate is entered. A load
                // still waiting for its turn must not make another request's profile event look
                // like its own reply.
                divisionRequestInFlight_ = true;
                inFlightStartedByOwnReply_ = startedByOwnReply;
                return azureSdk->GetDivisionLeaderboardAsync();
            },
            "get-division-leaderboard");
    const AsyncResponse<DivisionLeaderboardResult> reply = co_await loadingBoard;
    divisionRequestInFlight_ = false;
    inFlightStartedByOwnReply_ = false;
    // Leaves before any cached field is touched, so board, place and standing still belong
    // together.
    if (reply.error || !reply.payload) co_return;
    try {
        // The client has stored the reply's profile by now; this standing is the one the board belongs to.
        if (reply.payload->userProfile && reply.payload->userProfile->gameProfile) {
            // Board and standing are taken from the same reply. Writing the standing back to the
            // SDK's cached profile as well makes the next SameDivision check compare equal until
            // the standing really changes.
            cachedProfile_ = reply.payload->userProfile->gameProfile->leaderboardProfile;
            if (const auto& cached = azureSdk->userProfileCache(); cached && cached->gameProfile)
                cached->gameProfile->leaderboardProfile = *cachedProfile_;
        }
        cachedLeaderboard_ = reply.payload->divisionLeaderboard;
        cachedPosition_ = PositionOf(cachedLeaderboard_, AccountId());
        if (forceRefreshPrevious) {
            // Uses the same one-slot gate as the first request. This works because GatedRequest
            // gives the slot back before it returns; holding it here would leave this request
            // waiting forever.
            engine::Task<bool> previous = LoadPreviousDataAsync();
            // The new current board is already stored at this point, but MarkLoaded is skipped.
            if (!co_await previous) co_return;
        }
        MarkLoaded(DivisionUpdatedEvent);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The division board could not be taken in: ") + e.what());
    }
}

// Writes members without holding the manager itself: LoadDataAsync awaits it and keeps the manager
// alive meanwhile.
engine::Task<bool> DivisionManager::LoadPreviousDataAsync() {
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    engine::Task<AsyncResponse<DivisionLeaderboardResult>> loadingPrevious =
        GatedRequest::Send<DivisionLeaderboardResult>(
            getDataSemaphore, [sdk] { return sdk->GetPreviousDivisionLeaderboardAsync(); },
            "get-previous-division-leaderboard");
    const AsyncResponse<DivisionLeaderboardResult> reply = co_await loadingPrevious;
    if (reply.error || !reply.payload) co_return false;
    // An empty board is an answer, not a failure. The marker -1000 differs from -1, so later
    // profile checks do not ask for the previous board again, and true lets the load finish.
    if (reply.payload->divisionLeaderboard.empty()) {
        // The server has no previous board (the first period); the list shown stays.
        cachedPreviousPosition_ = noPreviousLeaderboardPosition;
        co_return true;
    }
    cachedPreviousLeaderboard_ = reply.payload->divisionLeaderboard;
    cachedPreviousPosition_ = PositionOf(cachedPreviousLeaderboard_, AccountId());
    co_return true;
}

// Changes both local copies before sending, so a reader during the request already sees the result
// as presented.
engine::Task<std::shared_ptr<DivisionManager::UserProfile>> DivisionManager::MarkDivisionResultPresented() {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    if (const auto& cached = azureSdk->userProfileCache(); cached && cached->gameProfile)
        cached->gameProfile->leaderboardProfile.divisionResultPresented = true;
    // cachedProfile_ is a separate copy and would otherwise keep reporting the old flag until the
    // next load.
    if (cachedProfile_) cachedProfile_->divisionResultPresented = true;
    engine::Task<AsyncResponse<UserProfile>> marking = azureSdk->MarkDivisionResultPresentedAsync();
    // Waits for the end of the request whatever its outcome; the status is checked before Result
    // is read, so a faulted request gives null instead of an exception.
    auto marked = engine::WhenCompleted(marking);
    co_await marked;
    if (!marking.IsCompletedSuccessfully()) co_return nullptr;
    co_return marking.Result().payload;
}
