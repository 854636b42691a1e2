#include <string_view>

#include "standin/Fixtures.h"
#include "standin/Server.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

// Cohorts and time stamps come from the request path; only plain names may name a configuration.
bool IsPlainName(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void RegisterGameConfig(Server& server) {
    server.HandleStatic("GET", "/{cohort}/{timestamp}/config", [&server](const ApiRequest& request) {
        if (!IsPlainName(request.params.at("cohort")) || !IsPlainName(request.params.at("timestamp")))
            return ApiReply::Text(404, "Not found", "text/plain");
        return ApiReply::Text(200, Fixtures::GameConfigText(server.contentDirectory()), "application/json");
    });
}

}  // namespace standin::routes
