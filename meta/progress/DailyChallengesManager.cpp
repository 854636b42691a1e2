/*
 * Turns the configured daily challenges and their schedules into a list of instances, runs the
 * start and end of a play against the server, and holds the rewards of the last end. Initialize
 * waits for the data it needs and then calls LoadChallenges. A challenge must be chosen with
 * SetCurrentChallengeById before StartMinigameAsync, and EndMinigame closes the play. Whether a
 * play runs is read from the cached profile, not from a flag kept here. Start and end both close a
 * play through SendEndAsync, so they share endTask_ and pendingEnd_.
 */
#include "meta/progress/DailyChallengesManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/tracking/MinigameEvent.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/EventMenuOptions.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "meta/progress/SessionCaches.h"
#include "online/AsyncResponseHandler.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"
#include "online/json/JsonSchema.h"

using session_caches::CachedGameProfile;
using session_caches::Sdk;

namespace {

using Online::Server::CustomResultCode;
using Online::Server::Models::GameProfile;

// No reply came (time-out, lost connection, an unreadable failure): the server may have ended the play, so
// the same request goes again.
template <class T>
bool ReplyLost(const engine::Task<AsyncResponse<T>>& sent) {
    // A faulted or cancelled task has no result to read, so this test has to come before Result().
    if (!sent.IsCompletedSuccessfully()) return true;
    const AsyncResponse<T>& response = sent.Result();
    if (response.payload) return false;
    // Neither a payload nor an error says nothing about what the server did, so it counts as lost.
    if (!response.error) return true;
    // These codes leave open whether the server handled the request. Any other code is an answer:
    // sending the same request again would not help, so SendEndRun may forget it.
    switch (response.error->code) {
        case CustomResultCode::Timeout:
        case CustomResultCode::ConnectionError:
        case CustomResultCode::GenericError:
        case CustomResultCode::CriticalUnrecoverableError:
            return true;
        default:
            return false;
    }
}

// Turns a finished call into its payload, or null after the session's default handler has dealt
// with the error. The task must be completed before it comes here. Without a session the result is
// null and no handler runs.
template <class T>
std::shared_ptr<T> Payload(const engine::Task<AsyncResponse<T>>& sent) {
    IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->DefaultErrorHandler().GetPayloadWithErrorHandling(sent) : nullptr;
}

}  // namespace

void DailyChallengesManager::Start() {
    StartRoutine(Initialize());
}

// The waits run one after another, and a condition that has passed is not tested again.
// LoadChallenges reads the configuration, so it has to come after the last wait.
engine::Routine DailyChallengesManager::Initialize() {
    const engine::WaitUntil profileKnown{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->GameProfile() != nullptr;
    }};
    co_await profileKnown;
    const engine::WaitUntil queueExists{[] { return PopupQueueManager::exists(); }};
    co_await queueExists;
    const engine::WaitUntil factoryExists{[] { return PopupFactory::exists(); }};
    co_await factoryExists;
    const engine::WaitUntil configLoaded{[] {
        const std::shared_ptr<AzureSdk> sdk = Sdk();
        return sdk && sdk->GameConfigCache() != nullptr;
    }};
    co_await configLoaded;
    // Set even if LoadChallenges then finds nothing, so a loaded manager with an empty list means
    // that there are no usable challenges.
    IsLoaded = true;
    LoadChallenges();
}

void DailyChallengesManager::ResetInstance() {
    Challenges.clear();
    IsLoaded = false;
}

