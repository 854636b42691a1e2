#pragma once

#include <string>
#include <string_view>

// The two base URLs of the backend client. They are settings of the game: the app passes the ones it was
// started with; until then the stand-in's loopback addresses apply. Read when a client is built, so a change
// reaches the next client, not one that already exists. Main thread.
class AzureSdkEndpoints {
public:
    static constexpr std::string_view defaultUserEndpointBaseURL = "https://127.0.0.1:8443/api/v1";
    static constexpr std::string_view defaultCdnEndpointBaseUrl = "https://127.0.0.1:8443/static-client";

    // The game API: every catalogue path is appended to it.
    static const std::string& userEndpointBaseURL();
    // The static-content storage the game configuration is downloaded from.
    static const std::string& cdnEndpointBaseUrl();

    // An empty text goes back to the default.
    static void SetUserEndpointBaseURL(std::string url);
    static void SetCdnEndpointBaseUrl(std::string url);
};
