#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "standin/ApiMessages.h"

namespace standin {

// The replies already given, by path and request id, so that a retried request gets the very same bytes
// again instead of being carried out twice (a purchase retried after a lost reply must not grant twice).
// The oldest entries go first once either bound is passed.
class ReplayStore {
public:
    explicit ReplayStore(std::size_t maxEntries = 10000, std::size_t maxBytes = 64u * 1024u * 1024u)
        : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

    std::optional<ApiReply> Find(const std::string& path, const std::string& requestId) const;
    void Store(const std::string& path, const std::string& requestId, ApiReply reply);
    std::size_t size() const;

private:
    using Key = std::pair<std::string, std::string>;
    static std::size_t Cost(const Key& key, const ApiReply& reply);

    mutable std::mutex mutex_;
    std::map<Key, ApiReply> replies_;
    std::deque<Key> order_;
    std::size_t bytes_ = 0;
    std::size_t maxEntries_;
    std::size_t maxBytes_;
};

}  // namespace standin