// Rebuilds the list from nothing; it is emptied before the configuration is checked, so a missing
// configuration leaves it empty. The instances are new objects, while CurrentChallenge goes on
// holding the one chosen earlier.
void DailyChallengesManager::LoadChallenges() {
    Challenges.clear();
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    const auto& config = sdk ? sdk->GameConfigCache() : nullptr;
    if (!config || !config->dailyChallengesConfig) return;
    const auto& schedules = config->recurrentDataConfig.recurrentDataModels;
    for (const auto& [id, model] : config->dailyChallengesConfig->dailyChallenges) {
        if (!model) continue;
        // A challenge names its schedule by id. One whose schedule is absent or null is skipped
        // with a warning, and the others still load.
        auto schedule = schedules.find(model->recurrentDataId);
        if (schedule == schedules.end() || !schedule->second) {
            engine::Log::Warning(std::string(LogTag) + "challenge \"" + model->id +
                                 "\" has no schedule; it is left out");
            continue;
        }
        auto challenge = std::make_shared<DailyChallengeInstance>();
        challenge->instanceId = model->id;
        challenge->model = model;
        // The instance gets its own copy of the schedule model, so replacing a field in that copy
        // does not alter the cached configuration.
        challenge->recurrentData = Online::Server::Models::RecurrentDataInstance::LoadRecurrentDataStatic(
            std::make_shared<Online::Server::Models::RecurrentDataModel>(*schedule->second));
        Challenges.push_back(std::move(challenge));
    }
}

std::vector<std::shared_ptr<DailyChallengesManager::DailyChallengeInstance>>
DailyChallengesManager::GetActiveChallenges() const {
    std::vector<std::shared_ptr<DailyChallengeInstance>> active;
    for (const auto& challenge : Challenges)
        if (challenge->recurrentData && !challenge->recurrentData->IsCurrentInstanceExpired())
            active.push_back(challenge);
    return active;
}

// The start of a window belongs to it and the end does not: with windows 10:00 to 11:00 and 11:00
// to 12:00, the moment 11:00 falls in the second. If windows overlap, the earlier entry in
// Challenges wins. The moment is converted to UTC before it is compared.
std::shared_ptr<DailyChallengesManager::DailyChallengeInstance> DailyChallengesManager::GetChallengeForMoment(
    engine::DateTime moment) const {
    const engine::DateTime utc = moment.ToUniversalTime();
    for (const auto& challenge : Challenges) {
        const auto& window = challenge->recurrentData;
        if (window && window->currentStartTime <= utc && utc < window->currentEndTime) return challenge;
    }
    return nullptr;
}

std::shared_ptr<DailyChallengesManager::DailyChallengeInstance> DailyChallengesManager::GetChallenge(
    const std::string& challengeId) const {
    for (const auto& challenge : Challenges)
        if (challenge->model && challenge->model->id == challengeId) return challenge;
    return nullptr;
}

// An unknown id clears the previous choice as well, and StartMinigameAsync then refuses to start.
bool DailyChallengesManager::SetCurrentChallengeById(const std::string& challengeId) {
    CurrentChallenge = GetChallenge(challengeId);
    return CurrentChallenge != nullptr;
}

// Returns a copy, so changing it leaves the profile as it was.
DailyChallengesManager::ChallengePlays DailyChallengesManager::GetPlays(
    const std::string& challengeId) const {
    const GameProfile* game = CachedGameProfile();
    if (!game) return {};
    auto plays = game->dailyChallengesProfile.Plays.find(challengeId);
    return plays == game->dailyChallengesProfile.Plays.end() ? ChallengePlays{} : plays->second;
}

// The limit itself is enough: with a required rating of 500, a maxCareerPoints of 500 passes and
// 499 does not. While the profile or the configuration is missing the answer is false.
bool DailyChallengesManager::HasEnoughCareerRating() const {
    const GameProfile* game = CachedGameProfile();
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    const auto& config = sdk ? sdk->GameConfigCache() : nullptr;
    if (!game || !config) return false;
    return game->arenaProfile.maxCareerPoints >= config->generalConfig.dailyChallengeRequiredCareerRating;
}

bool DailyChallengesManager::GameInProgress() const {
    const GameProfile* game = CachedGameProfile();
    return game && game->dailyChallengesProfile.GameInProgress();
}

