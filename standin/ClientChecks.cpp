/*
 * Validates requests: a check returns a ready error reply, or nullopt when the request may go on.
 * CheckApi works from headers to session to body, and the first failure decides the answer; which
 * form of "rqid" it accepts depends on what the session lookup found. CheckStatic shares the
 * duplicate-header and body tests but refuses the headers that CheckApi reads.
 */
#include "standin/ClientChecks.h"

#include <cstdint>
#include <string>

#include "engine/text/Ascii.h"

namespace standin {
namespace {

constexpr std::string_view kLoginPath = "/core/login";

ApiReply BadRequest(std::string_view message) {
    return ApiReply::Error(ResultCode::InvalidPayload, message, 400);
}

// Both checks run this first, because Header returns only the first match and would hide a second
// value from the later tests.
std::optional<ApiReply> CheckDuplicateHeaders(const ApiRequest& request) {
    for (std::size_t i = 0; i < request.headers.size(); ++i) {
        for (std::size_t j = i + 1; j < request.headers.size(); ++j) {
            if (engine::Ascii::EqualsIgnoreCase(request.headers[i].first, request.headers[j].first))
                return BadRequest("Header \"" + request.headers[i].first + "\" was sent more than once");
        }
    }
    return std::nullopt;
}

// The headers alone can announce a body: any Transfer-Encoding counts, and so does a
// Content-Length other than exactly "0", even when no bytes arrived.
bool CarriesBody(const ApiRequest& request) {
    if (!request.body.empty() || request.Header("Transfer-Encoding")) return true;
    const std::optional<std::string> length = request.Header("Content-Length");
    return length && *length != "0";
}

// Accepts 1 to 2147483647 without leading zeros. The limit of ten digits keeps the 64-bit value
// from overflowing before the last comparison, which is where "2147483648" is refused; "007"
// already fails the first test.
bool IsCounter(std::string_view digits) {
    if (digits.empty() || digits.size() > 10 || digits.front() == '0') return false;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= INT32_MAX;
}

// "{something}-{n}", for a login that still carries the headers of a session the stand-in no longer knows.
bool IsAnySessionRequestId(std::string_view text) {
    // The last hyphen splits the text, since the part before it may hold hyphens too: "a-b-12"
    // gives "a-b" and "12". A text such as "-12" has nothing before the hyphen and is refused.
    const std::size_t dash = text.rfind('-');
    return dash != std::string_view::npos && dash > 0 && IsCounter(text.substr(dash + 1));
}

}  // namespace

bool ClientChecks::IsGuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The hyphens sit between the groups: after 8 digits at offset 8, after 4 more at 8 + 1 +
        // 4 = 13, then at 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

bool ClientChecks::IsSessionRequestId(std::string_view text, std::string_view sessionId) {
    // Demands room for the hyphen and at least one digit, which also keeps the index in the next
    // line within the text. Without the test for an empty session id, "-5" would pass.
    if (sessionId.empty() || text.size() <= sessionId.size() + 1) return false;
    if (text.substr(0, sessionId.size()) != sessionId || text[sessionId.size()] != '-') return false;
    return IsCounter(text.substr(sessionId.size() + 1));
}

std::optional<ApiReply> ClientChecks::CheckApi(ApiRequest& request, const Accounts& accounts) {
    if (auto duplicate = CheckDuplicateHeaders(request)) return duplicate;
    const std::optional<std::string> version = request.Header("version");
    if (!version || version->empty()) return BadRequest("The \"version\" header is missing or empty");

    const bool isLogin = request.path == kLoginPath;
    const std::optional<std::string> auth = request.Header("auth");
    std::optional<Session> session;
    // For a login, a token that finds no session is no error; it only changes which "rqid" forms
    // are accepted below.
    if (auth && !auth->empty()) session = accounts.FindSession(*auth);
    if (!isLogin) {
        // Every endpoint but the login comes after a login and must name its session.
        if (!auth || auth->empty() || !request.Header("azureid"))
            return ApiReply::Error(ResultCode::NotAuthorized,
                                   "The \"auth\" and \"azureid\" headers are required", 401);
        if (!session)
            return ApiReply::Error(ResultCode::InvalidToken, "The access token names no session", 401);
        // The header's presence was tested above, so the optional holds a value here.
        if (*request.Header("azureid") != session->accountId)
            return ApiReply::Error(ResultCode::NotAuthorized, "\"azureid\" is not the session's account",
                                   401);
        // Filled before the body is checked, so a request refused further down has them set too. A
        // login leaves them untouched even when its token names a session.
        request.sessionId = session->sessionId;
        request.accountId = session->accountId;
    }

    if (request.method == "GET" || request.method == "HEAD") {
        if (CarriesBody(request)) return BadRequest("A GET request carries no body");
        return std::nullopt;
    }
    // The json member is null for an empty or unparsable body, so both are refused here, before
    // find is used on it.
    if (!request.json.is_object()) return BadRequest("The body must be a JSON object");
    auto rqid = request.json.find("rqid");
    if (rqid == request.json.end() || !rqid->is_string()) return BadRequest("The body has no \"rqid\" text");
    const std::string id = rqid->get<std::string>();
    // With session "s1", a request after login needs the form "s1-4", while a login may send that
    // or a GUID. A login whose token is unknown may send a GUID or any "x-4", and one without a
    // token only a GUID.
    bool valid = false;
    if (!isLogin) {
        // The session holds a value here, because a request other than a login has already been
        // answered with 401 without one.
        valid = IsSessionRequestId(id, session->sessionId);
    } else if (session) {
        valid = IsGuidText(id) || IsSessionRequestId(id, session->sessionId);
    } else if (auth && !auth->empty()) {
        valid = IsGuidText(id) || IsAnySessionRequestId(id);
    } else {
        valid = IsGuidText(id);
    }
    if (!valid) {
        return BadRequest(isLogin && !auth
                              ? "\"rqid\" must be a GUID before login"
                              : "\"rqid\" must be the session id, a hyphen and the request number");
    }
    return std::nullopt;
}

std::optional<ApiReply> ClientChecks::CheckStatic(const ApiRequest& request) {
    if (auto duplicate = CheckDuplicateHeaders(request)) return duplicate;
    for (const char* name : {"version", "auth", "azureid"}) {
        if (request.Header(name))
            return BadRequest(std::string("Static content takes no \"") + name + "\" header");
    }
    if (CarriesBody(request)) return BadRequest("A static content request carries no body");
    return std::nullopt;
}

}  // namespace standin
