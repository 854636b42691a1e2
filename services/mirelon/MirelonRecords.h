#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frame/tracking/EventObject.h"

// The records of the event-analytics web API and of the client's cache file.
namespace Mirelon {

// The envelope of one event, written with its fields in this order.
struct EventContainer {
    std::string event_version;
    std::string event_id;
    std::string event_type;
    std::string event_name;
    std::int64_t event_timestamp = 0;
    std::string app_version;
    // Written as the record's own JSON.
    nlohmann::ordered_json event_data = nlohmann::ordered_json::object();

    nlohmann::ordered_json ToJson() const;
};

struct EventResult {
    std::string Result;
};

// The answer to a post; the counts are not used further.
struct PostEventsResult {
    std::int32_t Total = 0;
    std::int32_t FailedTotalCount = 0;
    std::vector<EventResult> Events;

    // Nullopt when the text is not such an answer.
    static std::optional<PostEventsResult> FromJson(const std::string& text);
    nlohmann::ordered_json ToJson() const;
};

// Its presence marks a failed call.
struct EndpointError {};

// What one post yields.
struct ApiResult {
    std::optional<EndpointError> endpointError;
    std::optional<PostEventsResult> postEventsResult;
};

// The cache file's content: the unsent envelope texts.
struct EventFileBackup {
    std::vector<std::string> e;

    std::string ToJson() const;
    // Nullopt when the text is not such a file; a missing or null list reads as empty.
    static std::optional<EventFileBackup> FromJson(const std::string& text);
};

}  // namespace Mirelon
