/*
 * Turns an event into JSON: ToJson calls the virtual WriteJson, whose overrides add their fields
 * through the shared writers.
 */
#include "frame/tracking/EventObject.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

void EventObject::WriteJson(nlohmann::ordered_json& out) const {
    event_json::PutText(out, "user_id", user_id);
    event_json::PutText(out, "session_id", session_id);
}

std::string EventObject::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    WriteJson(out);
    // dump throws if a text is not valid UTF-8.
    return out.dump();
}

namespace event_json {

void PutText(nlohmann::ordered_json& out, const char* key, const NullableText& value) {
    if (value)
        out[key] = *value;
    else
        out[key] = nullptr;
}

void PutFloat(nlohmann::ordered_json& out, const char* key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no spelling for these; null keeps the key and the line readable.
        out[key] = nullptr;
        return;
    }
    // Widening 0.1f directly would print 0.10000000149011612; going through its shortest text
    // "0.1" gives the double that prints as 0.1.
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    double shortest = static_cast<double>(value);
    std::from_chars(digits.data(), written.ptr, shortest);
    out[key] = shortest;
}

}  // namespace event_json
