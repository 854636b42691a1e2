#pragma once

#include <cstdint>
#include <string>

// The HTTP method of an endpoint. The values are the backend's own numbering.
enum class ApiMethodType : std::int32_t {
    POST = 1,
    GET = 3,
    PUT = 5,
    DELETE = 6,
};

// "POST", "GET", "PUT" or "DELETE"; an unknown value is a broken invariant (throws std::invalid_argument).
std::string ToHttpMethod(ApiMethodType method);
