/*
 * Converts the API's records and the cache file to and from JSON. The writers use ordered JSON so
 * that fields come out in the order they are set. The readers parse without exceptions and check
 * types as they go: text that is not JSON gives a discarded value, which fails the object check
 * and ends as nullopt. Missing or null fields read as defaults, while a wrong type mostly rejects
 * the whole document.
 */
#include "services/mirelon/MirelonRecords.h"

#include <limits>

namespace Mirelon {
namespace {

// A whole number that fits 32 bits, else none.
std::optional<std::int32_t> Int32At(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // An absent or null count is not an error and reads as 0. A count of 2.5 or 2147483648 gives
    // none, which makes FromJson reject the answer.
    if (it == object.end() || it->is_null()) return 0;
    if (!it->is_number_integer()) return std::nullopt;
    const std::int64_t value = it->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

nlohmann::ordered_json EventContainer::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["event_version"] = event_version;
    out["event_id"] = event_id;
    out["event_type"] = event_type;
    out["event_name"] = event_name;
    out["event_timestamp"] = event_timestamp;
    out["app_version"] = app_version;
    out["event_data"] = event_data;
    return out;
}

std::optional<PostEventsResult> PostEventsResult::FromJson(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    PostEventsResult result;
    const std::optional<std::int32_t> total = Int32At(document, "Total");
    const std::optional<std::int32_t> failed = Int32At(document, "FailedTotalCount");
    if (!total || !failed) return std::nullopt;
    result.Total = *total;
    result.FailedTotalCount = *failed;
    if (auto events = document.find("Events"); events != document.end() && !events->is_null()) {
        if (!events->is_array()) return std::nullopt;
        for (const nlohmann::json& event : *events) {
            if (!event.is_object()) return std::nullopt;
            EventResult entry;
            // More lenient than the rest: an entry whose Result is missing or not a string is kept
            // with an empty text, so the list keeps its length and order.
            if (auto value = event.find("Result"); value != event.end() && value->is_string())
                entry.Result = value->get<std::string>();
            result.Events.push_back(std::move(entry));
        }
    }
    return result;
}

nlohmann::ordered_json PostEventsResult::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["Total"] = Total;
    out["FailedTotalCount"] = FailedTotalCount;
    // Made an array up front, so a result without events writes [] and not null.
    out["Events"] = nlohmann::ordered_json::array();
    for (const EventResult& event : Events) out["Events"].push_back({{"Result", event.Result}});
    return out;
}

std::string EventFileBackup::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Each element is an envelope's JSON text stored as a string, so its quotes are escaped here
    // and FromJson gives back the text ready to post.
    out["e"] = e;
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<EventFileBackup> EventFileBackup::FromJson(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    EventFileBackup backup;
    auto list = document.find("e");
    if (list == document.end() || list->is_null()) return backup;
    if (!list->is_array()) return std::nullopt;
    for (const nlohmann::json& entry : *list) {
        // One entry that is not a string rejects the whole file, including the entries read before
        // it.
        if (!entry.is_string()) return std::nullopt;
        backup.e.push_back(entry.get<std::string>());
    }
    return backup;
}

}  // namespace Mirelon
