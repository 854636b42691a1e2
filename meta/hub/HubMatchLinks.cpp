/*
 * Answers the match's questions about the meta game and passes its results on to the managers. It
 * keeps no manager pointer of its own: each call looks the singletons up again, so a hub that is
 * replaced or gone is noticed at the next call. Without a manager the queries fall back to null,
 * empty, false or NotStarted, while a finished or forfeited match is logged as an error and
 * dropped. The two subscribe methods register a callback under a private key and return a
 * subscription whose cancel step unregisters it by that key.
 */
#include "meta/hub/HubMatchLinks.h"

#include <utility>

#include "engine/core/Log.h"
#include "match/model/FreeKicksGameModeData.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/hub/LeaderboardManager.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/LoadoutManager.h"
#include "meta/progress/RateUsManager.h"

namespace {

::LoadoutManager* CurrentLoadoutManager() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->LoadoutManager() : nullptr;
}

// Used by the four result reports, where a missing hub means a lost result and so deserves an
// error in the log. The queries call instance() directly and stay silent, since a missing hub is
// an ordinary answer for them.
GameplayManagerHost* HostForReport() {
    GameplayManagerHost* host = GameplayManagerHost::instance();
    if (host == nullptr) engine::Log::Error("No manager hub to report the match to; the result is dropped");
    return host;
}

}  // namespace

bool HubMatchLinks::HubExists() const {
    return GameplayManagerHost::exists();
}

std::shared_ptr<const MatchMetaLinks::LoadoutModel> HubMatchLinks::CurrentLoadout() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadout = host ? host->LoadoutManager() : nullptr;
    return loadout ? loadout->CurrentLoadout() : nullptr;
}

// Without a hub or loadout manager the map is empty, so callers must allow for a stat that has no
// entry.
std::map<MatchMetaLinks::CharacterStatEnum, std::int32_t> HubMatchLinks::GetTotalStats() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadout = host ? host->LoadoutManager() : nullptr;
    return loadout ? loadout->GetTotalStats() : std::map<CharacterStatEnum, std::int32_t>{};
}

// With no loadout manager, or with an empty callback, nothing is registered and the subscription
// is empty. It is not retried when a manager appears later, so the caller has to subscribe again.
engine::Subscription HubMatchLinks::SubscribeLoadoutChanged(std::function<void()> callback) {
    ::LoadoutManager* loadout = CurrentLoadoutManager();
    if (loadout == nullptr || !callback) return {};
    // The key is the subscription's own; the manager is held weakly, since a soft reboot may retire it
    // before the subscriber lets go.
    auto key = std::make_shared<char>();
    // The callback is identified by the address of the key. The cancel step below shares ownership
    // of the key, so that address cannot be reused by another subscription while this one may
    // still unregister.
    loadout->OnLoadoutChange.Register(EmptyVoidDelegate::Callback::Keyed(key.get(), std::move(callback)));
    // The weak pointer has the type of the component base class, which is why the cancel step
    // casts back down to the loadout manager.
    std::weak_ptr<GameplayManagerComponent> manager = loadout->weak_from_this();
    return engine::Subscription::FromCancel([manager, key] {
        // A manager that is gone took its event with it, so nothing is left to unregister. The
        // locked pointer also keeps a live manager in place during the call. The empty lambda is
        // only a filler, as the key finds the entry.
        if (std::shared_ptr<GameplayManagerComponent> alive = manager.lock())
            static_cast<::LoadoutManager*>(alive.get())
                ->OnLoadoutChange.Unregister(EmptyVoidDelegate::Callback::Keyed(key.get(), [] {}));
    });
}

bool HubMatchLinks::TutorialManagerExists() const {
    return FTUEManager::exists();
}

// False also when there is no tutorial manager; TutorialManagerExists tells the two cases apart.
bool HubMatchLinks::IsStepCompleted(FtueStep step) const {
    const FTUEManager* ftue = FTUEManager::instance();
    return ftue != nullptr && ftue->IsStepCompleted(step);
}

