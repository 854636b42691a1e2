/*
 * Wraps one libcurl easy handle for an HTTP request that can be cancelled from another thread.
 * Construction creates the handle, Prepare sets its options and headers, Perform blocks until the
 * transfer ends, and the status and error text are read afterwards. During Perform, libcurl calls
 * back into the object to record the status line and to ask whether to stop. A process-wide
 * counter lets one call cancel all transfers prepared before it.
 */
#include "engine/net/CurlTransfer.h"

#include <atomic>
#include <cctype>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>

#include "engine/text/Ascii.h"

namespace engine {
namespace {

// Concurrent constructors share a single initialisation. If it throws, the flag stays unset and
// the next constructor tries again.
void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

// A function-local static, so the counter is initialised on first use, and thread-safely.
std::atomic<unsigned long>& CancelGeneration() {
    static std::atomic<unsigned long> generation{0};
    return generation;
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

CurlTransfer::CurlTransfer() {
    EnsureCurlInitialised();
    // A failed allocation leaves the handle null, which Prepare reports by returning false.
    easy_.reset(curl_easy_init());
}

// libcurl keeps pointers to this object and its buffers, and the token is held by address. The
// object must therefore stay in place, and the token must stay alive, until Perform returns.
bool CurlTransfer::Prepare(const std::string& url, const std::string& caFile, const Headers& headers,
                           const CancellationToken& cancellation) {
    CURL* h = easy_.get();
    if (!h) return false;

    // Exactly the caller's headers. libcurl adds "Accept", "Expect" and, for POST bodies, a form
    // "Content-Type" of its own; an empty "Name:" entry is its documented way to leave one out.
    // An empty value is written "Name;", since "Name:" would remove the header instead of sending it.
    curl_slist* list = nullptr;
    auto append = [&list](const std::string& line) {
        // On failure the old list is still valid and still owned here, so it is overwritten only
        // after the check; the catch block then frees it.
        curl_slist* next = curl_slist_append(list, line.c_str());
        if (!next) throw std::bad_alloc();
        list = next;
    };
    try {
        for (const auto& [name, value] : headers) append(value.empty() ? name + ";" : name + ": " + value);
        for (const char* suppressed : {"Accept", "Expect", "Content-Type"}) {
            bool given = false;
            // Header names ignore case, so a caller's "content-type" keeps the suppressing entry
            // from being added.
            for (const auto& header : headers)
                given = given || Ascii::EqualsIgnoreCase(header.first, suppressed);
            if (!given) append(std::string(suppressed) + ":");
        }
    } catch (const std::bad_alloc&) {
        curl_slist_free_all(list);
        return false;
    }
    headers_.reset(list);
    cancellation_ = &cancellation;
    // Remembers the counter's current value; any later increase cancels this transfer.
    generation_ = CancelGeneration().load();

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed; the 3xx reply itself is the result.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Worker threads: no signals (libcurl's threaded resolver does not need them).
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
        // Clears the default certificate directory so that only caFile supplies the trusted
        // authorities.
        curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    // libcurl does not copy the list, so headers_ must own it throughout the transfer.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    // Progress reporting is off by default, and without it OnProgress would never run and
    // cancellation would have no effect.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    return true;
}

CURLcode CurlTransfer::Perform() {
    return curl_easy_perform(easy_.get());
}

// Stays 0 when no response was received.
long CurlTransfer::ResponseCode() const {
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// Prefers the detailed message in the buffer and falls back to libcurl's general text for the
// code.
std::string CurlTransfer::ErrorText(CURLcode code) const {
    return Trim(errorBuffer_[0] != '\0' ? std::string_view(errorBuffer_) : curl_easy_strerror(code));
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    std::string_view line(data, size * count);
    // Interim replies (1xx) come first; the last status line is the final reply's.
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") transfer->statusLine_ = Trim(line);
    // Returning any other count would make libcurl abort the transfer.
    return size * count;
}

// Called repeatedly during the transfer; a non-zero result makes Perform return
// CURLE_ABORTED_BY_CALLBACK.
int CurlTransfer::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    const bool cancelled = transfer->cancellation_->IsCancellationRequested() ||
                           CancelGeneration().load() != transfer->generation_;
    return cancelled ? 1 : 0;
}

// Only moves the counter on. Each running transfer notices at its next progress callback, and
// those prepared afterwards are unaffected.
void CurlTransfer::CancelAllInFlight() {
    CancelGeneration().fetch_add(1);
}

}  // namespace engine
