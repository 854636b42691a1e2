/*
 * Parses descriptions of injected failures and keeps at most one per request path. FromJson yields
 * a complete Fault or an error text; Set stores a Fault, replacing an earlier one for that path,
 * and Take hands out a copy while counting down. The table's methods share one mutex, so lookup
 * and countdown are a single step for concurrent requests.
 */
#include "standin/FaultTable.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace standin {
namespace {

// A missing key returns true and leaves `out` alone, which is how the defaults in Fault survive.
// False means the key is present but its value is refused.
bool ReadInt(const nlohmann::json& document, const char* key, int& out, int minimum, int maximum,
             std::string& error) {
    auto it = document.find(key);
    if (it == document.end()) return true;
    // The range is tested as long long, before narrowing to int: 4294967297 is refused here, where
    // a 32-bit int would turn it into 1.
    if (!it->is_number_integer() || it->get<long long>() < minimum || it->get<long long>() > maximum) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(minimum) +
                " to " + std::to_string(maximum);
        return false;
    }
    out = it->get<int>();
    return true;
}

bool ReadText(const nlohmann::json& document, const char* key, std::string& out, std::string& error) {
    auto it = document.find(key);
    if (it == document.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<Fault> Fault::FromJson(const nlohmann::json& document, std::string& error) {
    if (!document.is_object()) {
        error = "the body must be a JSON object";
        return std::nullopt;
    }
    static const std::map<std::string, FaultKind> kinds = {
        {"result-code", FaultKind::ResultCode},
        {"html-error", FaultKind::HtmlError},
        {"delay", FaultKind::Delay},
        {"drop", FaultKind::DropConnection},
        {"drop-reply", FaultKind::DropReply},
        {"empty-body", FaultKind::EmptyBody},
        {"unreadable-body", FaultKind::UnreadableBody},
    };
    auto kind = document.find("kind");
    // The type test must come before get, which throws on a value that is not a string.
    if (kind == document.end() || !kind->is_string() || !kinds.count(kind->get<std::string>())) {
        error =
            "\"kind\" must be one of result-code, html-error, delay, drop, drop-reply, empty-body, "
            "unreadable-body";
        return std::nullopt;
    }
    Fault fault;
    fault.kind = kinds.at(kind->get<std::string>());
    // The chain stops at the first bad field, so `error` describes that one, and the half-filled
    // Fault is dropped.
    if (!ReadInt(document, "count", fault.count, -1, 1000000, error) ||
        !ReadInt(document, "code", fault.resultCode, 0, 999999, error) ||
        !ReadInt(document, "status", fault.httpStatus, 400, 599, error) ||
        !ReadInt(document, "delaySeconds", fault.delaySeconds, 0, 86400, error) ||
        !ReadText(document, "message", fault.message, error) ||
        !ReadText(document, "body", fault.body, error))
        return std::nullopt;
    return fault;
}

void FaultTable::Set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void FaultTable::Clear(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

void FaultTable::ClearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultTable::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    // Copied before the countdown, because erase destroys the stored Fault. The copy's count
    // therefore still includes this hit.
    Fault fault = it->second;
    // With a count of 2, the first call leaves 1, the second reaches 0 and erases the entry, and
    // the third finds nothing. A count of 0 or -1 fails the first test and is never changed.
    if (it->second.count > 0 && --it->second.count == 0) faults_.erase(it);
    return fault;
}

}  // namespace standin
