/*
 * Turns an endpoint's method value into its HTTP verb text; a value outside the four enumerators
 * leaves the switch and ends in the throw.
 */
#include "online/ApiMethodType.h"

#include <stdexcept>

std::string ToHttpMethod(ApiMethodType method) {
    switch (method) {
        case ApiMethodType::POST:
            return "POST";
        case ApiMethodType::GET:
            return "GET";
        case ApiMethodType::PUT:
            return "PUT";
        case ApiMethodType::DELETE:
            return "DELETE";
    }
    throw std::invalid_argument("unknown ApiMethodType " + std::to_string(static_cast<std::int32_t>(method)));
}
