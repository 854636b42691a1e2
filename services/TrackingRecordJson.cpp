/*
 * Turns an event record into a JSON tree by way of text: the record fills an ordered object, which
 * is dumped and parsed again, optionally with its ASCII letters lower-cased in between.
 */
#include "services/TrackingRecordJson.h"

#include <nlohmann/json.hpp>

#include "engine/text/Ascii.h"

namespace {

std::string Text(const EventObject& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    record.WriteJson(out);
    // Invalid UTF-8 is replaced here; the default handler would throw.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

nlohmann::ordered_json TrackingRecordJson::Read(const EventObject& record) {
    return nlohmann::ordered_json::parse(Text(record));
}

// Keys that differ only in case become one, and the later value wins.
nlohmann::ordered_json TrackingRecordJson::ReadLowerCased(const EventObject& record) {
    // Lower-casing cannot break the JSON: its keywords and escapes read the same in lower case.
    return nlohmann::ordered_json::parse(LowerCased(Text(record)));
}

std::string TrackingRecordJson::LowerCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = engine::Ascii::ToLower(c);
    return out;
}
