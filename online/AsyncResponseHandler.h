#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "online/AsyncResponse.h"
#include "online/models/ResultCodes.h"

// Turns a finished backend request into its payload, or into the one callback its error code chooses.
// Callbacks run synchronously on the caller's thread (the main thread).
class AsyncResponseHandler {
public:
    using CustomResultCode = Online::Server::CustomResultCode;
    using EndpointError = Online::Server::Models::EndpointError;
    using ErrorCallback = std::function<void(const EndpointError&)>;
    using PlainCallback = std::function<void()>;

    AsyncResponseHandler() = default;
    // The same codes and default: the copy calls what the other handler had when it was copied. Later
    // assignments on either side stay their own.
    AsyncResponseHandler(const AsyncResponseHandler& otherHandler) = default;
    AsyncResponseHandler& operator=(const AsyncResponseHandler&) = default;

    // The code's callback, replacing an earlier one; an empty callback changes nothing.
    AsyncResponseHandler& AssignCallback(CustomResultCode error, ErrorCallback callback);
    AsyncResponseHandler& AssignCallback(CustomResultCode error, PlainCallback callback);
    // The callback of every code without one of its own; an empty callback keeps the earlier default.
    AsyncResponseHandler& AssignDefaultCallback(ErrorCallback callback);

    // Given the finished task of a backend request: its payload (which may be null), or null after the
    // error's callback has run. A faulted or cancelled task is logged and gives null without any callback.
    template <class TResult>
    std::shared_ptr<TResult> GetPayloadWithErrorHandling(
        const engine::Task<AsyncResponse<TResult>>& serverTask) const {
        if (serverTask.IsFaulted() || serverTask.IsCanceled()) {
            engine::Log::Error("Original task faulted or canceled");
            return nullptr;
        }
        const AsyncResponse<TResult>& response = serverTask.Result();
        if (!response.error) return response.payload;
        HandleError(*response.error);
        return nullptr;
    }

    // Runs the code's own callback, else the default; at most one runs. False when neither exists.
    bool HandleError(const EndpointError& error) const;

    bool HasCallback(CustomResultCode code) const { return callbacksDict.contains(code); }
    bool HasDefaultCallback() const { return static_cast<bool>(defaultCallback); }

private:
    std::map<CustomResultCode, ErrorCallback> callbacksDict;
    ErrorCallback defaultCallback;
};
