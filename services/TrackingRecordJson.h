#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "frame/tracking/EventObject.h"

// How the analytics destinations read an event record: as its JSON text read back, as the services' JSON
// readers see it (whole numbers as integers, other numbers as reals, nulls kept, keys in field order).
class TrackingRecordJson {
public:
    // The record written as JSON text and read back.
    static nlohmann::ordered_json Read(const EventObject& record);
    // The same after the whole text was lower-cased, keys and values alike.
    static nlohmann::ordered_json ReadLowerCased(const EventObject& record);
    // ASCII letters lower-cased; other bytes (UTF-8 included) as they are.
    static std::string LowerCased(std::string_view text);
};
