/*
 * Records uploaded analytics entries in memory and hands out copies. Add feeds two stores under
 * one mutex, the entries grouped by service and device and a flat log of batches. The readers copy
 * under the same lock, so a result stays valid after later uploads or a Clear.
 */
#include "standin/AnalyticsCollectors.h"

namespace standin {

void AnalyticsCollectors::Add(Service service, const std::string& device, const nlohmann::json& entries,
                              bool gzipped) {
    std::lock_guard lock(mutex_);
    // Creates the key even for an empty upload, so Devices lists that device until Clear.
    std::deque<nlohmann::json>& kept = received_[{service, device}];
    for (const nlohmann::json& entry : entries) kept.push_back(entry);
    while (kept.size() > kMaxPerDevice) kept.pop_front();
    // Logs the size that arrived, not what was kept: 10050 entries for a new device log 10050,
    // though only the last 10000 stay.
    batches_.push_back({service, device, entries.size(), gzipped});
    while (batches_.size() > kMaxBatches) batches_.pop_front();
}

std::vector<nlohmann::json> AnalyticsCollectors::Received(Service service, const std::string& device) const {
    std::lock_guard lock(mutex_);
    auto it = received_.find({service, device});
    if (it == received_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

std::vector<AnalyticsCollectors::Batch> AnalyticsCollectors::Batches() const {
    std::lock_guard lock(mutex_);
    return {batches_.begin(), batches_.end()};
}

std::vector<std::string> AnalyticsCollectors::Devices(Service service) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> devices;
    for (const auto& [key, entries] : received_)
        if (key.first == service) devices.push_back(key.second);
    return devices;
}

void AnalyticsCollectors::Clear() {
    std::lock_guard lock(mutex_);
    received_.clear();
    batches_.clear();
}

}  // namespace standin