engine::Task<bool> DailyChallengesManager::StartMinigameAsync(GameModeType gameType, PaymentType paymentType,
                                                              MinigameTier tier) {
    // Tested after each wait below, because the manager can be destroyed while the coroutine is
    // suspended and its members must not be touched then.
    const engine::Ref<DailyChallengesManager> self(this);
    // A local copy, so choosing another challenge during a wait does not change which one this
    // start is for.
    const std::shared_ptr<DailyChallengeInstance> challenge = CurrentChallenge;
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    if (!challenge || !challenge->model || !challenge->recurrentData || !sdk) {
        engine::Log::Warning(std::string(LogTag) + "no challenge is chosen; nothing is started");
        co_return false;
    }
    if (GameInProgress()) {
        // A play whose end never reached the server: it counts as lost.
        engine::Log::Warning(std::string(LogTag) + "a play is still running; it is ended as lost first");
        // The default options matter only if no end is kept. If pendingEnd_ holds one, SendEndRun
        // sends that instead, so a won play whose reply was lost is still reported as won.
        engine::Task<std::shared_ptr<EndMinigameResponse>> ending = SendEndAsync(EndMinigameOptions{});
        co_await engine::WhenCompleted(ending);
        // The reply itself is not looked at: the profile's play state decides, and a play that
        // still runs there blocks the new start.
        if (!self || GameInProgress()) co_return false;
    }

    // Set before the server answers, so after a refused start these fields describe the attempted
    // play.
    CurrentGameType = gameType;
    CurrentPaymentType = paymentType;
    CurrentTier = tier;
    CurrentGameStartTime = TimerUtility::CurrentTime();
    auto request = std::make_shared<Online::Server::Models::StartMinigameRequest>();
    request->ChallengeId = challenge->model->id;
    request->ChallengeType = challenge->model->DailyChallengeType;
    request->GameType = gameType;
    request->PaymentType = paymentType;
    request->StartTime = CurrentGameStartTime;
    request->Tier = tier;
    // Read after the wait above, so a window that RefreshChallenge moved on in the meantime is
    // sent as it now stands.
    request->ChallengeStartDt = challenge->recurrentData->currentStartTime;
    request->ChallengeEndDt = challenge->recurrentData->currentEndTime;
    engine::Task<AsyncResponse<Online::Server::Models::UserProfile>> starting =
        sdk->StartMinigameAsync(std::move(request));
    co_await engine::WhenCompleted(starting);
    if (!self) co_return false;
    if (!Payload(starting)) co_return false;
    // A new play: an end kept from an older one must never be sent for it.
    pendingEnd_.reset();

    // Sent for a start that the server accepted; the status field carries the payment type.
    auto event = std::make_shared<MinigameEvent>();
    event->type = std::string(json::detail::EnumName(gameType));
    event->tier = std::string(json::detail::EnumName(tier));
    event->status = std::string(json::detail::EnumName(paymentType));
    ITrackingSink::Send("minigame_start", EventType::generic, std::move(event));
    co_return true;
}

void DailyChallengesManager::EndMinigame(EndMinigameOptions options, EndCallback endCallback) {
    if (!endCallback) {
        engine::Log::Error(std::string(LogTag) + "an end of minigame needs its callback");
        return;
    }
    StartRoutine(EndMinigameRoutine(options, std::move(endCallback)));
}

engine::Routine DailyChallengesManager::EndMinigameRoutine(EndMinigameOptions options,
                                                           EndCallback endCallback) {
    // With no play running, a kept end has nothing left to close and is dropped. The callback
    // still gets its call, with null, so the caller is not left waiting.
    if (!GameInProgress()) {
        pendingEnd_.reset();
        endCallback(nullptr);
        co_return;
    }
    // Raised before the reply comes, so an end that fails counts too.
    ++PlayCount;
    engine::Task<std::shared_ptr<EndMinigameResponse>> ending = SendEndAsync(options);
    co_await ending;
    endCallback(ending.IsCompletedSuccessfully() ? ending.Result() : nullptr);
}

engine::Task<std::shared_ptr<DailyChallengesManager::EndMinigameResponse>>
DailyChallengesManager::SendEndAsync(EndMinigameOptions options) {
    // A second caller joins the end already under way and its options are ignored, so two ends are
    // not in flight together.
    if (endTask_.IsValid() && !endTask_.IsCompleted()) return endTask_;
    endTask_ = SendEndRun(options);
    return endTask_;
}

