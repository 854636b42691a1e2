#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace standin {

enum class FaultKind {
    ResultCode,      // {"c": resultCode, "e": message} with httpStatus
    HtmlError,       // an HTML error page with status 500
    Delay,           // waits delaySeconds (or until the server stops), then answers as usual
    DropConnection,  // closes the connection without any reply
    DropReply,  // answers the request as usual (the reply is kept for its id), then closes the connection
                // without sending it: the client sees a lost reply to a request the server carried out
    EmptyBody,  // status 200 with an empty body
    UnreadableBody,  // status 200 with `body`, or an HTML page when it is empty
};

struct Fault {
    FaultKind kind = FaultKind::ResultCode;
    int count = 1;  // how many of the next requests to the path it hits; 0 or less: until cleared
    int resultCode = 3001;
    int httpStatus = 500;
    std::string message = "Injected failure";
    int delaySeconds = 60;
    std::string body;

    // The admin route's form: {"kind": "result-code" | "html-error" | "delay" | "drop" | "drop-reply" |
    // "empty-body" | "unreadable-body", "count", "code", "status", "message", "delaySeconds", "body"}.
    // Nullopt (with the reason in `error`) for anything else.
    static std::optional<Fault> FromJson(const nlohmann::json& document, std::string& error);
};

// Faults by request path (the whole path, "/api/v1/core/login"), for tests and the admin route.
class FaultTable {
public:
    void Set(const std::string& path, Fault fault);
    void Clear(const std::string& path);
    void ClearAll();
    // The fault for this request, counting it against the fault's remaining hits.
    std::optional<Fault> Take(const std::string& path);

private:
    std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace standin
