/*
 * Loads the tournaments and the player's entries, derives one event state from them and the clock,
 * and runs joining, matchmaking and match reporting. A load resends a kept finish, reads the
 * active list, then the player's entries, computes the state and fetches the leaderboard. Replies
 * to a join, a match search or a finish replace the same user snapshot, fullUserState_, and the
 * state is computed again from it. A finish without an answer waits in pendingFinish_ until the
 * next load or match search. State changes go out through GlobalCallbacks::TournamentStateUpdated.
 */
#include "meta/competition/TournamentManager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/text/TimeSpan.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "match/model/FreeKicksGameModeData.h"
#include "meta/competition/GatedRequest.h"
#include "meta/competition/PeriodicCheck.h"
#include "online/AzureSdk.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"

namespace {

using Online::Server::CustomResultCode;
using Online::Server::UserTournamentsInfo;
using Online::Server::Models::EndpointError;
using EventState = TournamentManager::EventState;
using LoadState = TournamentManager::TournamentManagerState;
using OpResult = TournamentManager::TournamentOpResultEnum;

// The search for the current tournament starts this far ahead: a tournament starting later is never chosen.
constexpr std::int64_t kSearchHorizonSeconds = 2'592'000'000;
constexpr std::int64_t kMinUnixSeconds = -62'135'596'800;  // 0001-01-01
constexpr std::int64_t kMaxUnixSeconds = 253'402'300'799;  // 9999-12-31 23:59:59
constexpr const char* kGold = "Currency_Gold";

// A server time stamp (plus an offset) as a UTC date-time; stamps beyond the calendar stop at its ends.
engine::DateTime At(std::int64_t unixSeconds, std::int64_t offsetSeconds = 0) {
    // The first clamp keeps base + offsetSeconds from overflowing for extreme stamps; the second
    // brings the sum back into the calendar when the offset pushes it over an end.
    const std::int64_t base = std::clamp(unixSeconds, kMinUnixSeconds, kMaxUnixSeconds);
    return TimerUtility::ConvertToDateTime(
        std::clamp(base + offsetSeconds, kMinUnixSeconds, kMaxUnixSeconds));
}

engine::DateTime Now() {
    return TimerUtility::CurrentTime();
}

// The clock is capped before the horizon is added, so the sum stays far inside the 64-bit range.
std::int64_t SearchBound() {
    return std::min(TimerUtility::CurrentTs(), kMaxUnixSeconds) + kSearchHorizonSeconds;
}

std::shared_ptr<EndpointError> ClientError(CustomResultCode code, std::string message) {
    auto error = std::make_shared<EndpointError>();
    error->code = code;
    error->message = std::move(message);
    return error;
}

// A throwing listener is logged here, so it cannot break off the load or the finish that announces
// the state.
void AnnounceState() {
    try {
        GlobalCallbacks::TournamentStateUpdated.NotifyAction();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A listener of the tournament state failed: ") + e.what());
    }
}

// A finish that the server refused will never count, so it is not sent again. One without an answer (no
// connection, a time-out, a server failure, a reply that was empty or did not read) may never have arrived.
bool WorthSendingAgain(const AsyncResponse<UserTournamentsInfo>& reply) {
    // Asked only after a failed reply, so no error here means that the payload was missing. Below,
    // a 503 is sent again and a 400 is not.
    if (!reply.error) return true;
    return reply.error->httpCode == 0 || reply.error->httpCode >= 500;
}

// A round entry without a group means that the player has no place in that round; the state logic
// reads it as not promoted, or as not played.
bool HasGroup(const Online::Server::UserTournamentRoundInfo* info) {
    return info != nullptr && info->group != nullptr;
}

}  // namespace

TournamentManager::TournamentManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)),
      nextRoundStartTime_(UnsetTime()),
      currentTournamentFinishTime_(UnsetTime()),
      lastRefreshedTime_(Now() - engine::TimeSpan::FromDays(1)) {}

// Marks "no time known" for the next round's start and the tournament's finish. ComputeState also
// uses it for the opening and closing when there is no round, so test for the round before
// comparing those.
engine::DateTime TournamentManager::UnsetTime() {
    return engine::DateTime(1601, 1, 1, engine::DateTimeKind::Utc);
}

// Coroutines hold this pointer in their frame so that the manager outlives each co_await. It needs
// a manager already owned by a shared_ptr, so it cannot be used in the constructor or the
// destructor.
std::shared_ptr<TournamentManager> TournamentManager::Self() {
    return std::static_pointer_cast<TournamentManager>(shared_from_this());
}

// ---- Lifecycle ----

engine::Task<> TournamentManager::Initialize() {
    const std::shared_ptr<TournamentManager> self = Self();
    engine::Task<> loading = LoadDataAsync();
    auto loaded = engine::WhenCompleted(loading);
    co_await loaded;
    // The flag is never cleared here, so a second Initialize loads again but starts no second
    // loop. The loop gets only a weak pointer and ends by itself once the manager has gone.
    if (periodicRefreshStarted_) co_return;
    periodicRefreshStarted_ = true;
    engine::Task<> refreshing = PeriodicCheck::Run(
        std::weak_ptr<TournamentManager>(self), periodicRefreshCTS.Token(), refreshCheckPeriodSeconds,
        [](TournamentManager& manager) { return manager.RefreshIfNeededAsync(); }, "tournament refresh");
    (void)refreshing;
}

