/*
 * Builds handlers by filling an empty AsyncResponseHandler: two set a default callback, the third
 * ties a callback to one result code.
 */
#include "online/ErrorHandler.h"

#include <stdexcept>
#include <utility>

AsyncResponseHandler ErrorHandler::IgnoreErrors() {
    AsyncResponseHandler handler;
    // The empty callback is registered on purpose: it makes ignoring an explicit choice, unlike
    // the handler from OnError, which has no default.
    handler.AssignDefaultCallback([](const AsyncResponseHandler::EndpointError&) {});
    return handler;
}

AsyncResponseHandler ErrorHandler::ThrowException() {
    AsyncResponseHandler handler;
    handler.AssignDefaultCallback(
        [](const AsyncResponseHandler::EndpointError& error) { throw std::runtime_error(error.message); });
    return handler;
}

AsyncResponseHandler ErrorHandler::OnError(Online::Server::CustomResultCode error,
                                           AsyncResponseHandler::PlainCallback callback) {
    AsyncResponseHandler handler;
    handler.AssignCallback(error, std::move(callback));
    return handler;
}
