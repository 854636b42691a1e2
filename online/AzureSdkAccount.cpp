// The client's endpoint operations for account and profile.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/DateTime.h"
#include "online/AzureSdk.h"
#include "online/AzureSdkExecution.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

// ---- Account and profile ----

engine::Task<AsyncResponse<LoginResponse>> AzureSdk::Login(std::string userId) {
    // Only device_id is filled in here. The local time stays at its default for the other overload
    // to handle.
    auto request = std::make_shared<LoginRequest>();
    request->device_id = std::move(userId);
    return Login(std::move(request));
}

// Sends the login and, on a valid reply, runs ApplyLogin before the task completes, so an awaiting
// caller finds the login already applied. A failed reply is returned as it came and applies
// nothing.
engine::Task<AsyncResponse<LoginResponse>> AzureSdk::Login(std::shared_ptr<LoginRequest> request) {
    // Keeps the client alive across the wait, even if the caller drops its last pointer, because
    // ApplyLogin still needs the object afterwards.
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    if (!request) throw std::invalid_argument("Login needs a request record");
    // Zero ticks count as "not set" and become the current time; a time chosen by the caller is
    // kept. The write lands in the caller's own record, so sending that record again repeats the
    // first time.
    if (request->userLocalTime.Ticks() == 0) request->userLocalTime = engine::DateTime::Now();
    engine::Task<AsyncResponse<LoginResponse>> execution = ExecuteRequest(loginRequest, request);
    AsyncResponse<LoginResponse> response = co_await execution;
    if (response.IsValidReponse()) ApplyLogin(*response.payload, response.payload);
    co_return response;
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::GetProfile() {
    return ExecuteEmptyUserProfileRequest(getProfileRequest);
}

// ExecuteRequest refuses a null payload, so even a call without parameters has to bring a record.
engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::DeleteProfile() {
    return ExecuteRequest(deleteProfileRequest, std::make_shared<EmptyRequest>());
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ChangeNameAsync(std::string name) {
    auto request = std::make_shared<ChangeNameRequest>();
    request->name = std::move(name);
    return ChangeNameAsync(std::move(request));
}

// A valid reply is stored by ExecuteUserProfileRequest before the task completes, so the client's
// profile is already the returned one when the caller resumes.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::ChangeNameAsync(
    std::shared_ptr<ChangeNameRequest> request) {
    return ExecuteUserProfileRequest(changeNameRequest, std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ChangeLanguageAsync(
    std::shared_ptr<ChangeLanguageRequest> request) {
    return ExecuteUserProfileRequest(changeLanguageRequest, std::move(request));
}

// Unlike the two calls above, this hands the returned profile to the caller without passing it to
// SetUserProfile.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::LinkSnsIdAsync(
    std::shared_ptr<LoginSnsRequest> requestObject) {
    return ExecuteRequest(linkSnsIdRequest, std::move(requestObject));
}

// Sends only the properties that differ from the cache and trims the caller's map to match: of
// three entries with one unchanged, two stay in the map and are sent. This is a plain function,
// not a coroutine, so the reference is used only before it returns; across a co_await the map
// could be gone.
engine::Task<AsyncResponse<UserProperties>> AzureSdk::SetUserPropertiesAsync(PropertyMap& propertiesDict) {
    if (UserPropertiesCache_) {
        const PropertyMap& cached = UserPropertiesCache_->userPropertiesDict;
        // Names are collected first and erased after the loop, since erasing the current entry
        // would invalidate the iterator the loop stands on.
        std::vector<std::string> unchanged;
        for (const auto& [name, value] : propertiesDict) {
            const auto found = cached.find(name);
            if (found != cached.end() && found->second.ValueAsString() == value.ValueAsString())
                unchanged.push_back(name);
        }
        // Also true for an empty map, where both sizes are 0. No request is sent and the map is
        // left untrimmed. The payload is the cache object itself, so a change made through it
        // would change the cache.
        if (unchanged.size() == propertiesDict.size()) {
            // The server already holds all of it.
            AsyncResponse<UserProperties> response;
            response.payload = UserPropertiesCache_;
            return engine::FromResult(std::move(response));
        }
        for (const std::string& name : unchanged) propertiesDict.erase(name);
    }
    auto request = std::make_shared<SetUserPropertiesRequest>();
    // Copied, so the caller may alter its map while the request is still running.
    request->propertyValuesDict = propertiesDict;
    return SendUserProperties(std::move(request));
}

engine::Task<AsyncResponse<UserProperties>> AzureSdk::SendUserProperties(
    std::shared_ptr<SetUserPropertiesRequest> request) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<UserProperties>> execution =
        ExecuteRequest(setUserPropertiesRequest, std::move(request));
    AsyncResponse<UserProperties> response = co_await execution;
    // The reply becomes the new cache, which the next SetUserPropertiesAsync compares against. A
    // failed request leaves the old cache, so the same values still count as changed.
    if (response.IsValidReponse()) ReplaceUserProperties(response.payload);
    co_return response;
}

engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::SendAttributionEventAsync(
    AttributionProfile::Events attributionEvent) {
    auto request = std::make_shared<IntRequest>();
    request->param = static_cast<std::int32_t>(attributionEvent);
    // The event is noted before the request goes out and stays noted whatever the reply is. A
    // repeated event is listed once but still sent each time.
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

// False before there is a cache. Values are compared with PropertyValue's own ==, not by their
// text as SetUserPropertiesAsync does.
bool AzureSdk::HasPropertySet(const std::pair<std::string, PropertyValue>& propertyKeyValue) const {
    if (!UserPropertiesCache_) return false;
    const PropertyMap& cached = UserPropertiesCache_->userPropertiesDict;
    const auto found = cached.find(propertyKeyValue.first);
    return found != cached.end() && found->second == propertyKeyValue.second;
}
