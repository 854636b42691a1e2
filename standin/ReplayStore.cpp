/*
 * Keeps replies in a map for lookup and their keys in a queue for eviction; Store changes both,
 * and bytes_, under one lock, so they stay in step.
 */
#include "standin/ReplayStore.h"

namespace standin {

std::size_t ReplayStore::Cost(const Key& key, const ApiReply& reply) {
    return key.first.size() + key.second.size() + reply.body.size() + reply.contentType.size();
}

std::optional<ApiReply> ReplayStore::Find(const std::string& path, const std::string& requestId) const {
    std::lock_guard lock(mutex_);
    auto it = replies_.find(Key(path, requestId));
    if (it == replies_.end()) return std::nullopt;
    return it->second;
}

void ReplayStore::Store(const std::string& path, const std::string& requestId, ApiReply reply) {
    std::lock_guard lock(mutex_);
    Key key(path, requestId);
    if (replies_.count(key)) return;  // the first answer stays the answer
    // Counted before the moves below empty key and reply.
    bytes_ += Cost(key, reply);
    order_.push_back(key);
    replies_.emplace(std::move(key), std::move(reply));
    // One large reply may push out several old entries; a reply that alone exceeds maxBytes_ goes
    // too, leaving the store empty.
    while (!order_.empty() && (order_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        auto oldest = replies_.find(order_.front());
        bytes_ -= Cost(oldest->first, oldest->second);
        replies_.erase(oldest);
        order_.pop_front();
    }
}

std::size_t ReplayStore::size() const {
    std::lock_guard lock(mutex_);
    return replies_.size();
}

}  // namespace standin
