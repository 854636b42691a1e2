#include "online/AzureSdk.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/text/DateTime.h"
#include "frame/save/LocalFilePathAssistant.h"
#include "online/AzureSdkEndpoints.h"
#include "online/GameConfigCacheFile.h"
#include "online/json/Json.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

namespace {

constexpr std::int32_t kSessionTimeoutSeconds = 30;
constexpr std::string_view kNullConfigText = "null";

// Runs on a worker: the cached text as a configuration (its links resolved by the after-read hook), or
// null when it does not parse. Touches nothing but its own text.
std::shared_ptr<Online::Server::Models::PublicGameConfig> ParseGameConfig(const std::string& text,
                                                                          std::string& error) {
    try {
        auto config = std::make_shared<Online::Server::Models::PublicGameConfig>();
        if (json::Read(text, *config, &error)) return config;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    return nullptr;
}

// The records keep the properties as the server's document; the client's cache holds them typed. A
// document that does not read as properties leaves none.
std::shared_ptr<UserProperties> TypedUserProperties(const std::shared_ptr<nlohmann::ordered_json>& document) {
    if (!document) return nullptr;
    auto typed = std::make_shared<UserProperties>();
    std::string error;
    if (!json::Read(document->dump(), *typed, &error)) {
        engine::Log::Warning("User properties that do not read as such are dropped (" +
                             SessionApi::DescribeParseError(error) + ")");
        return nullptr;
    }
    return typed;
}

}  // namespace

std::shared_ptr<AzureSdk> AzureSdk::Create() {
    return std::shared_ptr<AzureSdk>(new AzureSdk());
}

AzureSdk::AzureSdk() {
    customRetryPoliciesDict = {
        {CustomResultCode::DbOperationFailed, RetryPolicies::RetryLimitedThenPassError},
        // Also ProfileSaveFailed, which has the same value.
        {CustomResultCode::ProfileCreationFailed, RetryPolicies::RetryInfinite},
        {CustomResultCode::CacheStillLoadingOnServerInstance, RetryPolicies::RetryInfinite},
        {CustomResultCode::ConnectionError, RetryPolicies::RetryLimitedThenPassError},
        {CustomResultCode::Timeout, RetryPolicies::RetryLimitedThenPassError},
    };

    sessionApi_ =
        std::make_shared<SessionApi>(AzureSdkEndpoints::userEndpointBaseURL(), SessionApi::Headers{});
    sessionApi_->SetCustomTimeout(kSessionTimeoutSeconds);
    sessionApi_->AddHeader("version", engine::Device::AppVersion());

    catalogue_.BindAll(sessionApi_);

    cdnSessionApi_ =
        std::make_shared<SessionApi>(AzureSdkEndpoints::cdnEndpointBaseUrl(), SessionApi::Headers{});
    cdnSessionApi_->SetCustomTimeout(kSessionTimeoutSeconds);
}

AzureSdk::~AzureSdk() {
    CancelAllRetryDelays();
}

// ---- Account and profile ----

engine::Task<AsyncResponse<LoginResponse>> AzureSdk::Login(std::string userId) {
    auto request = std::make_shared<LoginRequest>();
    request->device_id = std::move(userId);
    return Login(std::move(request));
}

engine::Task<AsyncResponse<LoginResponse>> AzureSdk::Login(std::shared_ptr<LoginRequest> request) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    if (!request) throw std::invalid_argument("Login needs a request record");
    if (request->userLocalTime.Ticks() == 0) request->userLocalTime = engine::DateTime::Now();
    engine::Task<AsyncResponse<LoginResponse>> execution = ExecuteRequest(loginRequest, request);
    AsyncResponse<LoginResponse> response = co_await execution;
    if (response.IsValidReponse()) ApplyLogin(*response.payload, response.payload);
    co_return response;
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::GetProfile() {
    return ExecuteEmptyUserProfileRequest(getProfileRequest);
}

engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::DeleteProfile() {
    return ExecuteRequest(deleteProfileRequest, std::make_shared<EmptyRequest>());
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ChangeNameAsync(std::string name) {
    auto request = std::make_shared<ChangeNameRequest>();
    request->name = std::move(name);
    return ChangeNameAsync(std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ChangeNameAsync(
    std::shared_ptr<ChangeNameRequest> request) {
    return ExecuteUserProfileRequest(changeNameRequest, std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ChangeLanguageAsync(
    std::shared_ptr<ChangeLanguageRequest> request) {
    return ExecuteUserProfileRequest(changeLanguageRequest, std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::LinkSnsIdAsync(
    std::shared_ptr<LoginSnsRequest> requestObject) {
    return ExecuteRequest(linkSnsIdRequest, std::move(requestObject));
}

engine::Task<AsyncResponse<UserProperties>> AzureSdk::SetUserPropertiesAsync(PropertyMap& propertiesDict) {
    if (UserPropertiesCache_) {
        const PropertyMap& cached = UserPropertiesCache_->userPropertiesDict;
        std::vector<std::string> unchanged;
        for (const auto& [name, value] : propertiesDict) {
            const auto found = cached.find(name);
            if (found != cached.end() && found->second.ValueAsString() == value.ValueAsString())
                unchanged.push_back(name);
        }
        if (unchanged.size() == propertiesDict.size()) {
            // The server already holds all of it.
            AsyncResponse<UserProperties> response;
            response.payload = UserPropertiesCache_;
            return engine::FromResult(std::move(response));
        }
        for (const std::string& name : unchanged) propertiesDict.erase(name);
    }
    auto request = std::make_shared<SetUserPropertiesRequest>();
    request->propertyValuesDict = propertiesDict;
    return SendUserProperties(std::move(request));
}

engine::Task<AsyncResponse<UserProperties>> AzureSdk::SendUserProperties(
    std::shared_ptr<SetUserPropertiesRequest> request) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<UserProperties>> execution =
        ExecuteRequest(setUserPropertiesRequest, std::move(request));
    AsyncResponse<UserProperties> response = co_await execution;
    if (response.IsValidReponse()) ReplaceUserProperties(response.payload);
    co_return response;
}

engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::SendAttributionEventAsync(
    AttributionProfile::Events attributionEvent) {
    auto request = std::make_shared<IntRequest>();
    request->param = static_cast<std::int32_t>(attributionEvent);
    if (attributionProfileCache_) {
        std::vector<std::int32_t>& sent = attributionProfileCache_->attributionEventsSentList;
        if (std::find(sent.begin(), sent.end(), request->param) == sent.end()) sent.push_back(request->param);
    } else {
        engine::Log::Warning("An attribution event is sent before a login cached the attribution profile");
    }
    return ExecuteRequest(sendAttributionEventRequest, std::move(request));
}

engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::RecordMenuPlaytimeAsync(std::int64_t value) {
    auto request = std::make_shared<LongRequest>();
    request->value = value;
    return ExecuteRequest(recordMenuPlaytimeRequest, std::move(request));
}

engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::TrackRateGame(std::int32_t localRating,
                                                                       std::int32_t hasRatedGame,
                                                                       std::int64_t lastRequestedRateUs) {
    auto request = std::make_shared<RateUsRequest>();
    request->localRating = localRating;
    request->hasRatedGame = hasRatedGame;
    request->lastRequestedRateUs = lastRequestedRateUs;
    return ExecuteRequest(trackRateGameRequest, std::move(request));
}

bool AzureSdk::HasPropertySet(const std::pair<std::string, PropertyValue>& propertyKeyValue) const {
    if (!UserPropertiesCache_) return false;
    const PropertyMap& cached = UserPropertiesCache_->userPropertiesDict;
    const auto found = cached.find(propertyKeyValue.first);
    return found != cached.end() && found->second == propertyKeyValue.second;
}

// ---- Bags ----

engine::Task<AsyncResponse<UserProfile>> AzureSdk::RefreshBagsAsync() {
    return ExecuteEmptyUserProfileRequest(refreshBagsRequest);
}

engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimFreeBagAsync(std::string bagId) {
    auto request = std::make_shared<ClaimBagRequest>();
    request->bagId = std::move(bagId);
    return ClaimFreeBagAsync(std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimFreeBagAsync(
    std::shared_ptr<ClaimBagRequest> request) {
    return ExecuteReplyProfileRequest(claimFreeBagRequest, std::move(request),
                                      &ClaimBagResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimBagAsync(std::string bagId) {
    auto request = std::make_shared<ClaimBagRequest>();
    request->bagId = std::move(bagId);
    return ClaimBagAsync(std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimBagAsync(
    std::shared_ptr<ClaimBagRequest> request) {
    return ExecuteReplyProfileRequest(claimBagRequest, std::move(request), &ClaimBagResponse::userProfile);
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::StartBagUnlockAsync(std::string bagId) {
    auto request = std::make_shared<StartBagUnlockRequest>();
    request->bagId = std::move(bagId);
    return StartBagUnlockAsync(std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::StartBagUnlockAsync(
    std::shared_ptr<StartBagUnlockRequest> request) {
    return ExecuteUserProfileRequest(startBagUnlockRequest, std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::SkipBagTimerAsync(std::string bagId) {
    auto request = std::make_shared<SkipBagTimerWithAdRequest>();
    request->bagId = std::move(bagId);
    return SkipBagtimerAsync(std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::SkipBagtimerAsync(
    std::shared_ptr<SkipBagTimerWithAdRequest> request) {
    return ExecuteUserProfileRequest(skipBagTimerRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::FinishBagUnlockAsync(std::string bagId) {
    auto request = std::make_shared<FinishBagUnlockWithCurrencyRequest>();
    request->bagId = std::move(bagId);
    return FinishBagUnlockAsync(std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::FinishBagUnlockAsync(
    std::shared_ptr<FinishBagUnlockWithCurrencyRequest> request) {
    return ExecuteReplyProfileRequest(finishBagUnlockRequest, std::move(request),
                                      &ClaimBagResponse::userProfile);
}

// ---- Characters, gear, loadouts, arenas and leagues ----

engine::Task<AsyncResponse<AzureSdk::UpgradeCharacterResponse>> AzureSdk::UpgradeCharacterAsync(
    std::string characterId) {
    auto request = std::make_shared<UpgradeCharacterRequest>();
    request->character_id = std::move(characterId);
    return UpgradeCharacterAsync(std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::UpgradeCharacterResponse>> AzureSdk::UpgradeCharacterAsync(
    std::shared_ptr<UpgradeCharacterRequest> request) {
    return ExecuteReplyProfileRequest(upgradeCharacterRequest, std::move(request),
                                      &UpgradeCharacterResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::UpgradeGearResponse>> AzureSdk::UpgradeGearAsync(std::string gearId) {
    auto request = std::make_shared<UpgradeGearRequest>();
    request->gear_id = std::move(gearId);
    return UpgradeGearAsync(std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::UpgradeGearResponse>> AzureSdk::UpgradeGearAsync(
    std::shared_ptr<UpgradeGearRequest> request) {
    return ExecuteReplyProfileRequest(upgradeGearRequest, std::move(request),
                                      &UpgradeGearResponse::userProfile);
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::UpdateLoadoutAsync(
    std::shared_ptr<UpdateLoadoutRequest> request) {
    return ExecuteUserProfileRequest(updateLoadoutRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimArenaRewardResponse>> AzureSdk::ClaimArenaReward(
    std::string arenaRewardId) {
    auto request = std::make_shared<ClaimArenaRewardRequest>();
    request->arenaRewardId = std::move(arenaRewardId);
    return ClaimArenaReward(std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimArenaRewardResponse>> AzureSdk::ClaimArenaReward(
    std::shared_ptr<ClaimArenaRewardRequest> request) {
    return ExecuteReplyProfileRequest(claimArenaRewardRequest, std::move(request),
                                      &ClaimArenaRewardResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::ClaimLeagueCompletionRewardResult>>
AzureSdk::ClaimLeagueCompletionReward(std::string leagueId) {
    auto request = std::make_shared<ClaimLeagueCompletionRewardRequest>();
    request->leagueId = std::move(leagueId);
    return ExecuteReplyGameProfileRequest(claimLeagueCompletionRewardRequest, std::move(request));
}

// ---- Matches ----

engine::Task<AsyncResponse<AzureSdk::FindMatchResponse>> AzureSdk::FindMatchAsync(
    std::shared_ptr<FindMatchRequest> request) {
    if (!request) request = std::make_shared<FindMatchRequest>();
    return ExecuteReplyGameProfileRequest(findMatchRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::LeagueMatchFinishedResponse>> AzureSdk::PostMatchResultAsync(
    std::shared_ptr<LeagueMatchFinishedRequest> request) {
    return ExecuteMatchRequest(postMatchResultRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::LeagueMatchFinishedResponse>> AzureSdk::ForfeitMatchAsync(
    std::shared_ptr<ForfeitMatchRequest> request) {
    return ExecuteMatchRequest(forfeitMatchRequest, std::move(request));
}

// ---- Tutorial and daily-challenge minigames ----

engine::Task<AsyncResponse<UserProfile>> AzureSdk::SetFtueStepInProfileAsync(FtueStep step) {
    auto request = std::make_shared<FtueStepRequest>();
    request->step = step;
    return ExecuteUserProfileRequest(setFtueStepRequest, std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::SetFtueMinigameStepInProfileAsync(GameModeType minigame) {
    auto request = std::make_shared<FtueMinigameStepRequest>();
    request->minigame = minigame;
    return SetFtueMinigameStep(std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::SetFtueMinigameStep(
    std::shared_ptr<FtueMinigameStepRequest> request) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<UserProfile>> execution =
        ExecuteUserProfileRequest(setFtueMinigameStepRequest, std::move(request));
    AsyncResponse<UserProfile> response = co_await execution;
    // Stored once more: the minigame screens listen for the second event.
    if (response.payload) SetUserProfile(response.payload);
    co_return response;
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ResetFtueStepsInProfileAsync() {
    return ExecuteEmptyUserProfileRequest(resetFtueStepsRequest);
}

engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::TrackGameplayFtueStep(std::int32_t step) {
    auto request = std::make_shared<GameplayFtueStepRequest>();
    request->step = step;
    return ExecuteRequest(trackGameplayFtueStepRequest, std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::StartMinigameAsync(
    std::shared_ptr<StartMinigameRequest> request) {
    return ExecuteUserProfileRequest(startMinigameRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::EndMinigameResponse>> AzureSdk::EndMinigameAsync(
    std::shared_ptr<EndMinigameRequest> request) {
    return ExecuteReplyProfileRequest(endMinigameRequest, std::move(request),
                                      &EndMinigameResponse::UserProfile);
}

// ---- Divisions and global rank ----

engine::Task<AsyncResponse<AzureSdk::DivisionLeaderboardResult>> AzureSdk::GetDivisionLeaderboardAsync() {
    return ExecuteReplyProfileRequest(getDivisionLeaderboardRequest, std::make_shared<EmptyRequest>(),
                                      &DivisionLeaderboardResult::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::DivisionLeaderboardResult>>
AzureSdk::GetPreviousDivisionLeaderboardAsync() {
    return ExecuteRequest(getPreviousDivisionLeaderboardRequest, std::make_shared<EmptyRequest>());
}

engine::Task<AsyncResponse<AzureSdk::DivisionLeaderboardEntry>> AzureSdk::GetDivisionEntryAsync() {
    return ExecuteRequest(getDivisionEntryRequest, std::make_shared<EmptyRequest>());
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::MarkDivisionResultPresentedAsync() {
    return ExecuteRequest(markDivisionResultPresentedRequest, std::make_shared<EmptyRequest>());
}

engine::Task<AsyncResponse<AzureSdk::GlobalLeaderboardResult>> AzureSdk::GetGlobalLeaderboardAsync() {
    return ExecuteRequest(getGlobalLeaderboardRequest, std::make_shared<EmptyRequest>());
}

// ---- Inbox ----

engine::Task<AsyncResponse<AzureSdk::GetMessagesResponse>> AzureSdk::GetUserMessagesAsync(
    std::shared_ptr<GetMessagesRequest> request) {
    return ExecuteRequest(getUserMessagesRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimMessagesResponse>> AzureSdk::ClaimUserMessagesAsync(
    std::shared_ptr<ClaimMessagesRequest> request) {
    return ExecuteReplyProfileRequest(claimUserMessagesRequest, std::move(request),
                                      &ClaimMessagesResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::SendMessageResponse>> AzureSdk::SendMessageAsync(
    std::shared_ptr<SendMessageRequest> request) {
    return ExecuteRequest(sendMessageRequest, std::move(request));
}

// ---- Missions ----

engine::Task<AsyncResponse<AzureSdk::ClaimMissionResult>> AzureSdk::ClaimTaskAsync(std::string missionId,
                                                                                   std::int32_t taskId) {
    auto request = std::make_shared<ClaimTaskRequest>();
    request->missionId = std::move(missionId);
    request->taskNumber = taskId;
    return ExecuteReplyProfileRequest(claimTaskRequest, std::move(request), &ClaimMissionResult::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::ClaimMissionResult>> AzureSdk::ClaimMissionRewardAsync(
    std::string missionId, std::int32_t rewardId) {
    auto request = std::make_shared<ClaimMissionRewardRequest>();
    request->missionId = std::move(missionId);
    request->rewardId = rewardId;
    return ExecuteReplyProfileRequest(claimMissionRewardRequest, std::move(request),
                                      &ClaimMissionResult::userProfile);
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::RemoveMissionAsync(std::string missionId) {
    auto request = std::make_shared<RemoveMissionRequest>();
    request->missionId = std::move(missionId);
    return ExecuteUserProfileRequest(removeMissionRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimMissionResult>> AzureSdk::ClaimRemoveOneRewardMission(
    std::string missionId) {
    auto request = std::make_shared<RemoveMissionRequest>();
    request->missionId = std::move(missionId);
    return ExecuteReplyProfileRequest(claimRemoveOneRewardMissionRequest, std::move(request),
                                      &ClaimMissionResult::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::MissionProfile>> AzureSdk::RefreshMissionProfile() {
    return RefreshMissions();
}

engine::Task<AsyncResponse<AzureSdk::MissionProfile>> AzureSdk::RefreshMissions() {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<MissionProfile>> execution =
        ExecuteRequest(refreshMissionProfileRequest, std::make_shared<EmptyRequest>());
    AsyncResponse<MissionProfile> response = co_await execution;
    if (response.payload) {
        if (userProfileCache_ && userProfileCache_->gameProfile) {
            userProfileCache_->gameProfile->missionsProfile = *response.payload;
            OnUserProfileCacheUpdated.NotifyAction();
        } else {
            engine::Log::Warning("A mission profile came without a cached game profile; it is dropped");
        }
    }
    co_return response;
}

// ---- Shop ----

engine::Task<AsyncResponse<AzureSdk::GetShopResult>> AzureSdk::GetShopAsync(
    std::shared_ptr<GetShopRequest> request) {
    return ExecuteReplyProfileRequest(getShopRequest, std::move(request), &GetShopResult::userProfile);
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseItemWithAdAsync(
    std::shared_ptr<PurchaseShopItemWithAdRequest> request) {
    return ExecuteShopRequest(purchaseItemWithAdRequest, std::move(request));
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseItemWithInGameItemAsync(
    std::shared_ptr<ShopItemGenericRequest> request) {
    return ExecuteShopRequest(purchaseItemWithInGameItemRequest, std::move(request));
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseCoinsGemsConversionAsync(
    std::shared_ptr<PurchaseCoinsGemsConversionRequest> request) {
    return ExecuteShopRequest(purchaseCoinsGemsConversionRequest, std::move(request));
}

engine::Task<AsyncResponse<ShopItemAdded>> AzureSdk::PurchaseFreeItemAsync(
    std::shared_ptr<ShopItemGenericRequest> request) {
    return ExecuteShopRequest(purchaseFreeItemRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::CoinsGemsConversionResponse>> AzureSdk::GetCoinsGemsConversionAsync(
    std::shared_ptr<CoinsGemsConversionRequest> request) {
    return ExecuteRequest(getCoinsGemsConversionRequest, std::move(request));
}

// ---- Tournaments ----

std::shared_ptr<AzureSdk::TournamentIdRequest> AzureSdk::TournamentRequest(std::string tournamentId) {
    auto request = std::make_shared<TournamentIdRequest>();
    request->tournamentId = std::move(tournamentId);
    return request;
}

engine::Task<AsyncResponse<AzureSdk::Tournaments>> AzureSdk::GetActiveTournamentsAsync() {
    return ExecuteRequest(getActiveTournamentsRequest, basicEmptyRequest);
}

engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::GetUserTournamentsInfoAsync() {
    return ExecuteRequest(getUserTournamentsInfoRequest, basicEmptyRequest);
}

engine::Task<AsyncResponse<AzureSdk::LeaderboardSimpleResult>> AzureSdk::GetTournamentLeaderboardAsync(
    std::string tournamentId) {
    return ExecuteRequest(getTournamentLeaderboardRequest, TournamentRequest(std::move(tournamentId)));
}

engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::JoinTournamentAsync(
    std::string tournamentId) {
    return ExecuteReplyProfileRequest(joinTournamentRequest, TournamentRequest(std::move(tournamentId)),
                                      &UserTournamentsInfo::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::FindTournamentMatchAsync(
    std::string tournamentId) {
    return ExecuteRequest(findTournamentMatchRequest, TournamentRequest(std::move(tournamentId)));
}

engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::EndTournamentMatchAsync(
    std::string tournamentId, std::int32_t scored, std::int32_t conceded, std::int32_t nShots,
    std::shared_ptr<MatchData> metaData) {
    auto request = std::make_shared<TournamentMatchEnd>();
    request->tournamentId = std::move(tournamentId);
    request->pointsScored = scored;
    request->pointsConceded = conceded;
    request->shots = nShots;
    request->metadata = std::move(metaData);
    return ExecuteRequest(endTournamentMatchRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::ReplayTournamentMatchAsync(
    std::string tournamentId) {
    return ExecuteRequest(replayTournamentMatchRequest, TournamentRequest(std::move(tournamentId)));
}

// ---- Game configuration ----

engine::Task<bool> AzureSdk::LoadGameConfigAsync() {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    if (!loginResponse_ || !userProfileCache_) co_return false;
    engine::Task<> entering = gameConfigSemaphore.WaitAsync();
    co_await entering;
    bool loaded = false;
    try {
        engine::Task<bool> loading = LoadGameConfigHeld();
        loaded = co_await loading;
    } catch (const std::exception& e) {
        // A listener of the configuration event, say; the gate must open again all the same.
        engine::Log::Error(std::string("Loading the game configuration failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Loading the game configuration failed");
    }
    gameConfigSemaphore.Release();
    co_return loaded;
}

engine::Task<bool> AzureSdk::LoadGameConfigHeld() {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    // Checked again: the caches may have been set from outside while this load waited at the gate.
    if (!loginResponse_ || !userProfileCache_) co_return false;
    const std::string cohort = userProfileCache_->cohort;
    const std::string timestamp = std::to_string(loginResponse_->gameConfigTimestamp);
    const std::optional<std::string> saveName = GameConfigCacheFile::SaveName(cohort, timestamp);
    const std::optional<std::string> path = GameConfigCacheFile::DownloadPath(cohort, timestamp);
    if (!saveName || !path) {
        // Server text never becomes a file name or a URL unchecked.
        engine::Log::Error(
            "The game configuration's cohort or time stamp is not a plain name; nothing is loaded");
        co_return false;
    }
    // Copied: a change of the setting must not reach a load that has started.
    const std::string passPhrase = GameConfigCacheFile::localConfigCypherKey();
    constexpr auto folder = LocalFilePathAssistant::FilePath::CacheFolder;

    engine::Task<std::optional<std::string>> reading =
        LocalFilePathAssistant::LoadFileThreaded(*saveName, folder, passPhrase);
    std::optional<std::string> diskText = co_await reading;

    if (!diskText || diskText->empty() || *diskText == kNullConfigText) {
        engine::Task<std::shared_ptr<PublicGameConfig>> downloading = DownloadGameConfig(*path);
        std::shared_ptr<PublicGameConfig> config = co_await downloading;
        GameConfigCache_ = config;
        OnGameConfigCacheUpdated.NotifyAction();
        std::string text(kNullConfigText);
        if (config) {
            try {
                text = json::Write(*config);
            } catch (const std::exception& e) {
                // Kept as "null": the next load downloads again.
                engine::Log::Error(std::string("The game configuration could not be written: ") + e.what());
            }
        }
        // In the background, not awaited; the write replaces the file whole, so a reader never sees half.
        LocalFilePathAssistant::SaveFile(*saveName, text, folder, passPhrase);
        co_return config != nullptr;
    }

    auto text = std::make_shared<const std::string>(std::move(*diskText));
    auto parseError = std::make_shared<std::string>();
    // The document is large: parsed on a worker, stored here on the main thread.
    engine::Task<std::shared_ptr<PublicGameConfig>> parsing =
        engine::RunOnWorker([text, parseError] { return ParseGameConfig(*text, *parseError); });
    std::shared_ptr<PublicGameConfig> parsed = co_await parsing;
    if (parsed) {
        GameConfigCache_ = std::move(parsed);
    } else {
        engine::Log::Warning("The cached game configuration does not parse (" +
                             SessionApi::DescribeParseError(*parseError) + "); the file is deleted");
        LocalFilePathAssistant::DeleteFile(*saveName, folder);
    }
    OnGameConfigCacheUpdated.NotifyAction();
    co_return true;
}

engine::Task<std::shared_ptr<AzureSdk::PublicGameConfig>> AzureSdk::DownloadGameConfig(std::string path) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    // Around ExecuteRequest on purpose: no game-wide lock, no request id and no retry; a later load repeats
    // a failed download.
    AsyncRequest<EmptyRequest, PublicGameConfig> download(std::move(path), ApiMethodType::GET);
    download.SetUserSession(cdnSessionApi_);
    std::shared_ptr<PublicGameConfig> config;
    try {
        engine::Task<std::shared_ptr<AsyncResponse<PublicGameConfig>>> fetching =
            download.MakeApiCall(std::make_shared<EmptyRequest>());
        const std::shared_ptr<AsyncResponse<PublicGameConfig>> response = co_await fetching;
        if (response && response->error) {
            engine::Log::Error("The game configuration download failed with code " +
                               std::to_string(static_cast<std::int32_t>(response->error->code)));
        } else if (response && !response->payload) {
            engine::Log::Error("The game configuration download gave no readable document");
        }
        if (response) config = response->payload;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The game configuration download failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("The game configuration download failed");
    }
    co_return config;
}

// ---- Caches ----

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ExecuteEmptyUserProfileRequest(
    AsyncRequest<EmptyRequest, UserProfile>& request) {
    return ExecuteUserProfileRequest(request, std::make_shared<EmptyRequest>());
}

void AzureSdk::ApplyLogin(const LoginResponse& response, const std::shared_ptr<LoginResponse>& stored) {
    const std::shared_ptr<UserProfile>& profile = response.userProfile;
    sessionApi_->LoadClientDetails(response.azure_id, response.accessToken,
                                   profile ? profile->sessionProfile.sessionId : std::string());
    loginResponse_ = stored;
    userProfileCache_ = profile;
    attributionProfileCache_ = response.attributionProfile;
    OnUserProfileCacheUpdated.NotifyAction();
    std::shared_ptr<UserProperties> properties;
    if (profile && profile->gameProfile)
        properties = TypedUserProperties(profile->gameProfile->userProperties);
    UserPropertiesCache_ = std::move(properties);
    OnUserPropertiesCacheUpdated.NotifyAction();
}

void AzureSdk::SetUserProfile(std::shared_ptr<UserProfile> userProfile) {
    userProfileCache_ = std::move(userProfile);
    OnUserProfileCacheUpdated.NotifyAction();
}

void AzureSdk::ReplaceUserProperties(std::shared_ptr<UserProperties> properties) {
    UserPropertiesCache_ = std::move(properties);
    OnUserPropertiesCacheUpdated.NotifyAction();
}

void AzureSdk::ReplaceGameProfile(std::shared_ptr<GameProfile> gameProfile, const std::string& endpoint) {
    if (!userProfileCache_) {
        engine::Log::Warning("A reply of " + endpoint +
                             " came without a cached profile; its game profile is dropped");
        return;
    }
    userProfileCache_->gameProfile = std::move(gameProfile);
    OnUserProfileCacheUpdated.NotifyAction();
}

void AzureSdk::ProcessShopItemAddedResponse(const ShopItemAdded& payload) {
    if (payload.inventoryProfile || payload.shopProfile) {
        if (userProfileCache_ && userProfileCache_->gameProfile) {
            Online::Server::Models::GameProfile& game = *userProfileCache_->gameProfile;
            if (payload.inventoryProfile) game.inventoryProfile = *payload.inventoryProfile;
            if (payload.shopProfile) game.shopProfile = *payload.shopProfile;
            OnUserProfileCacheUpdated.NotifyAction();
        } else {
            engine::Log::Warning(
                "A purchase reply came without a cached game profile; its profile parts are dropped");
        }
    }
    if (std::shared_ptr<UserProperties> properties = TypedUserProperties(payload.userProperties))
        ReplaceUserProperties(std::move(properties));
}

void AzureSdk::ProcessLeagueMatchFinishedResponse(const LeagueMatchFinishedResponse& response) {
    bool replacedGameProfile = false;
    if (response.gameProfile) {
        if (userProfileCache_) {
            userProfileCache_->gameProfile = response.gameProfile;
            replacedGameProfile = true;
        } else {
            engine::Log::Warning("A match reply came without a cached profile; its game profile is dropped");
        }
    }
    if (std::shared_ptr<UserProperties> properties = TypedUserProperties(response.userProperties))
        ReplaceUserProperties(std::move(properties));
    if (replacedGameProfile) OnUserProfileCacheUpdated.NotifyAction();
}

void AzureSdk::SetRequestId(OnlineRequestCommon& requestObject) {
    if (!requestObject.requestId.empty()) return;
    ++requestIndex;
    const std::string& sessionId = sessionApi_->SessionId();
    if (sessionId.empty()) {
        requestObject.requestId = engine::Guid::NewGuid().ToString();
    } else {
        requestObject.requestId = sessionId + "-" + std::to_string(requestIndex);
    }
}

bool AzureSdk::OverrideRetryPolicy(CustomResultCode customCode, RetryPolicies policy) {
    auto it = customRetryPoliciesDict.find(customCode);
    if (it == customRetryPoliciesDict.end()) return false;
    it->second = policy;
    return true;
}

std::optional<AzureSdk::RetryPolicies> AzureSdk::RetryPolicyOf(CustomResultCode code) const {
    auto it = customRetryPoliciesDict.find(code);
    if (it == customRetryPoliciesDict.end()) return std::nullopt;
    return it->second;
}

void AzureSdk::CancelAllRetryDelays() {
    if (!cancelRetryDelayCts.IsCancellationRequested()) cancelRetryDelayCts.Cancel();
}

void AzureSdk::Reset() {
    OnUserProfileCacheUpdated.UnregisterAll();
    OnGameConfigCacheUpdated.UnregisterAll();
    CancelAllRetryDelays();
}

std::shared_ptr<EndpointError> AzureSdk::ClientError(CustomResultCode code, std::string message) {
    auto error = std::make_shared<EndpointError>();
    error->code = code;
    error->message = std::move(message);
    return error;
}

std::optional<std::int32_t> AzureSdk::NextRetryWait(const std::string& endpoint, const EndpointError* error,
                                                    bool hasPayload,
                                                    std::shared_ptr<RetryObject>& retryObject) const {
    if (hasPayload || error == nullptr) return std::nullopt;
    const std::optional<RetryPolicies> policy = RetryPolicyOf(error->code);
    if (!policy) return std::nullopt;

    if (!retryObject) retryObject = std::make_shared<RetryObject>();
    RetryObject& retry = *retryObject;
    // 1, 2, 4, then 2^4 capped: 8 from there on.
    const std::int32_t next = retry.retryDelaySec >= 30 ? retry.maxRetryTime : (1 << retry.retryDelaySec);
    retry.retryDelaySec = next > retry.maxRetryTime ? retry.maxRetryTime : next;
    retry.retryCount += 1;

    switch (*policy) {
        case RetryPolicies::RetryInfinite:
            if (retry.retryCount <= maxRetryInfiniteCount) return retry.retryDelaySec;
            engine::Log::Warning("Request " + endpoint + " still failed with code " +
                                 std::to_string(static_cast<std::int32_t>(error->code)) + " after " +
                                 std::to_string(retry.retryCount) + " attempts; giving up");
            return std::nullopt;
        case RetryPolicies::RetryLimitedThenPassError:
            if (retry.retryCount <= maxRetryLimitedCount) return retry.retryDelaySec;
            return std::nullopt;
        case RetryPolicies::NoRetry:
            return std::nullopt;
    }
    return std::nullopt;
}

engine::Task<bool> AzureSdk::WaitBeforeRetry(std::int32_t seconds) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    const engine::CancellationToken token = cancelRetryDelayCts.Token();
    bool cancelled = false;
    try {
        engine::Task<> delay = engine::Delay(static_cast<double>(seconds), token);
        co_await delay;
    } catch (const engine::TaskCanceledException&) {
        cancelled = true;
    }
    co_return !cancelled && !token.IsCancellationRequested();
}
