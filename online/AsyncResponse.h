#pragma once

#include <memory>
#include <string>

#include "online/models/ResultCodes.h"

// The outcome of one backend request: a payload or an error.
template <class TResult>
struct AsyncResponse {
    // Null when there was an error, and also when a success reply had no readable body.
    std::shared_ptr<TResult> payload;
    std::shared_ptr<Online::Server::Models::EndpointError> error;
    // A success reply whose body was there but could not be read: the payload is null, yet this is not an
    // answer with nothing in it. parseError says where and what (never a value from the body).
    bool parseFailed = false;
    std::string parseError;

    bool IsError() const { return error != nullptr; }
    bool IsValidReponse() const { return error == nullptr && payload != nullptr; }
};