engine::Task<> TournamentManager::ForceRefresh() {
    return LoadDataAsync();
}

// UnregisterAll drops every listener of the global event, whoever registered it, so the screens
// that need it must register again afterwards. The cancelled token ends the periodic loop at its
// next wait.
void TournamentManager::Cleanup() {
    StopLazyUpdate();
    if (!periodicRefreshCTS.IsCancellationRequested()) periodicRefreshCTS.Cancel();
    GlobalCallbacks::TournamentStateUpdated.UnregisterAll();
}

// A failing clean-up is logged so that the base hook still runs.
void TournamentManager::Finalize() {
    try {
        Cleanup();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The tournament manager's clean-up failed: ") + e.what());
    }
    GameplayManagerComponent::Finalize();
}

engine::Task<> TournamentManager::RefreshIfNeededAsync() {
    const std::shared_ptr<TournamentManager> self = Self();
    // FinishMatchAsync and ReplayMatchAsync set Loading as well, so the periodic check also stands
    // aside while a match is being reported or replayed.
    if (loadedState_ == LoadState::Loading) co_return;
    // The difference is taken as an absolute value below, so a clock set back by more than the
    // refresh period also leads to a reload.
    const engine::TimeSpan sinceRefresh = Now() - lastRefreshedTime_;
    bool shouldRefresh =
        !fullUserState_ || loadedState_ == LoadState::NotLoaded ||
        std::abs(sinceRefresh.Ticks()) > refreshPeriodSeconds * engine::TimeSpan::TicksPerSecond;
    // Worked out only when no reload is due anyway, so a reload computes the state once.
    if (!shouldRefresh) shouldRefresh = RefreshCurrentState();
    if (!shouldRefresh) co_return;
    engine::Task<> loading = LoadDataAsync();
    auto loaded = engine::WhenCompleted(loading);
    co_await loaded;
    // Listeners hear of every reload, also when the state stayed the same.
    if (previousState_ == currentState_) AnnounceState();
}

// ---- Loading ----

engine::Task<> TournamentManager::LoadDataAsync() {
    // The order matters: a kept finish goes first so that the entries read afterwards can include
    // it, and the active list comes before the entries because RefreshUserInfoAsync adds joined
    // tournaments to it. A failed resend does not stop the load.
    const std::shared_ptr<TournamentManager> self = Self();
    loadedState_ = LoadState::Loading;
    try {
        engine::Task<bool> resending = ResendPendingFinishAsync();
        co_await resending;
        engine::Task<bool> active = RefreshActiveTournamentsAsync();
        bool loaded = co_await active;
        if (loaded) {
            engine::Task<bool> user = RefreshUserInfoAsync();
            loaded = co_await user;
        }
        if (!loaded) {
            // lastRefreshedTime_ stays as it was, and NotLoaded alone makes the next periodic
            // check try again.
            loadedState_ = LoadState::NotLoaded;
            co_return;
        }
        RefreshCurrentState();
        // currentTournamentInfo_ is set only for a joined tournament, so no board is requested for
        // one the player has not entered.
        if (currentTournamentInfo_ && currentTournament_) {
            // Between rounds and before the end, a board already held is kept; it is requested
            // only if there is none yet. In the other states each load requests it again.
            const bool waiting = currentState_ == EventState::StatePendingRound ||
                                 currentState_ == EventState::StatePendingFinish;
            if (!waiting || !leaderboards_.contains(currentTournament_->id)) {
                engine::Task<bool> board = RefreshLeaderboardAsync(*currentTournament_);
                // The result is ignored: a missing board does not make the load fail, since the
                // tournaments and the entries are already in place.
                co_await board;
            }
        }
        loadedState_ = LoadState::Loaded;
        lastRefreshedTime_ = Now();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The tournaments could not be loaded: ") + e.what());
        loadedState_ = LoadState::NotLoaded;
    }
}

engine::Task<bool> TournamentManager::RefreshActiveTournamentsAsync() {
    // The current tournament stays until the state is worked out again from the new data, so a finish or a
    // search made during a reload (or after a failed one) still finds it.
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    engine::Task<AsyncResponse<Online::Server::Models::Tournaments>> listing =
        GatedRequest::Send<Online::Server::Models::Tournaments>(
            getDataSemaphore, [sdk] { return sdk->GetActiveTournamentsAsync(); }, "get-active-tournaments");
    const AsyncResponse<Online::Server::Models::Tournaments> reply = co_await listing;
    lastError_ = reply.error;
    // Leaving before the clear keeps the previous list usable after a failed request.
    if (reply.error || !reply.payload) co_return false;
    activeTournaments_.clear();
    clientVersionTooLow_ = false;
    for (const Tournament& tournament : reply.payload->tournaments) {
        // A tournament of a newer format than this client knows is left out and only raises the
        // flag. With Version at 3, say, formats 1 to 3 are listed and 4 is skipped.
        if (tournament.version > Version) {
            clientVersionTooLow_ = true;
            continue;
        }
        activeTournaments_.push_back(tournament);
    }
    co_return true;
}

