/*
 * Builds the store details link from a host and an application identifier held in one process-wide
 * Settings object. Both setters check a value before they take the mutex and store it, so the
 * getters read only the defaults or values that passed the check. The link is put together under
 * one lock, so it never mixes in a half-written setting.
 */
#include "frame/helpers/StoreURLHelper.h"

#include <mutex>

#include "engine/core/Log.h"

namespace {

struct Settings {
    std::mutex mutex;
    std::string host{StoreURLHelper::DefaultStoreHost};
    std::string identifier{StoreURLHelper::DefaultApplicationIdentifier};
};

// The function-local static is constructed on the first call, so the settings are ready even if
// another static initializer asks for them.
Settings& State() {
    static Settings settings;
    return settings;
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsValidHost(std::string_view host) {
    constexpr std::string_view kScheme = "https://";
    if (!host.starts_with(kScheme) || host.size() == kScheme.size()) return false;
    for (char c : host.substr(kScheme.size())) {
        if (!IsAsciiAlnum(c) && c != '.' && c != '-' && c != ':') return false;
    }
    return true;
}

bool IsValidIdentifier(std::string_view identifier) {
    for (char c : identifier) {
        if (!IsAsciiAlnum(c) && c != '.' && c != '_') return false;
    }
    return true;
}

}  // namespace

std::string StoreURLHelper::ApplicationIdentifier() {
    Settings& s = State();
    std::lock_guard lock(s.mutex);
    return s.identifier;
}

std::string StoreURLHelper::GetStoreUrl() {
    Settings& s = State();
    std::lock_guard lock(s.mutex);
    std::string url = s.host;
    url += DetailsPath;
    url += s.identifier;
    return url;
}

bool StoreURLHelper::SetStoreHost(std::string_view host) {
    if (host.empty()) host = DefaultStoreHost;
    if (!IsValidHost(host)) {
        engine::Log::Error("Store host refused: it must be a plain https:// host");
        return false;
    }
    Settings& s = State();
    std::lock_guard lock(s.mutex);
    s.host = host;
    return true;
}

bool StoreURLHelper::SetApplicationIdentifier(std::string_view identifier) {
    if (identifier.empty()) identifier = DefaultApplicationIdentifier;
    if (!IsValidIdentifier(identifier)) {
        engine::Log::Error("Application identifier refused: letters, digits, '.' and '_' only");
        return false;
    }
    Settings& s = State();
    std::lock_guard lock(s.mutex);
    s.identifier = identifier;
    return true;
}
