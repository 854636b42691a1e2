#pragma once

#include <cstdint>
#include <string>

#include "engine/text/CompositeFormat.h"
#include "online/models/CommonRecords.h"

// How reward widgets write an amount: "{0}-{1}" for a range, else the fixed amount. A missing amount is 0.
struct RewardAmountText {
    static bool IsRange(const Online::Server::Models::ValueRange* range) {
        return range != nullptr && range->from != range->to;
    }
    // The fixed amount; a range has none and gives 0.
    static std::int32_t AsInt(const Online::Server::Models::ValueRange* range) {
        return range != nullptr && range->from == range->to ? range->from : 0;
    }
    static std::string Of(const Online::Server::Models::ValueRange* range) {
        if (IsRange(range)) return engine::Format("{0}-{1}", range->from, range->to);
        return std::to_string(AsInt(range));
    }
};
