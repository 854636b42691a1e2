#pragma once

#include <optional>
#include <string_view>

#include "standin/Accounts.h"
#include "standin/ApiMessages.h"

namespace standin {

// What the stand-in demands of the game's requests, so that tests catch a client that sends the wrong
// thing. A failed check is answered with the game's error body:
// - InvalidPayload (1001), status 400: a header sent twice, no "version", a GET with a body, a POST whose
//   body is not a JSON object or whose "rqid" has the wrong form;
// - NotAuthorized (1031), status 401: no "auth" or "azureid" after login, or an "azureid" that is not the
//   session's account;
// - InvalidToken (1041), status 401: an "auth" that names no session.
class ClientChecks {
public:
    // Game API requests. On success fills the request's sessionId and accountId when it carries a session.
    static std::optional<ApiReply> CheckApi(ApiRequest& request, const Accounts& accounts);
    // Static content: no game headers, no body.
    static std::optional<ApiReply> CheckStatic(const ApiRequest& request);

    // 36 characters, lower-case hexadecimal in groups of 8-4-4-4-12.
    static bool IsGuidText(std::string_view text);
    // "{sessionId}-{n}" with n a positive decimal number.
    static bool IsSessionRequestId(std::string_view text, std::string_view sessionId);
};

}  // namespace standin
