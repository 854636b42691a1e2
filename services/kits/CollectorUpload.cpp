/*
 * Collects JSON calls in a queue and posts them in batches from one coroutine. Add queues a call
 * and starts Run if none is under way; Run waits an interval, sends batch after batch until the
 * queue is empty, and goes back to waiting after a failure. Uploader and coroutine share one
 * State, so the coroutine can finish after the uploader is gone. That state has no lock and must
 * stay on the main thread; only the body text is written on a worker.
 */
#include "services/kits/CollectorUpload.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <nlohmann/json.hpp>
#include <span>

#include "engine/core/Log.h"
#include "engine/crypto/Gzip.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/ThreadPool.h"

struct CollectorUpload::State {
    Options options;
    Body body;
    std::deque<nlohmann::ordered_json> queue;
    // Calls taken off the queue for the current batch; they still count towards the cap and in
    // Queued().
    std::size_t inFlight = 0;
    std::size_t dropped = 0;
    // Set by the Add that starts Run and cleared when Run ends, so two loops never share the
    // queue.
    bool running = false;
    bool stopped = false;
    // One log line per run of failures, not one per batch.
    bool failureLogged = false;
    // Counts the clears, so a batch in flight at a clear does not come back when it fails.
    std::uint64_t clears = 0;

    // Keeps the newest maxQueued calls.
    void Cap() {
        const std::size_t limit = std::max<std::size_t>(options.maxQueued, 1);
        if (queue.size() + inFlight <= limit) return;
        // A batch in flight cannot be dropped, so the excess is limited to what is queued. With a
        // limit of 10, 8 queued and 4 in flight, the 2 oldest queued calls go.
        const std::size_t excess = std::min(queue.size(), queue.size() + inFlight - limit);
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(excess));
        dropped += excess;
        engine::Log::Warning("Kits: the " + options.kit + " upload queue is full; dropped the oldest " +
                             std::to_string(excess) + " calls");
    }
};

namespace {

// The body text of one batch: JSON, gzipped when asked. Runs on a worker.
std::string WriteBody(const nlohmann::ordered_json& body, bool gzip) {
    // Invalid UTF-8 is replaced, since a throw here would send the same batch back to the queue
    // round after round.
    std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!gzip) return text;
    const std::vector<std::uint8_t> packed = engine::Gzip::Compress(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return std::string(packed.begin(), packed.end());
}

}  // namespace

engine::Task<> CollectorUpload::Run(std::shared_ptr<State> state) {
    while (!state->stopped && !state->queue.empty()) {
        try {
            co_await engine::Delay(state->options.intervalSeconds);
        } catch (const std::exception&) {
            break;  // the engine went (or never ran); the next call starts over
        }
        // After a success the next batch follows without a delay: 1200 calls with a maxBatch of
        // 500 go as 500, 500 and 200. A break returns to the outer loop, which waits again or ends
        // if nothing is queued.
        while (!state->stopped && !state->queue.empty()) {
            const std::size_t count =
                std::min(state->queue.size(), std::max<std::size_t>(state->options.maxBatch, 1));
            nlohmann::ordered_json batch = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < count; ++i) batch.push_back(std::move(state->queue[i]));
            state->queue.erase(state->queue.begin(),
                               state->queue.begin() + static_cast<std::ptrdiff_t>(count));
            state->inFlight = count;
            const std::uint64_t clears = state->clears;

            engine::HttpResponse response;
            try {
                // The body gets a copy, because the batch is needed again if the post fails.
                nlohmann::ordered_json body = state->body(batch);
                const bool gzip = state->options.gzip;
                engine::Task<std::string> written =
                    engine::RunOnWorker([body = std::move(body), gzip] { return WriteBody(body, gzip); });
                engine::HttpRequest request;
                request.method = "POST";
                request.url = state->options.url;
                request.headers = {{"Content-Type", "application/json"}};
                if (gzip) request.headers.emplace_back("Content-Encoding", "gzip");
                for (const auto& header : state->options.headers) request.headers.push_back(header);
                request.body = co_await written;
                if (clears != state->clears) {
                    state->inFlight = 0;
                    break;  // withdrawn while the body was written: it does not go
                }
                request.timeoutSeconds = state->options.timeoutSeconds;
                const engine::HttpClient client;
                engine::Task<engine::HttpResponse> sent = client.Send(std::move(request));
                response = co_await sent;
            } catch (const std::exception& e) {
                // Status 0 lies outside 200 to 299, so an exception takes the same path as a
                // refused batch.
                response.status = 0;
                response.errorText = e.what();
            }
            // Zeroed before the calls go back, or Cap would count them twice.
            state->inFlight = 0;
            if (response.status >= 200 && response.status < 300) {
                state->failureLogged = false;
                continue;
            }
            if (clears != state->clears) break;  // its calls were withdrawn meanwhile
            // Older than anything queued meanwhile: back to the front.
            for (std::size_t i = batch.size(); i-- > 0;) state->queue.push_front(std::move(batch[i]));
            // If newer calls have filled the queue meanwhile, the batch just put back loses calls
            // first, being the oldest.
            state->Cap();
            if (!state->failureLogged) {
                state->failureLogged = true;
                engine::Log::Warning("Kits: the " + state->options.kit + " upload failed (" +
                                     (response.status != 0 ? "status " + std::to_string(response.status)
                                                           : response.errorText) +
                                     "); the calls stay queued");
            }
            break;
        }
    }
    // When the loop ends on an empty queue, no await lies between that check and this reset, so a
    // call added later starts a new run.
    state->running = false;
}

CollectorUpload::CollectorUpload(Options options, Body body) : state_(std::make_shared<State>()) {
    state_->options = std::move(options);
    state_->body = std::move(body);
}

CollectorUpload::~CollectorUpload() {
    state_->stopped = true;
}

bool CollectorUpload::Enabled() const {
    return !state_->options.url.empty();
}

void CollectorUpload::Add(nlohmann::ordered_json call) {
    if (!Enabled()) return;
    state_->queue.push_back(std::move(call));
    state_->Cap();
    if (state_->running) return;
    state_->running = true;
    Run(state_);
}

void CollectorUpload::Clear() {
    state_->queue.clear();
    // Counted even when the queue is empty, because the calls of a batch in flight are not in it.
    ++state_->clears;
}

std::size_t CollectorUpload::Queued() const {
    return state_->queue.size() + state_->inFlight;
}

std::size_t CollectorUpload::Dropped() const {
    return state_->dropped;
}
