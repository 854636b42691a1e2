#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/Cancellation.h"

namespace engine {

// One libcurl transfer under the transport rules that every exchange of ours keeps (HttpClient and the
// bundle downloads alike): http and https only, no redirects, TLS peer and host verification always on, a CA
// file (when given) as the only trust store, exactly the caller's request headers, the transport's error
// text kept, and a cancellation token polled while data moves. The caller adds what is its own (method and
// body, where the body goes, time-outs) on Handle(), then calls Perform on a worker.
class CurlTransfer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // Handle() is null when libcurl could not make a transfer.
    CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* Handle() const { return easy_.get(); }

    // Applies the rules above. Header names and values must already be checked (no CR, LF or NUL); an empty
    // value is sent as an empty header. The token must outlive the transfer. False when the header list
    // could not be built (out of memory): the transfer must not be performed.
    bool Prepare(const std::string& url, const std::string& caFile, const Headers& headers,
                 const CancellationToken& cancellation);

    // CURLE_ABORTED_BY_CALLBACK when the token was cancelled, or CancelAllInFlight was called meanwhile.
    CURLcode Perform();
    // Aborts every transfer in flight now, as if its token were cancelled (noticed about once a second while
    // waiting, more often while data moves); transfers prepared afterwards are not affected. For an exit
    // whose wait for outstanding replies has run out.
    static void CancelAllInFlight();
    // 0 when no reply arrived.
    long ResponseCode() const;
    // The final reply's status line ("HTTP/1.1 503 Service Unavailable"), trimmed; empty without a reply.
    const std::string& StatusLine() const { return statusLine_; }
    // Why Perform failed, in the transport's words, trimmed.
    std::string ErrorText(CURLcode code) const;

private:
    struct EasyDeleter {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    std::unique_ptr<CURL, EasyDeleter> easy_;
    std::unique_ptr<curl_slist, ListDeleter> headers_;
    const CancellationToken* cancellation_ = nullptr;
    unsigned long generation_ = 0;  // CancelAllInFlight calls seen when prepared
    std::string statusLine_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
