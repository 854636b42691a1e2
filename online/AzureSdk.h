#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/OrderedMap.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "frame/spine/CallbackGenerics.h"
#include "online/ApiMethodType.h"
#include "online/AsyncRequest.h"
#include "online/AsyncResponse.h"
#include "online/SessionApi.h"
#include "online/models/ArenaRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/GameModeType.h"
#include "online/models/InboxRecords.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/MissionRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/PropertyValue.h"
#include "online/models/RequestRecords.h"
#include "online/models/ResultCodes.h"
#include "online/models/TournamentRecords.h"
#include "online/models/UserProperties.h"
#include "online/models/WireBases.h"

// The game's one backend client: the two HTTP sessions, one endpoint object per backend operation, the caches
// of what the backend last said about the player and the events that announce changes to them.
//
// Every catalogue request goes through ExecuteRequest: one game-wide lock (first come, first served, released
// while a retry waits), the endpoint's own gate, a request id, failed tasks turned into result codes and
// retries chosen by result code. Main thread only; reply bodies are parsed on pool workers.
//
// Held by shared pointer (Create): a request in flight keeps its client alive until it has ended, so dropping
// the client on a soft reboot never pulls the state from under a running request. Reset() makes those end
// quickly.
//
// Operations never throw for a backend failure: the task completes with the error in its AsyncResponse, and
// on a failure no cache changes and no event is raised (SendAttributionEventAsync's sent list aside). Forms
// that take a record send it unchanged apart from its request id; a null record is a caller's bug and faults
// the task (FindMatchAsync alone takes null, for a default request).
class AzureSdk : public std::enable_shared_from_this<AzureSdk> {
public:
    using UserProfile = Online::Server::Models::UserProfile;
    using GameProfile = Online::Server::Models::GameProfile;
    using LoginResponse = Online::Server::Models::LoginResponse;
    using LoginRequest = Online::Server::Models::LoginRequest;
    using AttributionProfile = Online::Server::Models::AttributionProfile;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;
    using ShopItemAdded = Online::Server::Models::ShopItemAdded;
    using LeagueMatchFinishedResponse = Online::Server::Models::LeagueMatchFinishedResponse;
    using EndpointError = Online::Server::Models::EndpointError;
    using CustomResultCode = Online::Server::CustomResultCode;
    using UserProperties = Online::Server::Models::UserProperties;
    using PropertyValue = Online::Server::Models::PropertyValue;
    using PropertyMap = engine::OrderedMap<std::string, PropertyValue>;

    // Request and reply records of the catalogue.
    using ChangeNameRequest = Online::Server::Models::ChangeNameRequest;
    using ChangeLanguageRequest = Online::Server::Models::ChangeLanguageRequest;
    using LoginSnsRequest = Online::Server::Models::LoginSnsRequest;
    using SetUserPropertiesRequest = Online::Server::Models::SetUserPropertiesRequest;
    using IntRequest = Online::Server::Models::IntRequest;
    using LongRequest = Online::Server::Models::LongRequest;
    using RateUsRequest = Online::Server::Models::RateUsRequest;
    using ClaimBagRequest = Online::Server::Models::ClaimBagRequest;
    using ClaimBagResponse = Online::Server::Models::ClaimBagResponse;
    using StartBagUnlockRequest = Online::Server::Models::StartBagUnlockRequest;
    using SkipBagTimerWithAdRequest = Online::Server::Models::SkipBagTimerWithAdRequest;
    using FinishBagUnlockWithCurrencyRequest = Online::Server::Models::FinishBagUnlockWithCurrencyRequest;
    using UpgradeCharacterRequest = Online::Server::Models::UpgradeCharacterRequest;
    using UpgradeCharacterResponse = Online::Server::Models::UpgradeCharacterResponse;
    using UpgradeGearRequest = Online::Server::Models::UpgradeGearRequest;
    using UpgradeGearResponse = Online::Server::Models::UpgradeGearResponse;
    using UpdateLoadoutRequest = Online::Server::Models::UpdateLoadoutRequest;
    using ClaimArenaRewardRequest = Online::Server::Models::ClaimArenaRewardRequest;
    using ClaimArenaRewardResponse = Online::Server::Models::ClaimArenaRewardResponse;
    using ClaimLeagueCompletionRewardRequest = Online::Server::Models::ClaimLeagueCompletionRewardRequest;
    using ClaimLeagueCompletionRewardResult = Online::Server::Models::ClaimLeagueCompletionRewardResult;
    using FindMatchRequest = Online::Server::Models::FindMatchRequest;
    using FindMatchResponse = Online::Server::Models::FindMatchResponse;
    using LeagueMatchFinishedRequest = Online::Server::Models::LeagueMatchFinishedRequest;
    using ForfeitMatchRequest = Online::Server::Models::ForfeitMatchRequest;
    using MatchData = Online::Server::Models::MatchData;
    using FtueStep = Online::Server::Models::FtueStep;
    using FtueStepRequest = Online::Server::Models::FtueStepRequest;
    using GameModeType = Online::Server::Models::GameModeType;
    using FtueMinigameStepRequest = Online::Server::Models::FtueMinigameStepRequest;
    using GameplayFtueStepRequest = Online::Server::Models::GameplayFtueStepRequest;
    using StartMinigameRequest = Online::Server::Models::StartMinigameRequest;
    using EndMinigameRequest = Online::Server::Models::EndMinigameRequest;
    using EndMinigameResponse = Online::Server::Models::EndMinigameResponse;
    using DivisionLeaderboardResult = Leaderboards::DivisionLeaderboardResult;
    using DivisionLeaderboardEntry = Online::Server::Models::DivisionLeaderboardEntry;
    using GlobalLeaderboardResult = Leaderboards::GlobalLeaderboardResult;
    using GetMessagesRequest = Online::Server::Models::GetMessagesRequest;
    using GetMessagesResponse = Online::Server::Models::GetMessagesResponse;
    using ClaimMessagesRequest = Online::Server::Models::ClaimMessagesRequest;
    using ClaimMessagesResponse = Online::Server::Models::ClaimMessagesResponse;
    using SendMessageRequest = Online::Server::Models::SendMessageRequest;
    using SendMessageResponse = Online::Server::Models::SendMessageResponse;
    using ClaimTaskRequest = Online::Server::Models::ClaimTaskRequest;
    using ClaimMissionRewardRequest = Online::Server::Models::ClaimMissionRewardRequest;
    using RemoveMissionRequest = Online::Server::Models::RemoveMissionRequest;
    using ClaimMissionResult = Online::Server::Models::ClaimMissionResult;
    using MissionProfile = Online::Server::Models::MissionProfile;
    using GetShopRequest = Online::Server::Models::GetShopRequest;
    using GetShopResult = Online::Server::Models::GetShopResult;
    using PurchaseShopItemWithAdRequest = Online::Server::Models::PurchaseShopItemWithAdRequest;
    using ShopItemGenericRequest = Online::Server::Models::ShopItemGenericRequest;
    using PurchaseCoinsGemsConversionRequest = Online::Server::Models::PurchaseCoinsGemsConversionRequest;
    using CoinsGemsConversionRequest = Online::Server::Models::CoinsGemsConversionRequest;
    using CoinsGemsConversionResponse = Online::Server::Models::CoinsGemsConversionResponse;
    using ItemBoughtLastResponse = Online::Server::Models::ItemBoughtLastResponse;
    using Tournaments = Online::Server::Models::Tournaments;
    using UserTournamentsInfo = Online::Server::UserTournamentsInfo;
    using TournamentIdRequest = Online::Server::Models::TournamentIdRequest;
    using TournamentMatchEnd = Online::Server::Models::TournamentMatchEnd;
    using LeaderboardSimpleResult = Online::Server::Models::LeaderboardSimpleResult;

