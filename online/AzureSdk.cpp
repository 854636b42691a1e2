#include "online/AzureSdk.h"

#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/tasks/Delay.h"
#include "engine/text/DateTime.h"
#include "online/AzureSdkEndpoints.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;

namespace {

constexpr std::int32_t kSessionTimeoutSeconds = 30;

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
    if (profile && profile->gameProfile) properties = profile->gameProfile->userProperties;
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
    if (payload.userProperties) ReplaceUserProperties(payload.userProperties);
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
    if (response.userProperties) ReplaceUserProperties(response.userProperties);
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
