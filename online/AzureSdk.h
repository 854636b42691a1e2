#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "frame/CallbackGenerics.h"
#include "online/ApiMethodType.h"
#include "online/AsyncRequest.h"
#include "online/AsyncResponse.h"
#include "online/SessionApi.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "online/models/ResultCodes.h"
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
// Adding an operation: declare its endpoint object below (catalogue, path, method) and write a short method
// that runs it through ExecuteRequest or one of the execution variants; see Login and GetProfile.
class AzureSdk : public std::enable_shared_from_this<AzureSdk> {
public:
    using UserProfile = Online::Server::Models::UserProfile;
    using LoginResponse = Online::Server::Models::LoginResponse;
    using LoginRequest = Online::Server::Models::LoginRequest;
    using AttributionProfile = Online::Server::Models::AttributionProfile;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;
    using ShopItemAdded = Online::Server::Models::ShopItemAdded;
    using LeagueMatchFinishedResponse = Online::Server::Models::LeagueMatchFinishedResponse;
    using EndpointError = Online::Server::Models::EndpointError;
    using CustomResultCode = Online::Server::CustomResultCode;
    // The user properties as the server sends them (a JSON object of property name to value).
    using UserProperties = nlohmann::ordered_json;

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

    // ---- Catalogue operations ----

    // "/core/login" with a new LoginRequest for this device id.
    engine::Task<AsyncResponse<LoginResponse>> Login(std::string userId);
    // "/core/login". A valid reply gives the game session its identity and fills the login, profile,
    // attribution and user-properties caches, raising OnUserProfileCacheUpdated and then
    // OnUserPropertiesCacheUpdated.
    engine::Task<AsyncResponse<LoginResponse>> Login(std::shared_ptr<LoginRequest> request);
    // "/core/refresh-profile" (GET): a valid reply replaces the cached profile.
    engine::Task<AsyncResponse<UserProfile>> GetProfile();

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
    // False when the wait was cancelled: the request then yields its last outcome.
    engine::Task<bool> WaitBeforeRetry(std::int32_t seconds);
    void ApplyLogin(const LoginResponse& response, const std::shared_ptr<LoginResponse>& stored);
    void ReplaceUserProperties(std::shared_ptr<UserProperties> properties);

    // Declared first: the endpoint objects below list themselves in it.
    EndpointCatalogue catalogue_;

public:
    // ---- Endpoint objects (one per operation) ----
    AsyncRequest<LoginRequest, LoginResponse> loginRequest{catalogue_, "/core/login", ApiMethodType::POST};
    AsyncRequest<EmptyRequest, UserProfile> getProfileRequest{catalogue_, "/core/refresh-profile",
                                                              ApiMethodType::GET};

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

template <class TRequest, class TResult>
engine::Task<AsyncResponse<TResult>> AzureSdk::Attempt(AsyncRequest<TRequest, TResult>& request,
                                                       std::shared_ptr<TRequest> payload) {
    engine::Task<std::shared_ptr<AsyncResponse<TResult>>> exchange = request.MakeApiCall(std::move(payload));
    try {
        co_await exchange;
    } catch (...) {
        // Read below from the task itself.
    }
    AsyncResponse<TResult> outcome;
    if (!exchange.IsCompletedSuccessfully()) {
        outcome.error = ClientError(CustomResultCode::CriticalUnrecoverableError,
                                    "Request task canceled or faulted: " + exchange.ErrorMessage());
    } else if (const std::shared_ptr<AsyncResponse<TResult>>& response = exchange.Result()) {
        outcome = *response;
    } else {
        outcome.error = ClientError(CustomResultCode::CriticalUnrecoverableError, "Request result is empty");
    }
    co_return outcome;
}

template <class TRequest, class TResult>
engine::Task<AsyncResponse<TResult>> AzureSdk::ExecuteRequest(AsyncRequest<TRequest, TResult>& request,
                                                              std::shared_ptr<TRequest> payload,
                                                              std::shared_ptr<RetryObject> retryObject) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    if (!payload) throw std::invalid_argument("ExecuteRequest needs a request record");
    for (;;) {
        // Waiters are let in in the order they came; a retried request queues again like a newcomer.
        engine::Task<> entering = azureApiSemaphore.WaitAsync();
        co_await entering;
        SetRequestId(*payload);
        engine::Task<AsyncResponse<TResult>> attempt = Attempt(request, payload);
        AsyncResponse<TResult> outcome = co_await attempt;
        const std::optional<std::int32_t> wait =
            NextRetryWait(request.Endpoint(), outcome.error.get(), outcome.payload != nullptr, retryObject);
        // Released during the wait too, so other requests get through meanwhile.
        azureApiSemaphore.Release();
        if (!wait) co_return outcome;
        engine::Task<bool> waiting = WaitBeforeRetry(*wait);
        if (!co_await waiting) co_return outcome;
    }
}

template <class TRequest>
engine::Task<AsyncResponse<AzureSdk::UserProfile>> AzureSdk::ExecuteUserProfileRequest(
    AsyncRequest<TRequest, UserProfile>& request, std::shared_ptr<TRequest> param) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<UserProfile>> execution = ExecuteRequest(request, std::move(param));
    AsyncResponse<UserProfile> response = co_await execution;
    if (response.IsValidReponse()) SetUserProfile(response.payload);
    co_return response;
}

template <class TRequest, class TResult>
requires std::derived_from<TResult, AzureSdk::ShopItemAdded> engine::Task<AsyncResponse<TResult>>
AzureSdk::ExecuteShopRequest(AsyncRequest<TRequest, TResult>& requestRoute,
                             std::shared_ptr<TRequest> request) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<TResult>> execution = ExecuteRequest(requestRoute, std::move(request));
    AsyncResponse<TResult> response = co_await execution;
    if (response.IsValidReponse()) ProcessShopItemAddedResponse(*response.payload);
    co_return response;
}
