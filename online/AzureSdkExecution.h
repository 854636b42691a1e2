/*
 * Runs every request given to these templates through one core, ExecuteRequest, which queues at
 * the client's semaphore, stamps a request id, makes the attempt and repeats it as long as
 * NextRetryWait asks for that. The other Execute templates await that core and then apply a valid
 * reply to the client's state, each for one shape of reply. State is therefore updated once per
 * call, after the last attempt and before the caller resumes. Each of them holds a shared pointer
 * to the client, because the client must survive the waits.
 */
#pragma once

// The client's execution templates. Only the client's own sources (and tests that run a request of their
// own) include this: each instantiation is a handful of coroutines, the heaviest code of the client to
// compile.

#include <concepts>
#include <stdexcept>

#include "online/AzureSdk.h"

// Makes one try and turns its result into a plain response. A faulted or cancelled exchange, or a
// null result, becomes a CriticalUnrecoverableError, so the retry loop has one kind of outcome to
// judge.
template <class TRequest, class TResult>
engine::Task<AsyncResponse<TResult>> AzureSdk::Attempt(AsyncRequest<TRequest, TResult>& request,
                                                       std::shared_ptr<TRequest> payload) {
    engine::Task<std::shared_ptr<AsyncResponse<TResult>>> exchange = request.MakeApiCall(std::move(payload));
    try {
        // Awaited only to reach completion. An exception must not leave here, since ExecuteRequest
        // would then skip its Release and keep the semaphore slot.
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

// Returns the last outcome, good or bad; server failures arrive as response.error, not as an
// exception. A null payload is refused before the semaphore is touched.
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
        // Stamped inside the loop, so SetRequestId runs again for each attempt on the same record.
        SetRequestId(*payload);
        engine::Task<AsyncResponse<TResult>> attempt = Attempt(request, payload);
        AsyncResponse<TResult> outcome = co_await attempt;
        const std::optional<std::int32_t> wait =
            NextRetryWait(request.Endpoint(), outcome.error.get(), outcome.payload != nullptr, retryObject);
        // Released during the wait too, so other requests get through meanwhile.
        azureApiSemaphore.Release();
        // An empty wait means the outcome is final. The optional itself is tested, not its number,
        // so a wait of 0 still leads to another attempt.
        if (!wait) co_return outcome;
        engine::Task<bool> waiting = WaitBeforeRetry(*wait);
        // False means the retry is called off, and the caller gets the outcome of the attempt just
        // made.
        if (!co_await waiting) co_return outcome;
    }
}

template <class TRequest>
engine::Task<AsyncResponse<AzureSdk::UserProfile>> AzureSdk::ExecuteUserProfileRequest(
    AsyncRequest<TRequest, UserProfile>& request, std::shared_ptr<TRequest> param) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<UserProfile>> execution = ExecuteRequest(request, std::move(param));
    AsyncResponse<UserProfile> response = co_await execution;
    // Stored before co_return, so whoever awaits this sees the client's profile already replaced.
    if (response.IsValidReponse()) SetUserProfile(response.payload);
    co_return response;
}

// The constraint guarantees that the payload can be handed to ProcessShopItemAddedResponse as a
// ShopItemAdded; a reply type without that base does not compile here.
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

// TOwner is separate from TResult because a pointer to an inherited member has the base class in
// its type. With one shared parameter, deduction would fail for a reply that inherits its profile
// field.
template <class TRequest, class TResult, class TOwner>
engine::Task<AsyncResponse<TResult>> AzureSdk::ExecuteReplyProfileRequest(
    AsyncRequest<TRequest, TResult>& request, std::shared_ptr<TRequest> payload,
    std::shared_ptr<UserProfile> TOwner::*profileMember) {
    static_assert(std::derived_from<TResult, TOwner>);
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<TResult>> execution = ExecuteRequest(request, std::move(payload));
    AsyncResponse<TResult> response = co_await execution;
    if (response.IsValidReponse()) {
        const TOwner& owner = *response.payload;
        // A valid reply may still lack a profile; storing the null would wipe the one the client
        // has.
        if (const std::shared_ptr<UserProfile>& profile = owner.*profileMember) SetUserProfile(profile);
    }
    co_return response;
}

template <class TRequest, class TResult>
engine::Task<AsyncResponse<TResult>> AzureSdk::ExecuteReplyGameProfileRequest(
    AsyncRequest<TRequest, TResult>& request, std::shared_ptr<TRequest> payload) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<TResult>> execution = ExecuteRequest(request, std::move(payload));
    AsyncResponse<TResult> response = co_await execution;
    // The payload is tested through IsValidReponse first, and only then is gameProfile read. The
    // endpoint goes along so that ReplaceGameProfile knows which call brought the profile.
    if (response.IsValidReponse() && response.payload->gameProfile)
        ReplaceGameProfile(response.payload->gameProfile, request.Endpoint());
    co_return response;
}

// Fixed to one reply type, so the result and forfeit calls share the same processing and differ
// only in their request record.
template <class TRequest>
engine::Task<AsyncResponse<AzureSdk::LeagueMatchFinishedResponse>> AzureSdk::ExecuteMatchRequest(
    AsyncRequest<TRequest, LeagueMatchFinishedResponse>& request, std::shared_ptr<TRequest> payload) {
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<LeagueMatchFinishedResponse>> execution =
        ExecuteRequest(request, std::move(payload));
    AsyncResponse<LeagueMatchFinishedResponse> response = co_await execution;
    if (response.IsValidReponse()) ProcessLeagueMatchFinishedResponse(*response.payload);
    co_return response;
}