    enum class RetryPolicies : std::int32_t {
        RetryInfinite = 0,
        RetryLimitedThenPassError = 1,
        NoRetry = 2,
    };

    // The retry state of one logical request, shared by all its attempts.
    struct RetryObject {
        std::int32_t retryCount = 0;
        std::int32_t retryDelaySec = 0;
        std::int32_t maxRetryTime = 8;
    };

    // Retries that RetryLimitedThenPassError allows after the first failure.
    static constexpr std::int32_t maxRetryLimitedCount = 3;
    // RetryInfinite is bounded all the same: after this many retries (30 attempts, about three and a half
    // minutes of waits) the last error goes to the caller rather than a request hanging for ever.
    static constexpr std::int32_t maxRetryInfiniteCount = 29;

    // Builds the endpoint table, the two sessions (base URLs from AzureSdkEndpoints) and the caches.
    static std::shared_ptr<AzureSdk> Create();
    ~AzureSdk();
    AzureSdk(const AzureSdk&) = delete;
    AzureSdk& operator=(const AzureSdk&) = delete;

    // ---- Account and profile ----

    // "/core/login" with a new LoginRequest for this device id.
    engine::Task<AsyncResponse<LoginResponse>> Login(std::string userId);
    // "/core/login"; a zero userLocalTime is set to the device's local time first. A valid reply gives the
    // game session its identity, then fills the login, profile and attribution caches, raises
    // OnUserProfileCacheUpdated, fills the user-properties cache and raises OnUserPropertiesCacheUpdated.
    engine::Task<AsyncResponse<LoginResponse>> Login(std::shared_ptr<LoginRequest> request);
    // "/core/refresh-profile" (GET): a valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> GetProfile();
    // "/game/delete-user" (GET).
    engine::Task<AsyncResponse<EmptyResultCommon>> DeleteProfile();
    // "/core/change-name": a valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> ChangeNameAsync(std::string name);
    engine::Task<AsyncResponse<UserProfile>> ChangeNameAsync(std::shared_ptr<ChangeNameRequest> request);
    // "/core/change-language": a valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> ChangeLanguageAsync(
        std::shared_ptr<ChangeLanguageRequest> request);
    // "/core/link-sns-id": the returned profile is handed back, not cached (linking reboots the game).
    engine::Task<AsyncResponse<UserProfile>> LinkSnsIdAsync(std::shared_ptr<LoginSnsRequest> requestObject);
    // "/core/set-user-properties" with only what the server does not hold yet: with a cache, entries whose
    // text equals the cached one are removed from `propertiesDict` (the caller's map, before this returns;
    // it is not kept). Nothing changed: nothing is sent and the task completes at once with the cached set.
    // Without a cache the whole map goes. A valid reply (the server's full set) replaces the cache.
    engine::Task<AsyncResponse<UserProperties>> SetUserPropertiesAsync(PropertyMap& propertiesDict);
    // "/game/attribution-event-sent". The event goes into the cached attribution profile's sent list before
    // the request, whatever its outcome, so it is reported once.
    engine::Task<AsyncResponse<EmptyResultCommon>> SendAttributionEventAsync(
        AttributionProfile::Events attributionEvent);
    // "/game/record-menu-playtime", in whole seconds.
    engine::Task<AsyncResponse<EmptyResultCommon>> RecordMenuPlaytimeAsync(std::int64_t value);
    // "/game/track-rate-this-game".
    engine::Task<AsyncResponse<EmptyResultCommon>> TrackRateGame(std::int32_t localRating,
                                                                 std::int32_t hasRatedGame,
                                                                 std::int64_t lastRequestedRateUs);
    // True when the cached user properties hold the name with a value == the given one.
    bool HasPropertySet(const std::pair<std::string, PropertyValue>& propertyKeyValue) const;

    // ---- Bags ----

    // "/game/refresh-bags": a valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> RefreshBagsAsync();
    // The claims and the finish answer with rewards and, when present, a profile that replaces the cache.
    engine::Task<AsyncResponse<ClaimBagResponse>> ClaimFreeBagAsync(std::string bagId);
    engine::Task<AsyncResponse<ClaimBagResponse>> ClaimFreeBagAsync(std::shared_ptr<ClaimBagRequest> request);
    engine::Task<AsyncResponse<ClaimBagResponse>> ClaimBagAsync(std::string bagId);
    engine::Task<AsyncResponse<ClaimBagResponse>> ClaimBagAsync(std::shared_ptr<ClaimBagRequest> request);
    // Start and skip answer with the whole profile, which replaces the cache.
    engine::Task<AsyncResponse<UserProfile>> StartBagUnlockAsync(std::string bagId);
    engine::Task<AsyncResponse<UserProfile>> StartBagUnlockAsync(
        std::shared_ptr<StartBagUnlockRequest> request);
    engine::Task<AsyncResponse<UserProfile>> SkipBagTimerAsync(std::string bagId);
    engine::Task<AsyncResponse<UserProfile>> SkipBagtimerAsync(
        std::shared_ptr<SkipBagTimerWithAdRequest> request);
    engine::Task<AsyncResponse<ClaimBagResponse>> FinishBagUnlockAsync(std::string bagId);
    engine::Task<AsyncResponse<ClaimBagResponse>> FinishBagUnlockAsync(
        std::shared_ptr<FinishBagUnlockWithCurrencyRequest> request);

    // ---- Characters, gear, loadouts, arenas and leagues ----

    // A profile in the reply replaces the cached one.
    engine::Task<AsyncResponse<UpgradeCharacterResponse>> UpgradeCharacterAsync(std::string characterId);
    engine::Task<AsyncResponse<UpgradeCharacterResponse>> UpgradeCharacterAsync(
        std::shared_ptr<UpgradeCharacterRequest> request);
    engine::Task<AsyncResponse<UpgradeGearResponse>> UpgradeGearAsync(std::string gearId);
    engine::Task<AsyncResponse<UpgradeGearResponse>> UpgradeGearAsync(
        std::shared_ptr<UpgradeGearRequest> request);
    // A valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> UpdateLoadoutAsync(
        std::shared_ptr<UpdateLoadoutRequest> request);
    // A profile in the reply replaces the cached one.
    engine::Task<AsyncResponse<ClaimArenaRewardResponse>> ClaimArenaReward(std::string arenaRewardId);
    engine::Task<AsyncResponse<ClaimArenaRewardResponse>> ClaimArenaReward(
        std::shared_ptr<ClaimArenaRewardRequest> request);
    // A game profile in the reply replaces that of the cached profile.
    engine::Task<AsyncResponse<ClaimLeagueCompletionRewardResult>> ClaimLeagueCompletionReward(
        std::string leagueId);

    // ---- Matches ----

    // A null request sends a new default FindMatchRequest. A game profile in the reply replaces that of the
    // cached profile.
    engine::Task<AsyncResponse<FindMatchResponse>> FindMatchAsync(std::shared_ptr<FindMatchRequest> request);
    // A valid reply goes through ProcessLeagueMatchFinishedResponse.
    engine::Task<AsyncResponse<LeagueMatchFinishedResponse>> PostMatchResultAsync(
        std::shared_ptr<LeagueMatchFinishedRequest> request);
    engine::Task<AsyncResponse<LeagueMatchFinishedResponse>> ForfeitMatchAsync(
        std::shared_ptr<ForfeitMatchRequest> request);

    // ---- Tutorial and daily-challenge minigames ----

    // A valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> SetFtueStepInProfileAsync(FtueStep step);
    // As above, and the reply is then stored once more: listeners see two profile events for one success.
    engine::Task<AsyncResponse<UserProfile>> SetFtueMinigameStepInProfileAsync(GameModeType minigame);
    engine::Task<AsyncResponse<UserProfile>> ResetFtueStepsInProfileAsync();
    engine::Task<AsyncResponse<EmptyResultCommon>> TrackGameplayFtueStep(std::int32_t step);
    engine::Task<AsyncResponse<UserProfile>> StartMinigameAsync(
        std::shared_ptr<StartMinigameRequest> request);
    // A valid reply's profile, when present, replaces the cached one.
    engine::Task<AsyncResponse<EndMinigameResponse>> EndMinigameAsync(
        std::shared_ptr<EndMinigameRequest> request);

    // ---- Divisions and global rank ----

    // A profile in the reply replaces the cached one.
    engine::Task<AsyncResponse<DivisionLeaderboardResult>> GetDivisionLeaderboardAsync();
    engine::Task<AsyncResponse<DivisionLeaderboardResult>> GetPreviousDivisionLeaderboardAsync();
    engine::Task<AsyncResponse<DivisionLeaderboardEntry>> GetDivisionEntryAsync();
    // The returned profile is handed back, not cached.
    engine::Task<AsyncResponse<UserProfile>> MarkDivisionResultPresentedAsync();
    engine::Task<AsyncResponse<GlobalLeaderboardResult>> GetGlobalLeaderboardAsync();

    // ---- Inbox ----

    engine::Task<AsyncResponse<GetMessagesResponse>> GetUserMessagesAsync(
        std::shared_ptr<GetMessagesRequest> request);
    // A profile in the reply replaces the cached one.
    engine::Task<AsyncResponse<ClaimMessagesResponse>> ClaimUserMessagesAsync(
        std::shared_ptr<ClaimMessagesRequest> request);
    engine::Task<AsyncResponse<SendMessageResponse>> SendMessageAsync(
        std::shared_ptr<SendMessageRequest> request);

    // ---- Missions ----

    // The claims: a profile in the reply replaces the cached one.
    engine::Task<AsyncResponse<ClaimMissionResult>> ClaimTaskAsync(std::string missionId,
                                                                   std::int32_t taskId);
    engine::Task<AsyncResponse<ClaimMissionResult>> ClaimMissionRewardAsync(std::string missionId,
                                                                            std::int32_t rewardId);
    // A valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> RemoveMissionAsync(std::string missionId);
    engine::Task<AsyncResponse<ClaimMissionResult>> ClaimRemoveOneRewardMission(std::string missionId);
    // A reply with a payload replaces the missions part of the cached game profile.
    engine::Task<AsyncResponse<MissionProfile>> RefreshMissionProfile();

    // ---- Shop ----

    // A profile in the reply replaces the cached one.
    engine::Task<AsyncResponse<GetShopResult>> GetShopAsync(std::shared_ptr<GetShopRequest> request);
    // Purchases: a valid reply goes through ProcessShopItemAddedResponse.
    engine::Task<AsyncResponse<ShopItemAdded>> PurchaseItemWithAdAsync(
        std::shared_ptr<PurchaseShopItemWithAdRequest> request);
    engine::Task<AsyncResponse<ShopItemAdded>> PurchaseItemWithInGameItemAsync(
        std::shared_ptr<ShopItemGenericRequest> request);
    engine::Task<AsyncResponse<ShopItemAdded>> PurchaseCoinsGemsConversionAsync(
        std::shared_ptr<PurchaseCoinsGemsConversionRequest> request);
    engine::Task<AsyncResponse<ShopItemAdded>> PurchaseFreeItemAsync(
        std::shared_ptr<ShopItemGenericRequest> request);
    engine::Task<AsyncResponse<CoinsGemsConversionResponse>> GetCoinsGemsConversionAsync(
        std::shared_ptr<CoinsGemsConversionRequest> request);
    engine::Task<AsyncResponse<ItemBoughtLastResponse>> GetItemBoughtLastAsync(
        std::shared_ptr<ShopItemGenericRequest> request);

    // ---- Tournaments ----

    // The two reads are GETs of the shared empty body.
    engine::Task<AsyncResponse<Tournaments>> GetActiveTournamentsAsync();
    engine::Task<AsyncResponse<UserTournamentsInfo>> GetUserTournamentsInfoAsync();
    engine::Task<AsyncResponse<LeaderboardSimpleResult>> GetTournamentLeaderboardAsync(
        std::string tournamentId);
    // A profile in the reply replaces the cached one.
    engine::Task<AsyncResponse<UserTournamentsInfo>> JoinTournamentAsync(std::string tournamentId);
    engine::Task<AsyncResponse<UserTournamentsInfo>> FindTournamentMatchAsync(std::string tournamentId);
    engine::Task<AsyncResponse<UserTournamentsInfo>> EndTournamentMatchAsync(
        std::string tournamentId, std::int32_t scored, std::int32_t conceded, std::int32_t nShots,
        std::shared_ptr<MatchData> metaData);
    // The same with a report built already: a report sent again keeps the request id of its first send, so
    // the server counts the match once.
    engine::Task<AsyncResponse<UserTournamentsInfo>> EndTournamentMatchAsync(
        std::shared_ptr<TournamentMatchEnd> request);
    engine::Task<AsyncResponse<UserTournamentsInfo>> ReplayTournamentMatchAsync(std::string tournamentId);

    // ---- Game configuration ----

    // Loads the configuration named by the last login (the profile's cohort and the login's time stamp)
    // behind its own gate, one load at a time, without the game-wide lock: from the enciphered cache file
    // when it holds one, else from the static-content storage, after which the file is written (the text
    // "null" after a failed download, so the next load downloads again). A damaged file is deleted and leaves
    // the configuration as it was. Every load that reaches the file raises OnGameConfigCacheUpdated once,
    // on the main thread, after the cache has been set there. Parses run on workers; only the main thread
    // stores into the cache.
    //
    // False, with nothing changed and no event: no login yet, or a cohort or time stamp that is not a plain
    // name (nothing is read, written or fetched). False after a failed download (the configuration is then
    // null). True otherwise, including a damaged cache file. Never faults and never waits without end.
    engine::Task<bool> LoadGameConfigAsync();

    // ---- Execution ----

    // Runs one catalogue request to its outcome, never null and never faulted by a backend failure: takes the
    // game-wide lock, gives the record its request id, runs the endpoint object, turns a faulted exchange
    // into CriticalUnrecoverableError and retries the codes of the retry table (the same record, so the same
    // id). `request` must outlive the call; the client's own endpoint objects do. A null record is a bug
    // (throws).
    template <class TRequest, class TResult>
    engine::Task<AsyncResponse<TResult>> ExecuteRequest(AsyncRequest<TRequest, TResult>& request,
                                                        std::shared_ptr<TRequest> payload,
                                                        std::shared_ptr<RetryObject> retryObject = nullptr);

    // For endpoints that answer with a whole profile: a valid reply replaces the cached one.
    template <class TRequest>
    engine::Task<AsyncResponse<UserProfile>> ExecuteUserProfileRequest(
        AsyncRequest<TRequest, UserProfile>& request, std::shared_ptr<TRequest> param);
    engine::Task<AsyncResponse<UserProfile>> ExecuteEmptyUserProfileRequest(
        AsyncRequest<EmptyRequest, UserProfile>& request);
    // For shop purchases: a valid reply goes through ProcessShopItemAddedResponse.
    template <class TRequest, class TResult>
    requires std::derived_from<TResult, ShopItemAdded> engine::Task<AsyncResponse<TResult>>
    ExecuteShopRequest(AsyncRequest<TRequest, TResult>& requestRoute, std::shared_ptr<TRequest> request);

    // ---- Caches ----

    // Replaces the cached profile, then raises OnUserProfileCacheUpdated.
    void SetUserProfile(std::shared_ptr<UserProfile> userProfile);
    // The inventory and shop parts replace those of the cached profile (one profile event), then the user
    // properties replace their cache (its event after). Parts that have no cached profile to go into are
    // dropped with a warning.
    void ProcessShopItemAddedResponse(const ShopItemAdded& payload);
    // The game profile and user properties of a match result; the user-properties event comes first.
    void ProcessLeagueMatchFinishedResponse(const LeagueMatchFinishedResponse& response);

    const std::shared_ptr<LoginResponse>& loginResponse() const { return loginResponse_; }
    const std::shared_ptr<UserProfile>& userProfileCache() const { return userProfileCache_; }
    const std::shared_ptr<AttributionProfile>& attributionProfileCache() const {
        return attributionProfileCache_;
    }
    const std::shared_ptr<PublicGameConfig>& GameConfigCache() const { return GameConfigCache_; }
    const std::shared_ptr<UserProperties>& UserPropertiesCache() const { return UserPropertiesCache_; }
    // Without an event.
    void SetUserProfileCache(std::shared_ptr<UserProfile> profile) { userProfileCache_ = std::move(profile); }
    void SetAttributionProfileCache(std::shared_ptr<AttributionProfile> profile) {
        attributionProfileCache_ = std::move(profile);
    }
    void SetGameConfigCache(std::shared_ptr<PublicGameConfig> config) {
        GameConfigCache_ = std::move(config);
    }

    EmptyVoidDelegate OnUserProfileCacheUpdated;
    EmptyVoidDelegate OnGameConfigCacheUpdated;
    EmptyVoidDelegate OnUserPropertiesCacheUpdated;

    // ---- Request ids and retries ----

    // A record without an id gets the next one: a GUID before the first valid login, "{sessionId}-{n}" after,
    // where n counts every id this client has given. A record that has an id keeps it.
    void SetRequestId(OnlineRequestCommon& requestObject);
    // Changes the policy of a code that is in the retry table (true); other codes cannot be added (false).
    bool OverrideRetryPolicy(CustomResultCode customCode, RetryPolicies policy);
    std::optional<RetryPolicies> RetryPolicyOf(CustomResultCode code) const;
    // Every retry wait ends at once, now and later: the request yields its last error.
    void CancelAllRetryDelays();
    // On a soft reboot: drops the listeners of the profile and configuration events (those of the user
    // properties stay) and cancels every retry wait for good.
    void Reset();

    // ---- Sessions ----

    const std::shared_ptr<SessionApi>& sessionApi() const { return sessionApi_; }
    const std::shared_ptr<SessionApi>& cdnSessionApi() const { return cdnSessionApi_; }
    std::int32_t RequestIndex() const { return requestIndex; }