// Must run after RefreshActiveTournamentsAsync, which clears the list that this method completes.
// A failed request keeps the previous snapshot.
engine::Task<bool> TournamentManager::RefreshUserInfoAsync() {
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    engine::Task<AsyncResponse<UserTournamentsInfo>> reading = GatedRequest::Send<UserTournamentsInfo>(
        getDataSemaphore, [sdk] { return sdk->GetUserTournamentsInfoAsync(); }, "get-user-tournaments-info");
    const AsyncResponse<UserTournamentsInfo> reply = co_await reading;
    lastError_ = reply.error;
    if (reply.error || !reply.payload) co_return false;
    SetFullUserState(reply.payload);
    // Joined tournaments stay listed whatever their format.
    for (const auto& [id, entry] : fullUserState_->tournaments) {
        // An entry may come without its tournament data; there is then nothing to list.
        if (!entry.tournament) continue;
        const bool listed = std::any_of(activeTournaments_.begin(), activeTournaments_.end(),
                                        [&](const Tournament& t) { return t.id == entry.tournament->id; });
        if (!listed) activeTournaments_.push_back(*entry.tournament);
    }
    co_return true;
}

// currentTournamentInfo_ and currentRoundInfo_ still point into the previous snapshot, which they
// keep alive, until RefreshCurrentState runs. Each new snapshot therefore has to be followed by
// that call, as the load, the join, the search and the finish do.
void TournamentManager::SetFullUserState(std::shared_ptr<const UserTournamentsInfo> state) {
    fullUserState_ = std::move(state);
}

void TournamentManager::SetDataForTesting(std::vector<Tournament> activeTournaments,
                                          std::shared_ptr<const UserTournamentsInfo> userState) {
    activeTournaments_ = std::move(activeTournaments);
    SetFullUserState(std::move(userState));
    RefreshCurrentState();
}

// ---- Queries ----

const TournamentManager::TournamentRound* TournamentManager::CurrentRound() const {
    // A negative index, or one past the last round, gives null: the server's index is not trusted
    // to fit the list. The pointer lives only as long as currentTournament_ keeps this object.
    if (!currentTournament_ || currentRoundIndex_ < 0) return nullptr;
    const auto index = static_cast<std::size_t>(currentRoundIndex_);
    return index < currentTournament_->rounds.size() ? &currentTournament_->rounds[index] : nullptr;
}

std::vector<TournamentManager::UserTournamentInfo> TournamentManager::JoinedTournaments() const {
    std::vector<UserTournamentInfo> joined;
    if (!fullUserState_) return joined;
    for (const auto& [id, entry] : fullUserState_->tournaments) joined.push_back(entry);
    return joined;
}

// Compares the ids inside the entries, whereas FindUserEntry looks up the map key. ComputeState
// deals with the case in which the two disagree.
bool TournamentManager::IsTournamentJoined(const std::string& tournamentId) const {
    if (!fullUserState_) return false;
    for (const auto& [id, entry] : fullUserState_->tournaments)
        if (entry.tournament && entry.tournament->id == tournamentId) return true;
    return false;
}

// The pointer goes into the current snapshot and is valid only while that snapshot is held;
// ComputeState ties the two together with an aliasing shared_ptr.
const TournamentManager::UserTournamentInfo* TournamentManager::FindUserEntry(
    const std::string& tournamentId) const {
    if (!fullUserState_) return nullptr;
    auto entry = fullUserState_->tournaments.find(tournamentId);
    return entry == fullUserState_->tournaments.end() ? nullptr : &entry->second;
}

// Picks the earliest start among the tournaments whose start plus paddingSeconds has not passed.
// firstStart begins at the search bound and shrinks with each find, so of two equal starts the one
// listed first wins. The pointer goes into activeTournaments_ and does not survive a change of
// that list.
const TournamentManager::Tournament* TournamentManager::GetFirstNotStartedTournament() const {
    const engine::DateTime now = Now();
    const Tournament* first = nullptr;
    std::int64_t firstStart = SearchBound();
    for (const Tournament& tournament : activeTournaments_) {
        if (At(tournament.startDate, paddingSeconds) < now || tournament.startDate >= firstStart) continue;
        first = &tournament;
        firstStart = tournament.startDate;
    }
    return first;
}

// Takes the latest end among the tournaments in which the player had a group in at least one
// round. It does not look at the clock: ComputeState asks only when no current tournament is left.
// On equal ends the later entry in the map's order wins.
const TournamentManager::UserTournamentInfo* TournamentManager::GetLastCompletedTournament() const {
    if (!fullUserState_) return nullptr;
    const UserTournamentInfo* last = nullptr;
    for (const auto& [id, entry] : fullUserState_->tournaments) {
        if (!entry.tournament) continue;
        const bool played =
            std::any_of(entry.rounds.begin(), entry.rounds.end(),
                        [](const UserTournamentRoundInfo& round) { return HasGroup(&round); });
        if (!played) continue;
        if (!last || entry.tournament->endDate >= last->tournament->endDate) last = &entry;
    }
    return last;
}

