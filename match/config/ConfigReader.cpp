/*
 * Reads typed values out of a JSON object, with one error string as the shared state: empty means
 * no problem so far. Nested readers write to the same string, so a problem deep inside also stops
 * the readers around it. The typed reads get their value through Member, which notes the key as
 * known; Finish then refuses keys that were not noted, so it has to run after the last read. A
 * reader keeps references to the JSON and the error string, and both must outlive it.
 */
#include "match/config/ConfigReader.h"

#include <limits>

#include "engine/platform/Files.h"
#include "match/config/MatchCurves.h"

ConfigReader::ConfigReader(const nlohmann::json& object, std::string where, std::string& error)
    : object_(object), where_(std::move(where)), error_(error) {
    // An error that is already set is left alone, so the first problem is the one reported.
    if (ok() && !object_.is_object()) error_ = where_ + ": expected an object";
}

// Null means either an absent key or an earlier problem, and in both cases most callers leave
// their field as it is. A JSON null is a present value: it comes back as a pointer and then fails
// the caller's type check.
const nlohmann::json* ConfigReader::Member(const char* key) {
    if (!ok()) return nullptr;
    read_.insert(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void ConfigReader::Fail(const char* key, const std::string& problem) {
    if (ok()) error_ = where_ + "." + key + ": " + problem;
}

bool ConfigReader::ReadNumber(const nlohmann::json& value, const char* key, float& out) {
    if (!value.is_number()) {
        Fail(key, "expected a number");
        return false;
    }
    // Whole numbers are accepted too. The range is checked as a double before narrowing: 1e39 is a
    // valid double but lies above the largest float, about 3.4e38, so it is refused.
    const double number = value.get<double>();
    if (number > std::numeric_limits<float>::max() || number < -std::numeric_limits<float>::max()) {
        Fail(key, "out of range");
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

ConfigReader& ConfigReader::Float(const char* key, float& out) {
    if (const nlohmann::json* value = Member(key)) ReadNumber(*value, key, out);
    return *this;
}

ConfigReader& ConfigReader::Int(const char* key, std::int32_t& out) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned values are tested first because is_number_integer is true for them as well. Read as
    // a signed 64-bit number, 18446744073709551615 would become -1 and pass the range check below.
    // A value such as 3.0 is stored as floating point, matches neither branch and is refused.
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) {
            out = static_cast<std::int32_t>(value->get<std::uint64_t>());
            return *this;
        }
    } else if (value->is_number_integer()) {
        const std::int64_t number = value->get<std::int64_t>();
        if (number >= kMin && number <= kMax) {
            out = static_cast<std::int32_t>(number);
            return *this;
        }
    }
    Fail(key, "expected a whole number of 32 bits");
    return *this;
}

ConfigReader& ConfigReader::Bool(const char* key, bool& out) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    if (value->is_boolean())
        out = value->get<bool>();
    else
        Fail(key, "expected true or false");
    return *this;
}

ConfigReader& ConfigReader::Text(const char* key, std::string& out) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    if (value->is_string())
        out = value->get<std::string>();
    else
        Fail(key, "expected a text");
    return *this;
}

ConfigReader& ConfigReader::Color(const char* key, engine::Color& out) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    // Parsed into a local, so a text that is no colour leaves the field's default untouched.
    engine::Color color;
    if (value->is_string() && engine::Color::TryParseHtmlString(value->get_ref<const std::string&>(), color))
        out = color;
    else
        Fail(key, "expected a colour (\"#RRGGBB\")");
    return *this;
}

ConfigReader& ConfigReader::TextMap(const char* key, std::map<std::string, std::string>& out) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    if (!value->is_object()) {
        Fail(key, "expected an object of texts");
        return *this;
    }
    // Collected apart and moved at the end: a bad entry leaves the field unchanged, while a good
    // object replaces the default map as a whole instead of merging into it.
    std::map<std::string, std::string> texts;
    for (const auto& [name, text] : value->items()) {
        if (!text.is_string()) {
            Fail(key, "\"" + name + "\": expected a text");
            return *this;
        }
        texts.emplace(name, text.get<std::string>());
    }
    out = std::move(texts);
    return *this;
}

ConfigReader& ConfigReader::Vector2(const char* key, engine::Vector2& out) {
    return Object(key, [&out](ConfigReader& vector) {
        engine::Vector2 read;
        std::string missing;
        // Float would accept an absent axis silently, so presence is checked beforehand. When both
        // are absent, the message names y, the last one found missing.
        for (const char* axis : {"x", "y"})
            if (!vector.object_.contains(axis)) missing = axis;
        if (!missing.empty()) {
            vector.Fail(missing.c_str(), "missing");
            return;
        }
        vector.Float("x", read.x).Float("y", read.y);
        if (vector.ok()) out = read;
    });
}

ConfigReader& ConfigReader::Vector3(const char* key, engine::Vector3& out) {
    return Object(key, [&out](ConfigReader& vector) {
        engine::Vector3 read;
        std::string missing;
        for (const char* axis : {"x", "y", "z"})
            if (!vector.object_.contains(axis)) missing = axis;
        if (!missing.empty()) {
            vector.Fail(missing.c_str(), "missing");
            return;
        }
        vector.Float("x", read.x).Float("y", read.y).Float("z", read.z);
        // The field changes only when all three axes were read, never by a part of them.
        if (vector.ok()) out = read;
    });
}

ConfigReader& ConfigReader::Curve(const char* key, const MatchCurves& curves, engine::AnimationCurve& out) {
    // Tested before Member so that null below can only mean an absent key, which is a failure
    // here, unlike in the other reads.
    if (!ok()) return *this;
    const nlohmann::json* value = Member(key);
    if (value == nullptr) {
        Fail(key, "missing (the name of a curve)");
        return *this;
    }
    if (!value->is_string()) {
        Fail(key, "expected the name of a curve");
        return *this;
    }
    const std::string& name = value->get_ref<const std::string&>();
    if (const engine::AnimationCurve* curve = curves.Find(name))
        out = *curve;
    else
        Fail(key, "no curve named \"" + name + "\" in " + curves.source());
    return *this;
}

ConfigReader& ConfigReader::Object(const char* key, const std::function<void(ConfigReader&)>& read) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    // The path grows with each level: "ConfigMain" and the key "configKick" give
    // "ConfigMain.configKick". A value that is not an object sets the error in this constructor,
    // and `read` is not called.
    ConfigReader nested(*value, where_ + "." + key, error_);
    if (nested.ok()) read(nested);
    // The result can be dropped, since a refusal is already in the shared error.
    nested.Finish();
    return *this;
}

bool ConfigReader::Finish() {
    if (!ok()) return false;
    if (!object_.is_object()) return false;
    // Compares the object's own keys with those the reads asked for, including ones asked for in
    // vain. A key read only under some condition therefore counts as unknown whenever that
    // condition does not hold.
    for (const auto& [key, value] : object_.items()) {
        (void)value;
        if (!read_.contains(key)) {
            error_ = where_ + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

std::optional<nlohmann::json> ConfigReader::ReadDocument(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // With exceptions switched off, malformed text yields a discarded value instead of a throw,
    // hence the check that follows.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        error = path + ": not JSON";
        return std::nullopt;
    }
    return document;
}
