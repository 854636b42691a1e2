#pragma once

#include <string>
#include <string_view>

// The store's app-details page for this application, opened when the backend demands an update.
class StoreURLHelper {
public:
    static constexpr std::string_view DefaultStoreHost = "https://play.google.com";
    static constexpr std::string_view DetailsPath = "/store/apps/details?id=";
    static constexpr std::string_view DefaultApplicationIdentifier = "com.example.freekick";

    // Store host + "/store/apps/details?id=" + application identifier.
    static std::string GetStoreUrl();
    // The application identifier (the package name) in use.
    static std::string ApplicationIdentifier();

    // Settings. The host must be an "https://" address without path, query or odd bytes and the identifier
    // a package name (letters, digits, '.', '_'); anything else is refused with a log line and the old value
    // stays. An empty value goes back to the default.
    static bool SetStoreHost(std::string_view host);
    static bool SetApplicationIdentifier(std::string_view identifier);
};