// Missing profile or configuration data count as "not too low", so the ordinary state is computed
// until both are there. Points equal to the requirement are enough.
bool TournamentManager::CheckRatingTooLow() const {
    if (!azureSdk) return false;
    const auto& profile = azureSdk->userProfileCache();
    const auto& config = azureSdk->GameConfigCache();
    if (!profile || !profile->gameProfile || !config || !config->arenasConfig) return false;
    return profile->gameProfile->arenaProfile.maxCareerPoints <
           config->generalConfig.tournamentRequiredCareerRating;
}

std::shared_ptr<const TournamentManager::LeaderboardSimpleResult> TournamentManager::GetLeaderboard(
    const Tournament* tournament) const {
    if (!tournament) return nullptr;
    auto board = leaderboards_.find(tournament->id);
    return board == leaderboards_.end() ? nullptr : board->second;
}

// ---- State ----

void TournamentManager::RefreshFirstCurrentTournament() {
    const engine::DateTime now = Now();
    const Tournament* first = nullptr;
    std::int64_t firstStart = SearchBound();
    for (const Tournament& tournament : activeTournaments_) {
        // Skips ended tournaments and keeps the earliest start, which may still lie ahead. With A
        // running from 100 to 200 and B from 150 to 400, A is current at 180 and B at 250.
        if (At(tournament.endDate) < now || tournament.startDate >= firstStart) continue;
        first = &tournament;
        firstStart = tournament.startDate;
    }
    if (!first) {
        // currentRoundIndex_ keeps its old value here; CurrentRound tests currentTournament_
        // first, so the stale index is not used.
        currentTournament_.reset();
        return;
    }
    // A copy, because the next load clears activeTournaments_ while the current tournament must
    // stay available to a search or a finish.
    currentTournament_ = std::make_shared<const Tournament>(*first);
    currentRoundIndex_ = first->currentRound;
}

// Chooses the tournament, computes the state and announces it only when it changed; callers that
// want listeners told in any case announce it themselves. The result is true when the data look
// out of date and should be loaded again, which RefreshIfNeededAsync acts on.
bool TournamentManager::RefreshCurrentState() {
    previousState_ = currentState_;
    RefreshFirstCurrentTournament();
    bool reload = false;
    if (CheckRatingTooLow())
        currentState_ = EventState::StateLevelTooLow;
    else
        reload = ComputeState();
    if (currentState_ != previousState_) AnnounceState();
    return reload;
}

