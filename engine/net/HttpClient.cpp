#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "engine/tasks/ThreadPool.h"

namespace engine {
namespace {

std::mutex& CaFileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& SharedCaFile() {
    static std::string path;
    return path;
}

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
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

struct Transfer {
    std::string body;
    std::string statusLine;
    const CancellationToken* cancellation = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    // Interim replies (1xx) come first; the last status line is the final reply's.
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") transfer->statusLine = Trim(line);
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancellation->IsCancellationRequested() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

void HttpClient::SetCaFile(std::string path) {
    std::lock_guard lock(CaFileMutex());
    SharedCaFile() = std::move(path);
}

std::string HttpClient::CaFile() {
    std::lock_guard lock(CaFileMutex());
    return SharedCaFile();
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken cancellation) const {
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

    EnsureCurlInitialised();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return ConnectionFailure("Could not create a transfer");
    CURL* h = easy.get();

    Transfer transfer;
    transfer.cancellation = &cancellation;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Exactly the caller's headers. libcurl adds "Accept", "Expect" and, for POST bodies, a form
    // "Content-Type" of its own; an empty "Name:" entry is its documented way to leave one out.
    // An empty value is written "Name;", since "Name:" would remove the header instead of sending it.
    curl_slist* rawList = nullptr;
    auto append = [&rawList](const std::string& line) {
        curl_slist* next = curl_slist_append(rawList, line.c_str());
        if (!next) throw std::bad_alloc();
        rawList = next;
    };
    std::unique_ptr<curl_slist, ListDeleter> headerList;
    try {
        for (const auto& [name, value] : request.headers)
            append(value.empty() ? name + ";" : name + ": " + value);
        for (const char* suppressed : {"Accept", "Expect", "Content-Type"}) {
            bool given = false;
            for (const auto& header : request.headers)
                given = given || EqualsIgnoreCase(header.first, suppressed);
            if (!given) append(std::string(suppressed) + ":");
        }
    } catch (const std::bad_alloc&) {
        curl_slist_free_all(rawList);
        return ConnectionFailure("Out of memory while building the request");
    }
    headerList.reset(rawList);

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Worker threads: no signals (libcurl's threaded resolver does not need them).
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds) * 1000L);

    static const std::string kNoBody;
    const std::string& body = request.body ? *request.body : kNoBody;
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (request.method == "POST" || request.body) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        if (request.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OPERATION_TIMEDOUT) {
        HttpResponse response;
        response.error = HttpErrorKind::Timeout;
        response.errorText = "Request timeout";
        return response;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) return ConnectionFailure("Request cancelled");
    if (code != CURLE_OK) {
        std::string text = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
        return ConnectionFailure(Trim(text));
    }

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0) return ConnectionFailure("The reply carried no status");

    HttpResponse response;
    response.status = status;
    response.body = std::move(transfer.body);
    response.statusLine = std::move(transfer.statusLine);
    if (status >= 400) {
        response.error = HttpErrorKind::FailureStatus;
        response.errorText = response.statusLine;
    }
    return response;
}

}  // namespace engine