private:
    AzureSdk();

    // Tells a faulted exchange from a finished one; never faults itself.
    template <class TRequest, class TResult>
    static engine::Task<AsyncResponse<TResult>> Attempt(AsyncRequest<TRequest, TResult>& request,
                                                        std::shared_ptr<TRequest> payload);
    static std::shared_ptr<EndpointError> ClientError(CustomResultCode code, std::string message);
    // The seconds to wait before the next attempt, or nullopt when the outcome goes to the caller. Creates
    // the retry object on the first retried failure and counts the retry.
    std::optional<std::int32_t> NextRetryWait(const std::string& endpoint, const EndpointError* error,
                                              bool hasPayload,
                                              std::shared_ptr<RetryObject>& retryObject) const;
    // False when the wait was cancelled: the request yields its last outcome.
    engine::Task<bool> WaitBeforeRetry(std::int32_t seconds);
    void ApplyLogin(const LoginResponse& response, const std::shared_ptr<LoginResponse>& stored);
    void ReplaceUserProperties(std::shared_ptr<UserProperties> properties);

    // ExecuteRequest; a valid reply whose profile member (of TResult or a base) is present replaces the
    // cached profile.
    template <class TRequest, class TResult, class TOwner>
    engine::Task<AsyncResponse<TResult>> ExecuteReplyProfileRequest(
        AsyncRequest<TRequest, TResult>& request, std::shared_ptr<TRequest> payload,
        std::shared_ptr<UserProfile> TOwner::*profileMember);
    // ExecuteRequest; a valid reply whose game profile member is present replaces the game profile of the
    // cached profile.
    template <class TRequest, class TResult>
    engine::Task<AsyncResponse<TResult>> ExecuteReplyGameProfileRequest(
        AsyncRequest<TRequest, TResult>& request, std::shared_ptr<TRequest> payload);
    // ExecuteRequest, then ProcessLeagueMatchFinishedResponse for a valid reply.
    template <class TRequest>
    engine::Task<AsyncResponse<LeagueMatchFinishedResponse>> ExecuteMatchRequest(
        AsyncRequest<TRequest, LeagueMatchFinishedResponse>& request, std::shared_ptr<TRequest> payload);
    // The game profile of a reply goes into the cached profile (with the profile event); without a cached
    // profile it is dropped with a warning.
    void ReplaceGameProfile(std::shared_ptr<GameProfile> gameProfile, const std::string& endpoint);
    engine::Task<AsyncResponse<UserProperties>> SendUserProperties(
        std::shared_ptr<SetUserPropertiesRequest> request);
    engine::Task<AsyncResponse<UserProfile>> SetFtueMinigameStep(
        std::shared_ptr<FtueMinigameStepRequest> request);
    engine::Task<AsyncResponse<MissionProfile>> RefreshMissions();
    static std::shared_ptr<TournamentIdRequest> TournamentRequest(std::string tournamentId);
    // The configuration load inside its gate; see LoadGameConfigAsync.
    engine::Task<bool> LoadGameConfigHeld();
    engine::Task<std::shared_ptr<PublicGameConfig>> DownloadGameConfig(std::string path);

    // Declared first: the endpoint objects below list themselves in it.
    EndpointCatalogue catalogue_;