bool TournamentManager::ComputeState() {
    // Everything derived is reset first, so the early returns below leave no values of an earlier
    // tournament or round behind.
    currentTournamentInfo_.reset();
    currentRoundInfo_.reset();
    currentMaxMatches_ = 0;
    currentPlayedMatches_ = 0;
    nextRoundStartTime_ = UnsetTime();
    currentTournamentFinishTime_ = UnsetTime();

    if (!currentTournament_) {
        currentState_ =
            GetLastCompletedTournament() ? EventState::StateFinishedPlayed : EventState::StateNoTournament;
        return false;
    }
    const Tournament& tournament = *currentTournament_;
    const engine::DateTime now = Now();
    currentTournamentFinishTime_ = At(tournament.endDate);
    // RefreshFirstCurrentTournament has just applied the same test with its own clock reading, so
    // this is true only when the end passes between the two readings.
    const bool finished = currentTournamentFinishTime_ < now;
    const TournamentRound* round = CurrentRound();
    // The padding trims the playable window at both ends. With a padding of 60, a round from 1000
    // to 2000 opens at 1060 and closes at 1940.
    const engine::DateTime opening = round ? At(round->startDate, paddingSeconds) : UnsetTime();
    const engine::DateTime closing = round ? At(round->endDate, -paddingSeconds) : UnsetTime();

    if (!IsTournamentJoined(tournament.id)) {
        // Joining is possible only during the first round, index 0. Later rounds, or a round
        // missing from the list, rule it out, and a reload is asked for once the tournament has
        // ended.
        if (currentRoundIndex_ != 0 || !round) {
            currentState_ = EventState::StateCannotJoin;
            return finished;
        }
        if (opening < now && now < closing) {
            currentState_ = EventState::StateCanJoin;
            return false;
        }
        if (now < opening) {
            currentState_ = EventState::StatePendingJoin;
            return false;
        }
        currentState_ = EventState::StateCannotJoin;
        return finished;
    }

    const UserTournamentInfo* entry = FindUserEntry(tournament.id);
    // The tournament was found by the id inside an entry but not under its map key. No entry can
    // be used, so a reload is requested.
    if (!entry) {
        currentState_ = EventState::StateCannotJoin;
        return true;
    }
    // An aliasing pointer: it points at the entry but shares ownership of the whole snapshot, so
    // the entry stays valid after a later reply replaces fullUserState_.
    currentTournamentInfo_ = std::shared_ptr<const UserTournamentInfo>(fullUserState_, entry);
    const std::size_t roundCount = entry->rounds.size();
    // A negative index becomes 0 before the cast, which would otherwise yield a huge unsigned
    // number. The sign is tested again below, so a negative index still selects no round info.
    const auto index = static_cast<std::size_t>(std::max(currentRoundIndex_, 0));
    if (currentRoundIndex_ >= 0 && index < roundCount)
        currentRoundInfo_ =
            std::shared_ptr<const UserTournamentRoundInfo>(fullUserState_, &entry->rounds[index]);
    const bool hasGroup = HasGroup(currentRoundInfo_.get());

    if (finished) {
        // A group in the server's current round means that the player was still in at the end.
        currentState_ = hasGroup ? EventState::StateFinishedPlayed : EventState::StateNotPromoted;
        return false;
    }
    if (!round) {
        // The server names no round of this tournament: nothing is known to be left to play.
        currentState_ = hasGroup ? EventState::StatePendingFinish : EventState::StateNotPromoted;
        return false;
    }
    // Before the opening, the previous round decides. At index 2, an entry whose rounds[1] has no
    // group is not promoted. Index 0 has no previous round, and one missing from the entry counts
    // as passed.
    if (now < opening) {
        const bool previousHadGroup =
            index == 0 || index - 1 >= roundCount || HasGroup(&entry->rounds[index - 1]);
        if (previousHadGroup) {
            currentState_ = EventState::StatePendingRound;
            nextRoundStartTime_ = opening;
        } else {
            currentState_ = EventState::StateNotPromoted;
        }
        return false;
    }
    // The closing moment itself still belongs to the round.
    if (now <= closing) {
        if (!hasGroup) {
            currentState_ = EventState::StateNotPromoted;
            return false;
        }
        // currentRoundInfo_ cannot be null here, because hasGroup is true only with a round info.
        // With 5 matches allowed, 3 played gives StateInRound and 5 played gives StateInRoundMax.
        currentPlayedMatches_ = currentRoundInfo_->matchesCount;
        currentMaxMatches_ = round->matches;
        currentState_ = currentPlayedMatches_ < currentMaxMatches_ ? EventState::StateInRound
                                                                   : EventState::StateInRoundMax;
        return false;
    }
    // After the closing: a later round, or the wait for the end.
    if (roundCount > 0 && index < roundCount - 1) {
        // The enclosing test checks roundCount > 0 first because roundCount - 1 would wrap around
        // for an empty list. The next round comes from the tournament's own list or, where that is
        // shorter, from the player's entry.
        const TournamentRound* next = index + 1 < tournament.rounds.size()
                                          ? &tournament.rounds[index + 1]
                                          : entry->rounds[index + 1].round.get();
        if (next) {
            currentState_ = EventState::StatePendingRound;
            nextRoundStartTime_ = At(next->startDate);
            // The next round has already begun while the server's index still names the old one,
            // so the data are behind and a reload is asked for.
            return nextRoundStartTime_ < now;
        }
    }
    currentState_ = hasGroup ? EventState::StatePendingFinish : EventState::StateNotPromoted;
    return false;
}

// ---- Leaderboards ----

engine::Task<bool> TournamentManager::RefreshLeaderboardAsync(std::optional<Tournament> tournament) {
    const std::shared_ptr<TournamentManager> self = Self();
    // In these states no request is made; false comes back and lastError_ keeps its earlier value.
    // Callers after a new snapshot must therefore refresh the state first.
    switch (currentState_) {
        case EventState::StateCanJoin:
        case EventState::StateCannotJoin:
        case EventState::StateNotPromoted:
        case EventState::StateNoTournament:
        case EventState::Undefined:
            co_return false;
        default:
            break;
    }
    if (!tournament) co_return false;
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    const std::string id = tournament->id;
    engine::Task<AsyncResponse<LeaderboardSimpleResult>> loadingBoard =
        GatedRequest::Send<LeaderboardSimpleResult>(
            getDataSemaphore, [sdk, id] { return sdk->GetTournamentLeaderboardAsync(id); },
            "get-player-tournament-leaderboard-all");
    const AsyncResponse<LeaderboardSimpleResult> reply = co_await loadingBoard;
    lastError_ = reply.error;
    if (reply.error || !reply.payload) co_return false;
    // A reply without rows keeps the board shown last.
    if (!reply.payload->entries.empty()) leaderboards_[id] = reply.payload;
    co_return true;
}

engine::Task<std::shared_ptr<const TournamentManager::LeaderboardSimpleResult>>
TournamentManager::RefreshAndGetLeaderboard(Tournament tournament) {
    const std::shared_ptr<TournamentManager> self = Self();
    engine::Task<bool> board = RefreshLeaderboardAsync(tournament);
    // The result is ignored on purpose: after a failure the caller gets the board held from
    // before, or null if there was none.
    co_await board;
    co_return GetLeaderboard(&tournament);
}

