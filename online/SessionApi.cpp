/*
 * Holds the non-template half of the session: keeping the header table, assembling requests and
 * making sense of replies that failed or could not be read. Login details enter the header table
 * through AddHeader, and BuildRequest copies that table into each request, so a changed header
 * affects only requests built afterwards. After the exchange, a status outside 2xx goes through
 * ClassifyFailure, while a success body is checked for emptiness and, if unreadable, has its
 * reader message shortened before it is logged.
 */
#include "online/SessionApi.h"

#include <cctype>

#include "engine/core/Log.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;

namespace {

bool SameHeaderName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values other than EOF, which a
        // plain char above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::shared_ptr<EndpointError> MakeError(CustomResultCode code, std::string message, long httpCode) {
    auto error = std::make_shared<EndpointError>();
    error->code = code;
    error->message = std::move(message);
    error->httpCode = httpCode;
    return error;
}

}  // namespace

SessionApi::SessionApi(std::string baseUrl, Headers customHeaders)
    : baseUrl(std::move(baseUrl)), requestHeaders(std::move(customHeaders)) {}

void SessionApi::AddHeader(const std::string& headerKey, const std::string& headerValue) {
    for (auto& [name, value] : requestHeaders) {
        if (!SameHeaderName(name, headerKey)) continue;
        if (name == headerKey) {
            value = headerValue;
        } else {
            // Same header under another spelling: keep its place, take the new spelling.
            Headers rebuilt;
            // A key cannot be renamed in place, so the table is copied in order with the new
            // spelling substituted: Auth, X set through "auth" becomes auth, X.
            for (const auto& [oldName, oldValue] : requestHeaders) {
                if (SameHeaderName(oldName, headerKey))
                    rebuilt.insert_or_assign(headerKey, headerValue);
                else
                    rebuilt.insert_or_assign(oldName, oldValue);
            }
            requestHeaders = std::move(rebuilt);
        }
        // Must leave here: after the table has been replaced, the loop's iterators and references
        // no longer refer to it.
        return;
    }
    requestHeaders.insert_or_assign(headerKey, headerValue);
}

void SessionApi::LoadClientDetails(const std::string& clientIdValue, const std::string& accessToken,
                                   const std::string& sessionIdValue) {
    clientId = clientIdValue;
    clientAccessToken = accessToken;
    sessionId = sessionIdValue;
    // Going through AddHeader means a later login replaces the old token instead of adding a
    // second one. The session id is only stored, not sent as a header here.
    AddHeader("auth", accessToken);
    AddHeader("azureid", clientIdValue);
}

engine::HttpRequest SessionApi::BuildRequest(std::string_view api, ApiMethodType requestType,
                                             std::string body) const {
    engine::HttpRequest request;
    request.method = ToHttpMethod(requestType);
    // Base and path are joined as they stand, with no slash added or removed.
    request.url = baseUrl;
    request.url += api;
    if (requestType != ApiMethodType::GET) request.body = std::move(body);
    for (const auto& [name, value] : requestHeaders) request.headers.emplace_back(name, value);
    // Negative settings become 0, the value that leaves the transport's default in force.
    request.timeoutSeconds = requestTimeoutSeconds > 0 ? requestTimeoutSeconds : 0;
    return request;
}

std::shared_ptr<EndpointError> SessionApi::ClassifyFailure(const engine::HttpResponse& response) {
    std::shared_ptr<EndpointError> error;
    const bool failed = response.error != engine::HttpErrorKind::None;
    if (failed && !response.body.empty()) {
        // Error bodies are small: read in place.
        auto parsed = std::make_shared<EndpointError>();
        // Read into a fresh record, so a body that fails halfway leaves no partly filled error
        // behind; the generic error takes its place.
        if (json::Read(response.body, *parsed)) {
            // Set after reading, so the real HTTP status replaces whatever the body may have put
            // there.
            parsed->httpCode = response.status;
            error = std::move(parsed);
        } else {
            error = MakeError(CustomResultCode::GenericError, response.errorText, response.status);
        }
    }
    // Comes after the body was read and returns at once, so with status 0 a time-out or connection
    // failure wins even over a parsed error body.
    if (response.status == 0 && (response.error == engine::HttpErrorKind::Timeout ||
                                 response.error == engine::HttpErrorKind::Connection)) {
        // The transport reports its own time-out as exactly "Request timeout".
        const CustomResultCode code = response.error == engine::HttpErrorKind::Timeout
                                          ? CustomResultCode::Timeout
                                          : CustomResultCode::ConnectionError;
        return MakeError(code, response.errorText, 0);
    }
    // Reached without an error when the body was empty or the transport reported no failure; this
    // keeps the result from ever being null.
    if (!error) error = MakeError(CustomResultCode::GenericError, response.errorText, response.status);
    return error;
}

bool SessionApi::IsEmptyBody(std::string_view body) {
    std::size_t begin = 0;
    std::size_t end = body.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (begin < end && blank(body[begin])) ++begin;
    while (end > begin && blank(body[end - 1])) --end;
    const std::string_view trimmed = body.substr(begin, end - begin);
    // Only surrounding blanks are ignored: " null\n" counts as empty, while "{}" and "NULL" go on
    // to the reader.
    return trimmed.empty() || trimmed == "null";
}

std::string SessionApi::DescribeParseError(std::string_view readError) {
    // "not valid JSON: ..." goes on with the parser's view of the text, "..., got <value>" quotes a value.
    constexpr std::string_view kNotJson = "not valid JSON";
    // Tested first, because the parser's text after this phrase could itself contain ", got ".
    // Whatever precedes the phrase is kept.
    if (const std::size_t at = readError.find(kNotJson); at != std::string_view::npos)
        return std::string(readError.substr(0, at + kNotJson.size()));
    // For example, "score: expected a number, got abc" is cut to "score: expected a number".
    if (const std::size_t at = readError.find(", got "); at != std::string_view::npos)
        return std::string(readError.substr(0, at));
    return std::string(readError);
}

// Writes the reason out unchanged, so pass one already shortened by DescribeParseError to keep
// body values out of the log.
void SessionApi::LogParseFailure(std::string_view api, std::string_view reason) {
    std::string line = "The reply of ";
    line += api;
    line += " could not be read (";
    line += reason;
    line += "); it counts as empty";
    engine::Log::Warning(line);
}
