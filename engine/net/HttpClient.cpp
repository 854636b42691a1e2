/*
 * Turns one request into one blocking libcurl exchange and sorts the outcome into success, failure
 * status, time-out or connection error. Send settles the CA file on the calling thread and hands
 * the rest to a worker, which runs Perform; code already on a worker calls Perform directly.
 * Perform screens the request, lets CurlTransfer apply the transport rules, and only then adds
 * write target, method and body. The process-wide CA path is the state shared between threads
 * here, and one mutex guards it.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>

#include "engine/net/CurlTransfer.h"
#include "engine/tasks/ThreadPool.h"

namespace engine {
namespace {

std::mutex& CaFileMutex() {
    static std::mutex mutex;
    return mutex;
}

// Touch the returned reference only while holding CaFileMutex; CaFile returns a copy so that no
// reader keeps a view past the lock.
std::string& SharedCaFile() {
    static std::string path;
    return path;
}

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
    // end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // libcurl treats any other count as a write error and ends the transfer.
    return size * count;
}

HttpResponse ConnectionFailure(std::string text) {
    HttpResponse response;
    response.error = HttpErrorKind::Connection;
    response.errorText = std::move(text);
    return response;
}

// Why the request must not go out, or an empty text. Header values never appear in the reason: the
// access token is one of them.
std::string RefusalReason(const HttpRequest& request) {
    if (request.method.empty()) return "Request refused: no method";
    for (char c : request.method) {
        if (c < 'A' || c > 'Z') return "Request refused: the method must be upper-case letters";
    }
    if (request.url.empty()) return "Request refused: no URL";
    for (char c : request.url) {
        // Where char is signed, byte 0xC3 would be -61 and pass for a control character, so bytes
        // are compared unsigned.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return "Request refused: the URL holds a space or control character";
    }
    for (const auto& [name, value] : request.headers) {
        if (name.empty()) return "Request refused: a header has no name";
        if (HasLineBreakOrNul(name)) return "Request refused: a header name contains CR, LF or NUL";
        // A colon or blank in a name would change which header the server sees.
        if (name.find_first_of(": \t") != std::string::npos)
            return "Request refused: a header name contains a colon or a blank";
        if (HasLineBreakOrNul(value))
            return "Request refused: the value of header \"" + name + "\" contains CR, LF or NUL";
    }
    return {};
}

}  // namespace

void HttpClient::SetCaFile(std::string path) {
    std::lock_guard lock(CaFileMutex());
    SharedCaFile() = std::move(path);
}

std::string HttpClient::CaFile() {
    std::lock_guard lock(CaFileMutex());
    return SharedCaFile();
}

void HttpClient::CancelAllInFlight() {
    CurlTransfer::CancelAllInFlight();
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken cancellation) const {
    // Settled now rather than on the worker, so a later SetCaFile does not change a request
    // already handed over.
    std::string caFile = caFile_.empty() ? CaFile() : caFile_;
    // Everything the job needs is copied in: the client may be gone before the exchange ends.
    return RunOnWorker(
        [request = std::move(request), caFile = std::move(caFile), cancellation = std::move(cancellation)] {
            return Perform(request, caFile, cancellation);
        });
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::string& caFile,
                                 const CancellationToken& cancellation) {
    if (std::string reason = RefusalReason(request); !reason.empty())
        return ConnectionFailure(std::move(reason));
    if (cancellation.IsCancellationRequested()) return ConnectionFailure("Request cancelled");

    CurlTransfer transfer;
    if (!transfer.Handle()) return ConnectionFailure("Could not create a transfer");
    if (!transfer.Prepare(request.url, caFile, request.headers, cancellation))
        return ConnectionFailure("Out of memory while building the request");
    CURL* h = transfer.Handle();
    std::string body;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds) * 1000L);

    static const std::string kNoBody;
    // libcurl keeps only a pointer to the body, so this must refer to storage that lives until
    // Perform returns: the caller's request or the static empty string.
    const std::string& sent = request.body ? *request.body : kNoBody;
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        // Naming HEAD as a custom method instead would leave libcurl waiting for a body that never
        // comes.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (request.method == "POST" || request.body) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, sent.data());
        // With the size given, a body containing NUL bytes goes out whole.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.size()));
        // Replaces only the method word: a PUT with a body is sent like a POST but says PUT, while
        // a DELETE without one takes the last branch.
        if (request.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = transfer.Perform();
    if (code == CURLE_OPERATION_TIMEDOUT) {
        HttpResponse response;
        response.error = HttpErrorKind::Timeout;
        response.errorText = "Request timeout";
        return response;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) return ConnectionFailure("Request cancelled");
    if (code != CURLE_OK) return ConnectionFailure(transfer.ErrorText(code));

    const long status = transfer.ResponseCode();
    if (status <= 0) return ConnectionFailure("The reply carried no status");

    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.statusLine = transfer.StatusLine();
    // The body is kept for failures too, so a 404 still delivers its text; a 302 counts as success
    // here, as redirects are not followed.
    if (status >= 400) {
        response.error = HttpErrorKind::FailureStatus;
        response.errorText = response.statusLine;
    }
    return response;
}

}  // namespace engine