// ---- Actions ----

engine::Task<TournamentManager::TournamentOpResultEnum> TournamentManager::JoinTournament(
    std::optional<std::string> tournamentId) {
    const std::shared_ptr<TournamentManager> self = Self();
    // Without an id the current tournament is meant. An empty id, or one absent from
    // activeTournaments_, returns InvalidId before anything is sent.
    const std::string id = tournamentId ? *tournamentId : (currentTournament_ ? currentTournament_->id : "");
    const bool known = std::any_of(activeTournaments_.begin(), activeTournaments_.end(),
                                   [&](const Tournament& t) { return t.id == id; });
    if (id.empty() || !known) co_return OpResult::InvalidId;
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    engine::Task<AsyncResponse<UserTournamentsInfo>> joining = GatedRequest::Send<UserTournamentsInfo>(
        getDataSemaphore, [sdk, id] { return sdk->JoinTournamentAsync(id); }, "register-user-on-tournament");
    const AsyncResponse<UserTournamentsInfo> reply = co_await joining;
    lastError_ = reply.error;
    // On failure the previous snapshot and state stay untouched; only lastError_ tells what
    // happened.
    if (reply.error || !reply.payload) co_return OpResult::Failed;
    SetFullUserState(reply.payload);
    RefreshCurrentState();
    co_return OpResult::Success;
}

engine::Task<AsyncResponse<TournamentManager::FindMatchResponse>>
TournamentManager::FindMatchAndPurchaseAsync(std::optional<std::string> tournamentId) {
    // The raw pointer may go into activeTournaments_. It is used only until FindAndPurchaseAsync
    // takes its copy, so a reload during the search cannot leave it dangling.
    const Tournament* tournament = currentTournament_.get();
    if (tournamentId) {
        auto listed = std::find_if(activeTournaments_.begin(), activeTournaments_.end(),
                                   [&](const Tournament& t) { return t.id == *tournamentId; });
        tournament = listed == activeTournaments_.end() ? nullptr : &*listed;
    }
    if (!tournament) {
        AsyncResponse<FindMatchResponse> refused;
        refused.error = ClientError(CustomResultCode::InvalidTournament, "Cannot find tournament.");
        return engine::FromResult(std::move(refused));
    }
    return FindAndPurchaseAsync(*tournament);
}

engine::Task<AsyncResponse<TournamentManager::FindMatchResponse>> TournamentManager::FindAndPurchaseAsync(
    Tournament tournament) {
    const std::shared_ptr<TournamentManager> self = Self();
    engine::Task<AsyncResponse<FindMatchResponse>> finding = FindMatchAsync(tournament);
    AsyncResponse<FindMatchResponse> answer = co_await finding;
    // FindMatchAsync sets an error whenever it has no match, so past this test the payload is
    // present. The fee is taken only then, and a failed search also clears the parameters of an
    // earlier match.
    if (answer.error) {
        currentMatchParameters_.reset();
        answer.payload.reset();
        co_return answer;
    }
    TakeEntryFee(tournament);
    currentMatchParameters_ = answer.payload;
    co_return answer;
}

engine::Task<AsyncResponse<TournamentManager::FindMatchResponse>> TournamentManager::FindMatchAsync(
    Tournament tournament) {
    const std::shared_ptr<TournamentManager> self = Self();
    // While the server keeps an unreported match waiting it starts no other.
    engine::Task<bool> resending = ResendPendingFinishAsync();
    // The result is not checked: even if the finish is still unanswered, the search goes on and
    // the server decides.
    co_await resending;
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    const std::string id = tournament.id;
    engine::Task<AsyncResponse<UserTournamentsInfo>> requesting = GatedRequest::Send<UserTournamentsInfo>(
        getDataSemaphore, [sdk, id] { return sdk->FindTournamentMatchAsync(id); }, "request-match");
    const AsyncResponse<UserTournamentsInfo> reply = co_await requesting;
    lastError_ = reply.error;
    AsyncResponse<FindMatchResponse> answer;
    answer.error = reply.error;
    if (answer.error) co_return answer;
    if (reply.payload) {
        SetFullUserState(reply.payload);
        // A new match means the server holds none waiting: a kept finish of this tournament has counted.
        if (pendingFinish_ && pendingFinish_->tournament.id == id) pendingFinish_.reset();
        RefreshCurrentState();
        // The match sits several levels deep, and each level may be missing. The search then ends
        // in NoMatchFound, although the new snapshot has already been taken over.
        auto entry = reply.payload->tournaments.find(id);
        if (entry != reply.payload->tournaments.end() && entry->second.currentMatch &&
            entry->second.currentMatch->matchInfo)
            answer.payload = entry->second.currentMatch->matchInfo;
    }
    if (!answer.payload)
        answer.error =
            ClientError(CustomResultCode::NoMatchFound, "Something went wrong when searching for a match");
    co_return answer;
}

