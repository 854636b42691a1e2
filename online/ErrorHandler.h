#pragma once

#include "online/AsyncResponseHandler.h"

// Ready-made handlers; each call builds a new one.
class ErrorHandler {
public:
    // Every error is dropped; the caller gets null.
    static AsyncResponseHandler IgnoreErrors();
    // Every error throws std::runtime_error with the error's message out of GetPayloadWithErrorHandling.
    static AsyncResponseHandler ThrowException();
    // The one callback for that code and no default.
    static AsyncResponseHandler OnError(Online::Server::CustomResultCode error,
                                        AsyncResponseHandler::PlainCallback callback);
};
