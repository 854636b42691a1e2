/*
 * Keeps callbacks by result code plus one fallback, and on an error looks up the code first and
 * the fallback second. The assigning calls return the handler itself, so they can be chained.
 */
#include "online/AsyncResponseHandler.h"

#include <utility>

AsyncResponseHandler& AsyncResponseHandler::AssignCallback(CustomResultCode error, ErrorCallback callback) {
    if (callback) callbacksDict.insert_or_assign(error, std::move(callback));
    return *this;
}

AsyncResponseHandler& AsyncResponseHandler::AssignCallback(CustomResultCode error, PlainCallback callback) {
    // Tested before wrapping: the lambda below makes a non-empty ErrorCallback even around an
    // empty callback, so the other overload would store it and the call would later throw
    // std::bad_function_call.
    if (!callback) return *this;
    return AssignCallback(
        error, ErrorCallback([callback = std::move(callback)](const EndpointError&) { callback(); }));
}

AsyncResponseHandler& AsyncResponseHandler::AssignDefaultCallback(ErrorCallback callback) {
    if (callback) defaultCallback = std::move(callback);
    return *this;
}

bool AsyncResponseHandler::HandleError(const EndpointError& error) const {
    if (auto it = callbacksDict.find(error.code); it != callbacksDict.end()) {
        it->second(error);
        return true;
    }
    if (defaultCallback) {
        defaultCallback(error);
        return true;
    }
    return false;
}
