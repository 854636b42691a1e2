#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {

// How an exchange ended. Callers above the transport turn these into result codes, so the split must stay
// exact: a reply with a failure status is not a connection problem, and our own time-out is neither.
enum class HttpErrorKind { None, Timeout, Connection, FailureStatus };

struct HttpRequest {
    std::string method;  // "GET", "POST", ...; upper-case letters only
    std::string url;
    // Sent exactly as given, in order; nothing is added beyond what HTTP itself needs (Host, Content-Length).
    std::vector<std::pair<std::string, std::string>> headers;
    // Never sent with GET or HEAD, which carry no body.
    std::optional<std::string> body;
    int timeoutSeconds = 30;  // whole exchange; 0 or less leaves the transport's own default
};

struct HttpResponse {
    long status = 0;         // 0 when no complete reply arrived
    std::string body;        // empty unless a complete reply arrived
    std::string statusLine;  // "HTTP/1.1 503 Service Unavailable", trimmed; empty without a reply
    HttpErrorKind error = HttpErrorKind::None;
    // FailureStatus: the status line. Timeout: exactly "Request timeout". Connection: the transport's text,
    // "Request cancelled", or why the request was refused before sending.
    std::string errorText;
};

// HTTPS client over libcurl. Each exchange runs whole on a thread-pool worker and its task completes with
// the response; continuations come back on the main thread. Failures are results, never faults. TLS
// peer and host verification are always on; a CA file replaces the system's trust store, which is how
// loopback tests trust their own test CA. Redirects are not followed. Safe to use from any thread.
class HttpClient {
public:
    // Uses the process-wide CA file (SetCaFile) as it is when each request starts.
    HttpClient() = default;
    // Trusts only this CA file (PEM); an empty path falls back to the process-wide setting.
    explicit HttpClient(std::string caFile) : caFile_(std::move(caFile)) {}

    // Process-wide CA file for every client without one of its own; an empty path means the system store.
    static void SetCaFile(std::string path);
    static std::string CaFile();

    // A cancelled token aborts the transfer (checked about once a second while waiting, more often while
    // data moves) and the response is a Connection error "Request cancelled".
    Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation = {}) const;

    // Aborts every exchange in flight now (bundle downloads too): each ends as if its token were cancelled,
    // within about a second. Later exchanges are not affected.
    static void CancelAllInFlight();

    // The blocking exchange behind Send, for code that already runs on a worker.
    static HttpResponse Perform(const HttpRequest& request, const std::string& caFile,
                                const CancellationToken& cancellation = {});

private:
    std::string caFile_;
};

}  // namespace engine
