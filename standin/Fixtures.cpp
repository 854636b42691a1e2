/*
 * Reads the fixture files afresh on each call and supplies a fallback: a placeholder text or time
 * stamp for the configuration, a JSON null for the three templates. For a template, a file that
 * cannot be read gives null silently, while one that holds no JSON object also logs a warning.
 */
#include "standin/Fixtures.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "standin/ContentDirectory.h"

namespace standin {
namespace {

constexpr const char* kConfigFile = "fixtures/config.json";
constexpr const char* kProfileFile = "fixtures/profile.json";
constexpr const char* kReturningProfileFile = "fixtures/returning_profile.json";
constexpr const char* kShopFile = "fixtures/shop.json";
constexpr const char* kPlaystyleFile = "fixtures/playstyle.json";
constexpr const char* kPlaceholderConfig = "{}";
constexpr std::int64_t kPlaceholderTimestamp = 1;

}  // namespace

std::string Fixtures::GameConfigText(const std::string& contentDirectory) {
    std::optional<std::string> text = ContentDirectory::ReadText(contentDirectory, kConfigFile);
    // The text is passed on unparsed, so a malformed file reaches the caller as it is.
    return text ? *text : std::string(kPlaceholderConfig);
}

std::int64_t Fixtures::GameConfigTimestamp(const std::string& contentDirectory) {
    std::error_code error;
    // This overload reports a missing file through `error` instead of throwing.
    const auto written =
        std::filesystem::last_write_time(std::filesystem::path(contentDirectory) / kConfigFile, error);
    if (error) return kPlaceholderTimestamp;
    // The epoch of file_clock is up to the implementation, so the time is converted to the system
    // clock, which counts from 1970. The cast drops fractions of a second.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    // A file dated 1970 or earlier also gives the placeholder, so the result is at least 1.
    return seconds.count() > 0 ? seconds.count() : kPlaceholderTimestamp;
}

nlohmann::json Fixtures::ProfileTemplate(const std::string& contentDirectory, bool returningPlayer) {
    const char* file = returningPlayer ? kReturningProfileFile : kProfileFile;
    std::optional<std::string> text = ContentDirectory::ReadText(contentDirectory, file);
    if (!text) return nullptr;
    // With exceptions off, a syntax error gives a discarded value. That is not an object, so it
    // ends in the warning below.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    // Unwraps a login reply: {"up": {"a": 1}} becomes {"a": 1}. An object without an object under
    // "up" is taken as the profile itself.
    if (document.is_object() && document.contains("up") && document["up"].is_object())
        document = document["up"];
    if (!document.is_object()) {
        engine::Log::Warning(std::string("Stand-in: content/") + file +
                             " is not a profile object; using a minimal one");
        return nullptr;
    }
    return document;
}

nlohmann::json Fixtures::ShopTemplate(const std::string& contentDirectory) {
    std::optional<std::string> text = ContentDirectory::ReadText(contentDirectory, kShopFile);
    if (!text) return nullptr;
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    // Only the outer type is tested here; whether the fields fit the shop's record shows when the
    // caller parses it.
    if (!document.is_object()) {
        engine::Log::Warning("Stand-in: content/fixtures/shop.json is not a shop object; the shop is empty");
        return nullptr;
    }
    return document;
}

nlohmann::json Fixtures::PlaystyleTemplate(const std::string& contentDirectory) {
    std::optional<std::string> text = ContentDirectory::ReadText(contentDirectory, kPlaystyleFile);
    if (!text) return nullptr;
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        engine::Log::Warning(
            "Stand-in: content/fixtures/playstyle.json is not a playstyle object; bots have no recorded "
            "shots");
        return nullptr;
    }
    return document;
}

}  // namespace standin
