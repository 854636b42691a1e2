/*
 * Keeps the two base URLs in function-local statics, each built from its default on first use, so
 * even a read during static initialisation finds a ready string. The getters return references to
 * these strings, so a later set shows through a reference already held.
 */
#include "online/AzureSdkEndpoints.h"

#include <utility>

namespace {

std::string& UserUrl() {
    static std::string url(AzureSdkEndpoints::defaultUserEndpointBaseURL);
    return url;
}

std::string& CdnUrl() {
    static std::string url(AzureSdkEndpoints::defaultCdnEndpointBaseUrl);
    return url;
}

}  // namespace

const std::string& AzureSdkEndpoints::userEndpointBaseURL() {
    return UserUrl();
}

const std::string& AzureSdkEndpoints::cdnEndpointBaseUrl() {
    return CdnUrl();
}

void AzureSdkEndpoints::SetUserEndpointBaseURL(std::string url) {
    UserUrl() = url.empty() ? std::string(defaultUserEndpointBaseURL) : std::move(url);
}

void AzureSdkEndpoints::SetCdnEndpointBaseUrl(std::string url) {
    CdnUrl() = url.empty() ? std::string(defaultCdnEndpointBaseUrl) : std::move(url);
}
