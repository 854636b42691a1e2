#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One start of a sound, as the headless backend saw it.
struct AudioLogEntry {
    int frame = 0;
    std::string sourceName;  // the source's object name
    std::string clipId;
    float volume = 0.0f;  // the source volume, times the volume scale for a one-shot
    float pitch = 1.0f;
    bool oneShot = false;
    bool loop = false;
    bool mute = false;
};

// What has played since the runtime started (or the last Clear). Tests read it; per runtime.
class AudioLog {
public:
    // The log of the running engine.
    static AudioLog& Current();

    void Add(AudioLogEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<AudioLogEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const AudioLogEntry& back() const { return entries_.back(); }
    void Clear() { entries_.clear(); }
    // Entries of one clip, in order.
    std::vector<AudioLogEntry> ForClip(std::string_view clipId) const;
    std::size_t CountClip(std::string_view clipId) const;

private:
    std::vector<AudioLogEntry> entries_;
};

}  // namespace engine