// Updates the cached wallet on the client and sends nothing. It must follow FindMatchAsync, since
// it reads the reply which that method stored in fullUserState_. Without a cached profile there is
// nothing to update.
void TournamentManager::TakeEntryFee(const Tournament& tournament) {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    if (!profile || !profile->gameProfile) return;
    // A reply that brought the player's profile holds the wallet with the fee taken: taking it here as well
    // would show it twice.
    const auto& replied = fullUserState_ ? fullUserState_->userProfile : nullptr;
    if (replied && replied->gameProfile) {
        profile->gameProfile->inventoryProfile = replied->gameProfile->inventoryProfile;
        return;
    }
    // The reply brought no profile, so the fee is deducted from the cached inventory here.
    Online::Server::Models::CurrencyValue fee;
    fee.id = kGold;
    fee.value = tournament.entryFee;
    InventoryProfileExtensions::DeductCurrency(&profile->gameProfile->inventoryProfile, fee);
}

TournamentManager::TournamentOpResultEnum TournamentManager::SendFinishMatch(
    std::int32_t scored, std::int32_t conceded, std::int32_t nShots, std::shared_ptr<MatchData> metaData) {
    if (!currentTournament_) {
        engine::Log::Error("A tournament finish without a current tournament; nothing is sent");
        return OpResult::Failed;
    }
    // This pointer keeps the tournament alive through the call, which takes it by reference, even
    // if currentTournament_ is replaced while the sending starts.
    const std::shared_ptr<const Tournament> tournament = currentTournament_;
    return SendFinishMatch(*tournament, scored, conceded, nShots, std::move(metaData));
}

TournamentManager::TournamentOpResultEnum TournamentManager::SendFinishMatch(
    const Tournament& tournament, std::int32_t scored, std::int32_t conceded, std::int32_t nShots,
    std::shared_ptr<MatchData> metaData) {
    // A round index outside the list gives null, which counts below as too late.
    const TournamentRound* round =
        tournament.currentRound >= 0 &&
                static_cast<std::size_t>(tournament.currentRound) < tournament.rounds.size()
            ? &tournament.rounds[static_cast<std::size_t>(tournament.currentRound)]
            : nullptr;
    // Compares with the round's real end, without padding: a match that ends between the closing
    // of the state logic and this moment still counts as played.
    const bool inTime = round && TimerUtility::CurrentTs() < round->endDate;
    auto request = std::make_shared<TournamentMatchEnd>();
    request->tournamentId = tournament.id;
    if (inTime) {
        request->pointsScored = scored;
        request->pointsConceded = conceded;
        request->shots = std::min(nShots, MaximumPlayerGoals);
        request->metadata = std::move(metaData);
    } else {
        // The round is over: the match closes as lost, without its report.
        request->pointsScored = 0;
        // A 0:4 loss with 5 shots yields 10 * 0 - 5 * 4 + 20 = 0 in GetScoreFromProcessedValues,
        // with no bonus for a win.
        request->pointsConceded = 4;
        request->shots = 5;
    }
    // Not awaited: the coroutine keeps the manager, the tournament and the request alive by
    // itself.
    engine::Task<TournamentOpResultEnum> sending = FinishMatchAsync(tournament, std::move(request));
    (void)sending;
    // Success says only that the match was in time and goes out with its own score, not that the
    // server accepted it. The server's answer shows later in lastError_ and in the state.
    return inTime ? OpResult::Success : OpResult::Failed;
}

engine::Task<TournamentManager::TournamentOpResultEnum> TournamentManager::FinishMatchAsync(
    Tournament tournament, std::shared_ptr<TournamentMatchEnd> request) {
    const std::shared_ptr<TournamentManager> self = Self();
    // Loading keeps RefreshIfNeededAsync from starting a reload while the finish is under way.
    loadedState_ = LoadState::Loading;
    OpResult result = OpResult::Failed;
    try {
        engine::Task<OpResult> sending = SendFinishAsync(std::move(tournament), std::move(request));
        result = co_await sending;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The tournament finish failed: ") + e.what());
    }
    // Reached after a failure or an exception too, so the state cannot stay at Loading and block
    // the periodic refresh.
    loadedState_ = LoadState::Loaded;
    // RefreshCurrentState announces only a changed state, while a counted match may change just
    // the number played. Listeners may therefore hear twice.
    if (result == OpResult::Success) AnnounceState();
    co_return result;
}

