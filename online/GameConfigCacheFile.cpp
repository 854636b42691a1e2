/*
 * Turns a cohort and a time stamp into the save name and the download path of a configuration, and
 * keeps the pass phrase for the saved file. Both builders pass their two names through IsPlainName
 * first.
 */
#include "online/GameConfigCacheFile.h"

#include <utility>

#include "engine/text/CompositeFormat.h"

namespace {

// A local static is made on first use, so code that runs during static initialization also finds
// the default in place.
std::string& CypherKey() {
    static std::string key(GameConfigCacheFile::defaultLocalConfigCypherKey);
    return key;
}

}  // namespace

const std::string& GameConfigCacheFile::localConfigCypherKey() {
    return CypherKey();
}

void GameConfigCacheFile::SetLocalConfigCypherKey(std::string passPhrase) {
    CypherKey() = passPhrase.empty() ? std::string(defaultLocalConfigCypherKey) : std::move(passPhrase);
}

bool GameConfigCacheFile::IsPlainName(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        // One bad character refuses the whole name. Dots and slashes are not plain, so "../a"
        // cannot lead out of the folder.
        if (!plain) return false;
    }
    return true;
}

std::optional<std::string> GameConfigCacheFile::SaveName(std::string_view cohort,
                                                         std::string_view timestamp) {
    if (!IsPlainName(cohort) || !IsPlainName(timestamp)) return std::nullopt;
    return engine::Format("config/{0}/{1}", cohort, timestamp);
}

std::optional<std::string> GameConfigCacheFile::DownloadPath(std::string_view cohort,
                                                             std::string_view timestamp) {
    if (!IsPlainName(cohort) || !IsPlainName(timestamp)) return std::nullopt;
    // The order differs from the save name: "a1" and "170" give "/a1/170/config" here but
    // "config/a1/170" there.
    return engine::Format("/{0}/{1}/config", cohort, timestamp);
}