public:
    // ---- Endpoint objects (one per operation), bound to the game session ----
    template <class TRequest, class TResult>
    using Endpoint = AsyncRequest<TRequest, TResult>;

    // Account and profile.
    Endpoint<LoginRequest, LoginResponse> loginRequest{catalogue_, "/core/login", ApiMethodType::POST};
    Endpoint<EmptyRequest, UserProfile> getProfileRequest{catalogue_, "/core/refresh-profile",
                                                          ApiMethodType::GET};
    Endpoint<EmptyRequest, EmptyResultCommon> deleteProfileRequest{catalogue_, "/game/delete-user",
                                                                   ApiMethodType::GET};
    Endpoint<ChangeNameRequest, UserProfile> changeNameRequest{catalogue_, "/core/change-name",
                                                               ApiMethodType::POST};
    Endpoint<ChangeLanguageRequest, UserProfile> changeLanguageRequest{catalogue_, "/core/change-language",
                                                                       ApiMethodType::POST};
    Endpoint<LoginSnsRequest, UserProfile> linkSnsIdRequest{catalogue_, "/core/link-sns-id",
                                                            ApiMethodType::POST};
    Endpoint<SetUserPropertiesRequest, UserProperties> setUserPropertiesRequest{
        catalogue_, "/core/set-user-properties", ApiMethodType::POST};
    Endpoint<IntRequest, EmptyResultCommon> sendAttributionEventRequest{
        catalogue_, "/game/attribution-event-sent", ApiMethodType::POST};
    Endpoint<LongRequest, EmptyResultCommon> recordMenuPlaytimeRequest{
        catalogue_, "/game/record-menu-playtime", ApiMethodType::POST};
    Endpoint<RateUsRequest, EmptyResultCommon> trackRateGameRequest{catalogue_, "/game/track-rate-this-game",
                                                                    ApiMethodType::POST};
    // Bags.
    Endpoint<EmptyRequest, UserProfile> refreshBagsRequest{catalogue_, "/game/refresh-bags",
                                                           ApiMethodType::POST};
    Endpoint<ClaimBagRequest, ClaimBagResponse> claimFreeBagRequest{catalogue_, "/game/claim-free-bag",
                                                                    ApiMethodType::POST};
    Endpoint<ClaimBagRequest, ClaimBagResponse> claimBagRequest{catalogue_, "/game/claim-bag",
                                                                ApiMethodType::POST};
    Endpoint<StartBagUnlockRequest, UserProfile> startBagUnlockRequest{catalogue_, "/game/start-bag-unlock",
                                                                       ApiMethodType::POST};
    Endpoint<SkipBagTimerWithAdRequest, UserProfile> skipBagTimerRequest{catalogue_, "/game/skip-bag-timer",
                                                                         ApiMethodType::POST};
    Endpoint<FinishBagUnlockWithCurrencyRequest, ClaimBagResponse> finishBagUnlockRequest{
        catalogue_, "/game/finish-bag-unlock", ApiMethodType::POST};
    // Characters, gear, loadouts, arenas and leagues.
    Endpoint<UpgradeCharacterRequest, UpgradeCharacterResponse> upgradeCharacterRequest{
        catalogue_, "/game/upgrade-character", ApiMethodType::POST};
    Endpoint<UpgradeGearRequest, UpgradeGearResponse> upgradeGearRequest{catalogue_, "/game/upgrade-gear",
                                                                         ApiMethodType::POST};
    Endpoint<UpdateLoadoutRequest, UserProfile> updateLoadoutRequest{catalogue_, "/game/update-loadout",
                                                                     ApiMethodType::POST};
    Endpoint<ClaimArenaRewardRequest, ClaimArenaRewardResponse> claimArenaRewardRequest{
        catalogue_, "/game/claim-arena-reward", ApiMethodType::POST};
    Endpoint<ClaimLeagueCompletionRewardRequest, ClaimLeagueCompletionRewardResult>
        claimLeagueCompletionRewardRequest{catalogue_, "/game/claim-league-completion-reward",
                                           ApiMethodType::POST};
    // Matches.
    Endpoint<FindMatchRequest, FindMatchResponse> findMatchRequest{catalogue_, "/game/find-match",
                                                                   ApiMethodType::POST};
    Endpoint<LeagueMatchFinishedRequest, LeagueMatchFinishedResponse> postMatchResultRequest{
        catalogue_, "/game/match-finished", ApiMethodType::POST};
    Endpoint<ForfeitMatchRequest, LeagueMatchFinishedResponse> forfeitMatchRequest{
        catalogue_, "/game/forfeit-match", ApiMethodType::POST};
    // Tutorial and daily-challenge minigames.
    Endpoint<FtueStepRequest, UserProfile> setFtueStepRequest{catalogue_, "/game/ftue-update-step",
                                                              ApiMethodType::POST};
    Endpoint<FtueMinigameStepRequest, UserProfile> setFtueMinigameStepRequest{
        catalogue_, "/game/ftue-update-minigame-step", ApiMethodType::POST};
    Endpoint<EmptyRequest, UserProfile> resetFtueStepsRequest{catalogue_, "/game/ftue-reset-steps",
                                                              ApiMethodType::POST};
    Endpoint<GameplayFtueStepRequest, EmptyResultCommon> trackGameplayFtueStepRequest{
        catalogue_, "/game/track-gameplay-ftue-step", ApiMethodType::POST};
    Endpoint<StartMinigameRequest, UserProfile> startMinigameRequest{catalogue_, "/game/start-minigame",
                                                                     ApiMethodType::POST};
    Endpoint<EndMinigameRequest, EndMinigameResponse> endMinigameRequest{catalogue_, "/game/end-minigame",
                                                                         ApiMethodType::POST};
    // Divisions and global rank.
    Endpoint<EmptyRequest, DivisionLeaderboardResult> getDivisionLeaderboardRequest{
        catalogue_, "/game/get-division-leaderboard", ApiMethodType::POST};
    Endpoint<EmptyRequest, DivisionLeaderboardResult> getPreviousDivisionLeaderboardRequest{
        catalogue_, "/game/get-previous-division-leaderboard", ApiMethodType::POST};
    Endpoint<EmptyRequest, DivisionLeaderboardEntry> getDivisionEntryRequest{
        catalogue_, "/game/get-division-entry", ApiMethodType::POST};
    Endpoint<EmptyRequest, UserProfile> markDivisionResultPresentedRequest{
        catalogue_, "/game/mark-division-result-presented", ApiMethodType::POST};
    Endpoint<EmptyRequest, GlobalLeaderboardResult> getGlobalLeaderboardRequest{
        catalogue_, "/game/get-global-leaderboard", ApiMethodType::POST};
    // Inbox.
    Endpoint<GetMessagesRequest, GetMessagesResponse> getUserMessagesRequest{
        catalogue_, "/server/get-user-messages", ApiMethodType::POST};
    Endpoint<ClaimMessagesRequest, ClaimMessagesResponse> claimUserMessagesRequest{
        catalogue_, "/server/claim-user-messages", ApiMethodType::POST};
    Endpoint<SendMessageRequest, SendMessageResponse> sendMessageRequest{catalogue_, "/server/send-message",
                                                                         ApiMethodType::POST};
    // Missions.
    Endpoint<ClaimTaskRequest, ClaimMissionResult> claimTaskRequest{catalogue_, "/game/claim-mission-task",
                                                                    ApiMethodType::POST};
    Endpoint<ClaimMissionRewardRequest, ClaimMissionResult> claimMissionRewardRequest{
        catalogue_, "/game/claim-mission-reward", ApiMethodType::POST};
    Endpoint<RemoveMissionRequest, UserProfile> removeMissionRequest{
        catalogue_, "/game/remove-active-mission", ApiMethodType::POST};
    Endpoint<RemoveMissionRequest, ClaimMissionResult> claimRemoveOneRewardMissionRequest{
        catalogue_, "/game/claim-remove-one-reward-mission", ApiMethodType::POST};
    Endpoint<EmptyRequest, MissionProfile> refreshMissionProfileRequest{
        catalogue_, "/game/refresh-mission-profile", ApiMethodType::POST};
    // Shop.
    Endpoint<GetShopRequest, GetShopResult> getShopRequest{catalogue_, "/game/get-shop", ApiMethodType::POST};
    Endpoint<PurchaseShopItemWithAdRequest, ShopItemAdded> purchaseItemWithAdRequest{
        catalogue_, "/game/purchase-shop-item-with-ad", ApiMethodType::POST};
    Endpoint<ShopItemGenericRequest, ShopItemAdded> purchaseItemWithInGameItemRequest{
        catalogue_, "/game/purchase-shop-item-with-ingame-item", ApiMethodType::POST};
    Endpoint<PurchaseCoinsGemsConversionRequest, ShopItemAdded> purchaseCoinsGemsConversionRequest{
        catalogue_, "/game/purchase-coins-gems-conversion", ApiMethodType::POST};
    Endpoint<ShopItemGenericRequest, ShopItemAdded> purchaseFreeItemRequest{
        catalogue_, "/game/purchase-free-shop-item", ApiMethodType::POST};
    Endpoint<CoinsGemsConversionRequest, CoinsGemsConversionResponse> getCoinsGemsConversionRequest{
        catalogue_, "/game/coins-gems-conversion", ApiMethodType::POST};
    Endpoint<ShopItemGenericRequest, ItemBoughtLastResponse> getItemBoughtLastRequest{
        catalogue_, "/game/get-last-purchase-item", ApiMethodType::POST};
    // Tournaments.
    Endpoint<EmptyRequest, Tournaments> getActiveTournamentsRequest{
        catalogue_, "/server/get-active-tournaments", ApiMethodType::GET};
    Endpoint<EmptyRequest, UserTournamentsInfo> getUserTournamentsInfoRequest{
        catalogue_, "/server/get-user-tournaments-info", ApiMethodType::GET};
    Endpoint<TournamentIdRequest, LeaderboardSimpleResult> getTournamentLeaderboardRequest{
        catalogue_, "/core/get-player-tournament-leaderboard-all", ApiMethodType::POST};
    Endpoint<TournamentIdRequest, UserTournamentsInfo> joinTournamentRequest{
        catalogue_, "/server/register-user-on-tournament", ApiMethodType::POST};
    Endpoint<TournamentIdRequest, UserTournamentsInfo> findTournamentMatchRequest{
        catalogue_, "/server/request-match", ApiMethodType::POST};
    Endpoint<TournamentMatchEnd, UserTournamentsInfo> endTournamentMatchRequest{
        catalogue_, "/server/end-tournament-match", ApiMethodType::POST};
    Endpoint<TournamentIdRequest, UserTournamentsInfo> replayTournamentMatchRequest{
        catalogue_, "/server/replay-tournament-match", ApiMethodType::POST};

private:
    // One shared empty body for the parameterless reads that take it.
    std::shared_ptr<EmptyRequest> basicEmptyRequest = std::make_shared<EmptyRequest>();

    std::shared_ptr<LoginResponse> loginResponse_;
    std::shared_ptr<UserProfile> userProfileCache_;
    std::shared_ptr<AttributionProfile> attributionProfileCache_;
    std::shared_ptr<PublicGameConfig> GameConfigCache_;
    std::shared_ptr<UserProperties> UserPropertiesCache_;

    std::int32_t requestIndex = 0;
    std::map<CustomResultCode, RetryPolicies> customRetryPoliciesDict;
    engine::CancellationTokenSource cancelRetryDelayCts;
    engine::AsyncSemaphore azureApiSemaphore{1, 1};
    // The configuration loader's gate; it never takes the game-wide lock.
    engine::AsyncSemaphore gameConfigSemaphore{1, 1};

    std::shared_ptr<SessionApi> sessionApi_;
    std::shared_ptr<SessionApi> cdnSessionApi_;
};

// The execution templates are defined in online/AzureSdkExecution.h, which only the files that instantiate
// them include: they are the heaviest code of the client to compile.