engine::Task<TournamentManager::TournamentOpResultEnum> TournamentManager::SendFinishAsync(
    Tournament tournament, std::shared_ptr<TournamentMatchEnd> request) {
    const std::shared_ptr<TournamentManager> self = Self();
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    engine::Task<AsyncResponse<UserTournamentsInfo>> finishing = GatedRequest::Send<UserTournamentsInfo>(
        getDataSemaphore, [sdk, request] { return sdk->EndTournamentMatchAsync(request); },
        "end-tournament-match");
    const AsyncResponse<UserTournamentsInfo> reply = co_await finishing;
    lastError_ = reply.error;
    if (reply.error || !reply.payload) {
        // A finish worth repeating is kept with its original request, replacing one kept before. A
        // refused finish is dropped only if it is the kept one itself, told by the request
        // pointer, so refusing a new finish does not discard an older one.
        if (WorthSendingAgain(reply)) {
            engine::Log::Warning("A tournament finish got no answer; it is sent again before the next match");
            pendingFinish_ = std::make_shared<PendingFinish>(PendingFinish{std::move(tournament), request});
        } else if (pendingFinish_ && pendingFinish_->request == request) {
            engine::Log::Warning("The server refused a tournament finish; it is not sent again");
            pendingFinish_.reset();
        }
        co_return OpResult::Failed;
    }
    // The same identity test on success: a new finish that gets through leaves an older unanswered
    // one waiting.
    if (pendingFinish_ && pendingFinish_->request == request) pendingFinish_.reset();
    SetFullUserState(reply.payload);
    RefreshCurrentState();
    engine::Task<AsyncResponse<Online::Server::Models::MissionProfile>> refreshingMissions =
        GatedRequest::Send<Online::Server::Models::MissionProfile>(
            getDataSemaphore, [sdk] { return sdk->RefreshMissionProfile(); }, "refresh-mission-profile");
    // The finish has counted by now, so a fault in the mission refresh is swallowed, and neither
    // its result nor the board's changes the Success returned below.
    auto refreshingMissionsDone = engine::WhenCompleted(refreshingMissions);
    co_await refreshingMissionsDone;
    engine::Task<bool> board = RefreshLeaderboardAsync(tournament);
    co_await board;
    co_return OpResult::Success;
}

engine::Task<bool> TournamentManager::ResendPendingFinishAsync() {
    // A local copy of the pointer, because SendFinishAsync may clear or replace pendingFinish_
    // while it runs. This goes to SendFinishAsync directly, so loadedState_ stays as the caller
    // set it.
    const std::shared_ptr<PendingFinish> pending = pendingFinish_;
    if (!pending) co_return true;
    const std::shared_ptr<TournamentManager> self = Self();
    engine::Log::Info("A tournament finish that got no answer is sent again");
    engine::Task<OpResult> sending = SendFinishAsync(pending->tournament, pending->request);
    const OpResult result = co_await sending;
    if (result == OpResult::Success) AnnounceState();
    // True when nothing waits any more, which includes a finish that the server refused; false
    // when it was kept again.
    co_return pendingFinish_ == nullptr;
}

engine::Task<TournamentManager::TournamentOpResultEnum> TournamentManager::ReplayMatchAsync(
    Tournament tournament) {
    const std::shared_ptr<TournamentManager> self = Self();
    loadedState_ = LoadState::Loading;
    engine::Task<AsyncResponse<UserTournamentsInfo>> replaying;
    try {
        replaying = azureSdk->ReplayTournamentMatchAsync(tournament.id);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The tournament replay failed: ") + e.what());
    }
    // If the call above threw, the task is still empty, which the IsValid test below turns into
    // Failed. WhenCompleted keeps a faulted task from throwing here, so loadedState_ gets back to
    // Loaded either way.
    auto replayed = engine::WhenCompleted(replaying);
    co_await replayed;
    loadedState_ = LoadState::Loaded;
    if (!replaying.IsValid() || !replaying.IsCompletedSuccessfully()) co_return OpResult::Failed;
    lastError_ = replaying.Result().error;
    co_return replaying.Result().error ? OpResult::Failed : OpResult::Success;
}

// ---- Scores ----

std::tuple<std::int32_t, std::int32_t, std::int32_t> TournamentManager::GetProcessedMatchValues(
    const FreeKicksGameModeData& match) {
    const MatchResultType result = match.GetMatchResultType();
    // Starts from the initial scores and gives the winner at most one goal more, however far the
    // final score went. From 3:3, a local win at 5:3 becomes 4:3; a winner whose score never rose
    // above the initial one gets no extra goal.
    std::int32_t scored = match.LocalPlayerInitialScore();
    if (result == MatchResultType::LocalPlayer && match.LocalPlayerScore() > scored) ++scored;
    std::int32_t conceded = match.OpponentInitialScore();
    if (result == MatchResultType::Opponent && match.OpponentScore() > conceded) ++conceded;
    const std::int32_t shots = std::min(match.CurrentRound(), MaximumPlayerGoals);
    return {scored, conceded, shots};
}

std::int32_t TournamentManager::GetScoreFromProcessedValues(std::int32_t goals1, std::int32_t goals2,
                                                            std::int32_t shots) {
    // Negative input is not calculated; it gets the minimum score.
    if (goals1 < 0 || goals2 < 0 || shots < 0) return GetMinScore();
    // A win in at most four shots earns a bonus that shrinks by 5 per shot. 3:1 in 4 shots gives
    // 30 - 5 + 20 = 45, plus 25 - 20 = 5, so 50; in 5 shots it stays at 45. A 2:2 draw gives 20 -
    // 10 + 20 = 30 whatever the shots.
    const std::int32_t score = 10 * goals1 - 5 * goals2 + 20;
    return goals1 > goals2 && shots <= 4 ? score + 25 - 5 * shots : score;
}
