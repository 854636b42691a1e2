/*
 * Looks up request headers without regard to case and builds the replies that handlers return;
 * Error goes through Json, so both share its serialisation and content type.
 */
#include "standin/ApiMessages.h"

#include "engine/text/Ascii.h"

namespace standin {

std::optional<std::string> ApiRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (engine::Ascii::EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

std::size_t ApiRequest::HeaderCount(std::string_view name) const {
    std::size_t count = 0;
    for (const auto& header : headers) count += engine::Ascii::EqualsIgnoreCase(header.first, name) ? 1 : 0;
    return count;
}

ApiReply ApiReply::Json(const nlohmann::json& document, int status) {
    ApiReply reply;
    reply.status = status;
    // The replace handler turns invalid UTF-8 into U+FFFD; the default strict handler would throw
    // on such a string.
    reply.body = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply;
}

ApiReply ApiReply::Error(int resultCode, std::string_view message, int status) {
    return Json({{"c", resultCode}, {"e", std::string(message)}}, status);
}

ApiReply ApiReply::Text(int status, std::string body, std::string contentType) {
    ApiReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

}  // namespace standin
