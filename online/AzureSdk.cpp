/*
 * Sets up the client's sessions and retry table, keeps its caches in step with replies and decides
 * how long a failed request waits before its next attempt. The methods that raise a cache event
 * store the new value first, so a listener reads the current state. A configuration load passes a
 * gate, tries the enciphered file, and then either downloads or parses on a worker. It needs a
 * login beforehand, because the file name and the download path come from the cached login and
 * profile. The coroutines hold a shared pointer to the client, so it cannot be destroyed while
 * they are suspended.
 */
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
#include "online/AzureSdkExecution.h"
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
// Serves as a marker in the cache file: written when there is no configuration to keep, and
// treated like a missing file on the next load.
constexpr std::string_view kNullConfigText = "null";

// Runs on a worker: the cached text as a configuration (its links resolved by the after-read hook), or
// null when it does not parse. Touches nothing but its own text.
std::shared_ptr<Online::Server::Models::PublicGameConfig> ParseGameConfig(const std::string& text,
                                                                          std::string& error) {
    // No exception leaves this function: a faulted worker task would skip the branch of the caller
    // that deletes the damaged file and raises the event.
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
    // Null means either no document or an unreadable one. ApplyLogin then empties the properties
    // cache, while the purchase and match replies leave the earlier properties in place.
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
    // The constructor is private, so std::make_shared cannot reach it. The object must be owned by
    // a shared pointer from the start, because shared_from_this in the coroutines throws without
    // one.
    return std::shared_ptr<AzureSdk>(new AzureSdk());
}

AzureSdk::AzureSdk() {
    // The set of retried codes is fixed here: a code that is absent goes straight to the caller,
    // and OverrideRetryPolicy can change an entry but not add one.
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

    // The endpoint members were constructed before this body ran, so the catalogue is complete.
    // Each one receives its own shared pointer to the session, which means that assigning
    // sessionApi_ later would not reach them.
    catalogue_.BindAll(sessionApi_);

    // Not bound to the catalogue: DownloadGameConfig hands this session to its own temporary
    // endpoint, which keeps the login's identity and the version header of the game session out of
    // the static downloads.
    cdnSessionApi_ =
        std::make_shared<SessionApi>(AzureSdkEndpoints::cdnEndpointBaseUrl(), SessionApi::Headers{});
    cdnSessionApi_->SetCustomTimeout(kSessionTimeoutSeconds);
}

AzureSdk::~AzureSdk() {
    CancelAllRetryDelays();
}

// ---- Game configuration ----