engine::Task<std::shared_ptr<DailyChallengesManager::EndMinigameResponse>> DailyChallengesManager::SendEndRun(
    EndMinigameOptions options) {
    const engine::Ref<DailyChallengesManager> self(this);
    const std::shared_ptr<AzureSdk> sdk = Sdk();
    if (!sdk) co_return nullptr;
    // The options are read when nothing is kept. A win ended at 12:00 whose reply was lost goes
    // out again at 12:05 still as a win with the end time 12:00.
    if (!pendingEnd_) {
        pendingEnd_ = std::make_shared<EndMinigameRequest>();
        pendingEnd_->Win = options.Win;
        pendingEnd_->EndTime = TimerUtility::CurrentTime();
        pendingEnd_->ScoreAccuracy = options.ScoreAccuracy;
        pendingEnd_->ScoreCurve = options.ScoreCurve;
        pendingEnd_->ScorePower = static_cast<double>(options.ScorePower);
    }
    const std::shared_ptr<EndMinigameRequest> request = pendingEnd_;
    engine::Task<AsyncResponse<EndMinigameResponse>> sending = sdk->EndMinigameAsync(request);
    co_await engine::WhenCompleted(sending);
    if (!self) co_return nullptr;
    // An answer, good or bad, settles the request; a lost reply keeps it for the next try. The
    // comparison protects a different request that may have taken its place during the wait.
    if (!ReplyLost(sending) && pendingEnd_ == request) pendingEnd_.reset();
    std::shared_ptr<EndMinigameResponse> payload = Payload(sending);
    if (!payload) co_return nullptr;
    // Replaces the earlier rewards instead of adding to them; a reply without rewards empties the
    // list.
    if (payload->Rewards)
        PendingRewards = payload->Rewards->currencyRewards;
    else
        PendingRewards.clear();
    co_return payload;
}

void DailyChallengesManager::ShowPendingCurrencyRewards() {
    if (PendingRewards.empty()) return;
    Online::Server::Models::CurrencyRewards rewards;
    rewards.currencyRewards = PendingRewards;
    if (!BagsProfileExtensions::ContainsOnlyGenericCurrencies(&rewards)) return;
    if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance()) {
        if (const auto totals = BagsProfileExtensions::GetTotalCurrencies(&rewards))
            animations->AnimateCurrencies(*totals);
    }
    // Listeners are told and the list is emptied even when no animation manager exists, so the
    // same rewards are not shown twice.
    GlobalCallbacks::OnCurrencyPurchaseFinished.NotifyAction();
    PendingRewards.clear();
}

void DailyChallengesManager::ShowDailyChallengeSingle(const std::string& challengeId) {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (!container || !container->IsPanelSupported(UIPanel::EventMenu)) return;
    auto options = std::make_shared<EventMenuOptions>();
    options->challengeId = challengeId;
    container->ShowPanel(UIPanel::EventMenu, std::move(options));
}

// Moves each expired challenge to its next window; one without a model is passed over, since
// RefreshChallenge finds it by the model's id.
void DailyChallengesManager::CheckExpiredChallenges() {
    for (std::size_t i = 0; i < Challenges.size(); ++i) {
        const auto& challenge = Challenges[i];
        if (challenge->recurrentData && challenge->recurrentData->IsCurrentInstanceExpired() &&
            challenge->model)
            RefreshChallenge(challenge->model->id);
    }
}

void DailyChallengesManager::RefreshChallenge(const std::string& challengeId) {
    const std::shared_ptr<DailyChallengeInstance> challenge = GetChallenge(challengeId);
    if (!challenge) return;
    if (challenge->recurrentData) challenge->recurrentData->RefreshStartDate();
    // Overwrites the counts in the cached profile, creating the entry if there was none. No
    // request is sent from here.
    if (GameProfile* game = CachedGameProfile())
        game->dailyChallengesProfile.Plays[challengeId] = ChallengePlays{};
}