// The tutorial manager has to exist only at the moment of subscribing; without it, or without a
// callback, the subscription is empty.
engine::Subscription HubMatchLinks::SubscribeStepCompleted(std::function<void(FtueStep)> callback) {
    if (!FTUEManager::exists() || !callback) return {};
    // The event is static, so it outlives every subscriber.
    auto key = std::make_shared<char>();
    FTUEManager::StepCompletedEvent.Register(
        GenericVoidDelegate<FtueStep>::Callback::Keyed(key.get(), std::move(callback)));
    // Captures the key alone and checks for no manager, because the static event can be reached
    // even after the tutorial manager is gone.
    return engine::Subscription::FromCancel([key] {
        FTUEManager::StepCompletedEvent.Unregister(
            GenericVoidDelegate<FtueStep>::Callback::Keyed(key.get(), [](FtueStep) {}));
    });
}

bool HubMatchLinks::ShouldPlayIntroMatch() const {
    const FTUEManager* ftue = FTUEManager::instance();
    return ftue != nullptr && ftue->ShouldPlayIntroMatch();
}

// Raises the static event directly, so listeners hear the step whether or not a tutorial manager
// exists.
void HubMatchLinks::GameplayFtueStepEvent(std::int32_t step) {
    FTUEManager::GameplayFtueStepEvent.NotifyAction(step);
}

// A forfeited match gets the minimum score and its rounds are not read. Otherwise the match is
// first reduced to scored, conceded and shots, and the score is computed from those three. All of
// these are static calls, so this works without a hub.
std::optional<std::int32_t> HubMatchLinks::TournamentFinalScore(const FreeKicksGameModeData& match) const {
    if (match.IsForfeit()) return TournamentManager::GetMinScore();
    const auto [scored, conceded, shots] = TournamentManager::GetProcessedMatchValues(match);
    return TournamentManager::GetScoreFromProcessedValues(scored, conceded, shots);
}

void HubMatchLinks::OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    if (GameplayManagerHost* host = HostForReport()) host->OnLeagueGameFinishedAsync(std::move(match));
}

void HubMatchLinks::ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) {
    if (GameplayManagerHost* host = HostForReport()) host->ForfaitLeagueMatch(std::move(match));
}

void HubMatchLinks::OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) {
    if (GameplayManagerHost* host = HostForReport()) host->OnTournamentGameFinishedAsync(std::move(match));
}

void HubMatchLinks::ForfeitTournamentMatch() {
    if (GameplayManagerHost* host = HostForReport()) host->ForfeitTournamentMatch();
}

// Without a rate-us manager the value is dropped silently.
void HubMatchLinks::SetRateUsLastGameWin(bool isLastGameWin) {
    if (RateUsManager* rateUs = RateUsManager::instance()) rateUs->isLastGameWin = isLastGameWin;
}

MatchMetaLinks::LeaguePost HubMatchLinks::LeaguePostOf(const std::optional<std::string>& matchId) const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const ::LeaderboardManager* leaderboard = host ? host->LeaderboardManager() : nullptr;
    if (leaderboard == nullptr) return {};
    LeaguePost post;
    // The reply counts only if the post that ended last belongs to the match asked about. If the
    // post of "m1" ended last, asking for "m2" gives ended = false and the reply of "m1" is not
    // handed out.
    post.ended = leaderboard->LastEndedPostMatchId() == matchId;
    // May still be null with ended = true: the post has ended, but it failed or brought no
    // payload.
    if (post.ended) post.response = leaderboard->LeagueMatchFinishedResponse();
    return post;
}

void HubMatchLinks::FtueMatchFinished() {
    if (FTUEManager* tutorial = FTUEManager::instance()) tutorial->MatchFinished();
}

// The status is converted by its number, here and in SetFindMatchStatus, so the hub's enum and the
// match's enum must keep the same values for the same states.
MatchMetaLinks::FindMatchStatus HubMatchLinks::GetFindMatchStatus() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? static_cast<FindMatchStatus>(host->findMatchEndpointResultStatus())
                : FindMatchStatus::NotStarted;
}

// Without a hub the status is not stored anywhere, and GetFindMatchStatus goes on answering
// NotStarted.
void HubMatchLinks::SetFindMatchStatus(FindMatchStatus status) {
    if (GameplayManagerHost* host = GameplayManagerHost::instance())
        host->SetFindMatchEndpointResultStatus(static_cast<GameplayManagerHost::FindMatchStatus>(status));
}

std::shared_ptr<const MatchMetaLinks::EndpointError> HubMatchLinks::LastTournamentError() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const ::TournamentManager* tournaments = host ? host->TournamentManager() : nullptr;
    return tournaments ? tournaments->LastError() : nullptr;
}