engine::Task<bool> AzureSdk::LoadGameConfigAsync() {
    // Keeps the client, and with it the semaphore released at the end, alive while this load is
    // suspended.
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    if (!loginResponse_ || !userProfileCache_) co_return false;
    engine::Task<> entering = gameConfigSemaphore.WaitAsync();
    co_await entering;
    // Starts as false, so a load that ends in an exception reports failure after passing through
    // the same release as a successful one.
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
    // The cohort and time stamp are copied before the first suspension. A login that replaces the
    // caches during the load therefore cannot make it read one file and write another.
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

    // A missing file, an empty one and the "null" marker all lead to a download; other text is
    // taken as a cached document and parsed below.
    if (!diskText || diskText->empty() || *diskText == kNullConfigText) {
        engine::Task<std::shared_ptr<PublicGameConfig>> downloading = DownloadGameConfig(*path);
        std::shared_ptr<PublicGameConfig> config = co_await downloading;
        // Stored even when null, so a failed download clears an earlier configuration. The local
        // pointer is kept for the write below, so a listener that sets another configuration does
        // not change what is saved.
        GameConfigCache_ = config;
        // Raised before the file is written: an exception from a listener ends the load here, and
        // LoadGameConfigAsync then reports false without a new file.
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

    // Moved into shared storage so that the worker's lambda copies a pointer rather than the large
    // text, and so that the text lives as long as the worker needs it.
    auto text = std::make_shared<const std::string>(std::move(*diskText));
    // Written by the worker and read here only after the await, so the two threads never use it at
    // the same time.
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
    // This endpoint is not in the catalogue, so BindAll never sees it. Without this call
    // MakeApiCall would log an error and give a null response.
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
        // After an error or an unreadable body the payload is null, so the three failure cases all
        // return null and the caller need not tell them apart.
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
    // A new record for each call: SetRequestId keeps an id that is already present, so a reused
    // record would send the id of its earlier request again.
    return ExecuteUserProfileRequest(request, std::make_shared<EmptyRequest>());
}

void AzureSdk::ApplyLogin(const LoginResponse& response, const std::shared_ptr<LoginResponse>& stored) {
    const std::shared_ptr<UserProfile>& profile = response.userProfile;
    // The session gets its identity before any event is raised, so a request that a listener
    // starts from here already goes out as the logged-in player. A reply without a profile gives
    // an empty session id, and SetRequestId then keeps using GUIDs.
    sessionApi_->LoadClientDetails(response.azure_id, response.accessToken,
                                   profile ? profile->sessionProfile.sessionId : std::string());
    loginResponse_ = stored;
    userProfileCache_ = profile;
    attributionProfileCache_ = response.attributionProfile;
    // At this point the properties cache still holds the values from before this login; listeners
    // that need the new ones must wait for the second event.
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
    // Changes the cached profile in place, so everyone who holds that profile object sees the new
    // game profile. SetUserProfile instead swaps the pointer and leaves the old object as it was.
    userProfileCache_->gameProfile = std::move(gameProfile);
    OnUserProfileCacheUpdated.NotifyAction();
}

void AzureSdk::ProcessShopItemAddedResponse(const ShopItemAdded& payload) {
    if (payload.inventoryProfile || payload.shopProfile) {
        if (userProfileCache_ && userProfileCache_->gameProfile) {
            // The reference is last used before the event is raised, so a listener that replaces
            // the cached profile cannot leave it dangling.
            Online::Server::Models::GameProfile& game = *userProfileCache_->gameProfile;
            // Copied by value into the cached game profile, so the reply's part and the cache stay
            // separate objects. A part missing from the reply leaves its counterpart untouched.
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
    // Remembers the change so that its event can wait until the properties are stored as well.
    // Listeners of either event then see the match result in both caches.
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
    // A retried record returns here with the id of its first attempt and uses up no number.
    if (!requestObject.requestId.empty()) return;
    // Counted for GUID ids too: if the first login takes a GUID as number 1, the next new record
    // gets the session id followed by "-2".
    ++requestIndex;
    const std::string& sessionId = sessionApi_->SessionId();
    if (sessionId.empty()) {
        requestObject.requestId = engine::Guid::NewGuid().ToString();
    } else {
        requestObject.requestId = sessionId + "-" + std::to_string(requestIndex);
    }
}

bool AzureSdk::OverrideRetryPolicy(CustomResultCode customCode, RetryPolicies policy) {
    // Codes with the same value share one entry, so changing the policy of ProfileSaveFailed also
    // changes that of ProfileCreationFailed.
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
    // The source is never replaced, so one cancel also holds for every wait that starts later on
    // this client. The check makes repeated calls harmless, such as Reset followed by the
    // destructor.
    if (!cancelRetryDelayCts.IsCancellationRequested()) cancelRetryDelayCts.Cancel();
}

void AzureSdk::Reset() {
    // Listeners go before the cancel, so requests that finish once the waits are cut short cannot
    // reach them through these two events.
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
    // Only an actual error is retried; a success without a payload goes to the caller as it is.
    if (hasPayload || error == nullptr) return std::nullopt;
    const std::optional<RetryPolicies> policy = RetryPolicyOf(error->code);
    if (!policy) return std::nullopt;

    // Handed back through the reference, so the next failure of the same request continues the
    // count and the delay instead of starting over.
    if (!retryObject) retryObject = std::make_shared<RetryObject>();
    RetryObject& retry = *retryObject;
    // 1, 2, 4, then 2^4 capped: 8 from there on.
    const std::int32_t next = retry.retryDelaySec >= 30 ? retry.maxRetryTime : (1 << retry.retryDelaySec);
    retry.retryDelaySec = next > retry.maxRetryTime ? retry.maxRetryTime : next;
    // Counts failures of the request, not of one code: after three failures under RetryInfinite, a
    // fourth under RetryLimitedThenPassError makes 4, which is over the limit of 3, and is passed
    // on at once.
    retry.retryCount += 1;

    switch (*policy) {
        case RetryPolicies::RetryInfinite:
            // With a fresh retry object the 29 waits add up to 1 + 2 + 4 + 26 * 8 = 215 seconds;
            // the 30th failure gives up.
            if (retry.retryCount <= maxRetryInfiniteCount) return retry.retryDelaySec;
            engine::Log::Warning("Request " + endpoint + " still failed with code " +
                                 std::to_string(static_cast<std::int32_t>(error->code)) + " after " +
                                 std::to_string(retry.retryCount) + " attempts; giving up");
            return std::nullopt;
        case RetryPolicies::RetryLimitedThenPassError:
            // Failures 1, 2 and 3 wait 1, 2 and 4 seconds; the fourth goes to the caller, so a
            // request is sent four times at most.
            if (retry.retryCount <= maxRetryLimitedCount) return retry.retryDelaySec;
            return std::nullopt;
        case RetryPolicies::NoRetry:
            return std::nullopt;
    }
    // Reached only by a policy value outside the enumerators, which OverrideRetryPolicy would
    // store unchecked; it counts as no retry.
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
        // A cancelled wait is an expected end and becomes a false result; any other exception
        // still faults the task.
        cancelled = true;
    }
    // The token is asked again because a cancel may arrive after the delay has run out but before
    // this coroutine resumes; that too must stop the next attempt.
    co_return !cancelled && !token.IsCancellationRequested();
}
