#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/OrderedMap.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"
#include "online/ApiMethodType.h"
#include "online/json/Json.h"
#include "online/models/ResultCodes.h"

// One connection profile to one web endpoint: a base URL, the headers sent with every request, a time-out and
// the identity of the logged-in player. It builds and sends one request and turns the reply into a parsed
// record or an EndpointError. No lock and no retry here: the backend client does both. Main thread, except
// the parse of a success body, which runs on a pool worker.
class SessionApi {
public:
    using Headers = engine::OrderedMap<std::string, std::string>;
    using ErrorCallback = std::function<void(std::shared_ptr<Online::Server::Models::EndpointError>)>;
    // Told when a success body could not be read (before the result callback gets null): the reason names
    // the member and what was expected, never a value from the body.
    using ParseFailureCallback = std::function<void(const std::string& reason)>;

    SessionApi(std::string baseUrl, Headers customHeaders);

    // Replaces the value of a header that is already there (its place in the table stays), else appends.
    // Names compare without regard to case, as HTTP's do, so a header is never sent twice.
    void AddHeader(const std::string& headerKey, const std::string& headerValue);
    // After a valid login: the player's account id, access token and session id, then "auth" and "azureid".
    void LoadClientDetails(const std::string& clientId, const std::string& accessToken,
                           const std::string& sessionId);
    // 0 or less leaves the transport's own default.
    void SetCustomTimeout(std::int32_t timeoutSeconds) { requestTimeoutSeconds = timeoutSeconds; }

    // Empty until the first valid login.
    const std::string& SessionId() const { return sessionId; }
    const std::string& ClientId() const { return clientId; }
    const std::string& ServerUrl() const { return baseUrl; }
    const Headers& RequestHeaders() const { return requestHeaders; }
    std::int32_t RequestTimeoutSeconds() const { return requestTimeoutSeconds; }

    // The request for endpoint path `api` (which begins with "/"), without sending it. POST, PUT and DELETE
    // carry the record as compact JSON (a null record is the JSON null); GET carries nothing. Throws
    // json::WriteError when the record cannot be written.
    template <json::Record TRequest>
    engine::HttpRequest CreateWebRequest(std::string_view api, ApiMethodType requestType,
                                         const TRequest* request) const {
        std::string body;
        if (requestType != ApiMethodType::GET) body = request ? json::Write(*request) : std::string("null");
        return BuildRequest(api, requestType, std::move(body));
    }

    // Sends the request and, once the exchange has ended, calls exactly one of the callbacks once, on the
    // main thread: resultCallback with the parsed record for a 2xx reply (null when the body is empty,
    // "null" or unreadable), else errorCallback. The task completes after the callback has returned; it
    // faults only when the request cannot be built (then no callback runs) or when a callback throws.
    template <json::Record TRequest, json::Record TResult>
    engine::Task<> MakeApiCall(std::string api, const TRequest* request,
                               std::function<void(std::shared_ptr<TResult>)> resultCallback,
                               ErrorCallback errorCallback, ApiMethodType requestType,
                               ParseFailureCallback parseFailureCallback = {}) const {
        engine::HttpRequest webRequest;
        try {
            webRequest = CreateWebRequest(api, requestType, request);
        } catch (...) {
            return engine::Task<>::FromException(std::current_exception());
        }
        return Exchange<TResult>(client_, std::move(webRequest), std::move(api), std::move(resultCallback),
                                 std::move(errorCallback), std::move(parseFailureCallback));
    }

    // The error of a reply whose status is not 2xx, by the client's rules: the server's error body with the
    // status, else Timeout / ConnectionError for no reply at all, else GenericError with the transport's
    // text.
    static std::shared_ptr<Online::Server::Models::EndpointError> ClassifyFailure(
        const engine::HttpResponse& response);
    static bool IsSuccessStatus(long status) { return status >= 200 && status <= 299; }

    // A reader's message cut down to where and what: the part that may quote the body is dropped.
    static std::string DescribeParseError(std::string_view readError);
    static void LogParseFailure(std::string_view api, std::string_view reason);

private:
    template <class TResult>
    struct ParsedBody {
        std::shared_ptr<TResult> result;
        bool failed = false;
        std::string reason;
    };

    // Nothing to read: an empty body or the JSON null.
    static bool IsEmptyBody(std::string_view body);

    template <class TResult>
    static ParsedBody<TResult> ParseBody(const std::string& body) {
        ParsedBody<TResult> parsed;
        if (IsEmptyBody(body)) return parsed;
        try {
            auto record = std::make_shared<TResult>();
            std::string error;
            if (json::Read(body, *record, &error)) {
                parsed.result = std::move(record);
            } else {
                parsed.failed = true;
                parsed.reason = DescribeParseError(error);
            }
        } catch (const std::exception& e) {
            parsed.failed = true;
            parsed.reason = DescribeParseError(e.what());
        } catch (...) {
            parsed.failed = true;
            parsed.reason = "unknown failure";
        }
        return parsed;
    }

    // Takes everything by value: the session may go away while the exchange is on the wire.
    template <class TResult>
    static engine::Task<> Exchange(engine::HttpClient client, engine::HttpRequest webRequest, std::string api,
                                   std::function<void(std::shared_ptr<TResult>)> resultCallback,
                                   ErrorCallback errorCallback, ParseFailureCallback parseFailureCallback) {
        // Tasks are named before they are awaited: temporaries inside a co_await expression are not safe
        // with every compiler we build with.
        engine::Task<engine::HttpResponse> sending = client.Send(std::move(webRequest));
        engine::HttpResponse response = co_await sending;
        if (IsSuccessStatus(response.status)) {
            // Success bodies can be whole profiles or the configuration: parsed off the main thread.
            auto body = std::make_shared<const std::string>(std::move(response.body));
            engine::Task<ParsedBody<TResult>> parsing =
                engine::RunOnWorker([body] { return ParseBody<TResult>(*body); });
            ParsedBody<TResult> parsed = co_await parsing;
            if (parsed.failed) {
                LogParseFailure(api, parsed.reason);
                if (parseFailureCallback) parseFailureCallback(parsed.reason);
            }
            if (resultCallback) resultCallback(std::move(parsed.result));
        } else {
            std::shared_ptr<Online::Server::Models::EndpointError> error = ClassifyFailure(response);
            if (errorCallback) errorCallback(std::move(error));
        }
    }

    engine::HttpRequest BuildRequest(std::string_view api, ApiMethodType requestType, std::string body) const;

    std::string baseUrl;
    Headers requestHeaders;
    std::int32_t requestTimeoutSeconds = 0;
    std::string sessionId;
    std::string clientId;
    std::string clientAccessToken;
    engine::HttpClient client_;  // trusts the process-wide CA setting
};
