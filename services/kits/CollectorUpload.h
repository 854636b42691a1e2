#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/Task.h"

// What a desktop kit sends to its collector: the calls it was given, queued and posted in batches over HTTPS
// with the engine's client (TLS verified) every `intervalSeconds` of engine time while any are queued. A
// batch that does not get a 2xx answer goes back to the front of the queue for the next round; past
// `maxQueued` the oldest calls are dropped, and the log says how many. Header values (keys) are never
// logged. Without an address nothing is queued. Main thread only; the body is written (and gzipped) on a
// worker.
class CollectorUpload {
public:
    struct Options {
        std::string kit;  // the kit's name in log lines
        std::string url;  // where batches go; empty: nothing is uploaded
        std::vector<std::pair<std::string, std::string>> headers;
        double intervalSeconds = 10.0;
        bool gzip = false;
        std::size_t maxQueued = 10000;
        std::size_t maxBatch = 500;
        int timeoutSeconds = 30;
    };
    // The request body around one batch (a JSON array of calls), made when the batch goes.
    using Body = std::function<nlohmann::ordered_json(nlohmann::ordered_json batch)>;

    CollectorUpload(Options options, Body body);
    // A batch in flight still lands; nothing is sent afterwards.
    ~CollectorUpload();
    CollectorUpload(const CollectorUpload&) = delete;
    CollectorUpload& operator=(const CollectorUpload&) = delete;

    bool Enabled() const;
    // Queues one call and makes sure an upload is due.
    void Add(nlohmann::ordered_json call);
    // Drops every call waiting; a batch in flight still lands, and is not kept when it fails.
    void Clear();
    // Calls waiting, a batch in flight included.
    std::size_t Queued() const;
    // Calls dropped for the cap so far.
    std::size_t Dropped() const;

private:
    struct State;
    // Posts what is queued, one batch after the other, every interval while calls are waiting. Holds the
    // state, so the kit may go meanwhile.
    static engine::Task<> Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};
