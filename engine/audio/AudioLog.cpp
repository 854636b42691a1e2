/*
 * Reaches the log owned by the running AudioSystem and filters it by exact clip id. Both queries
 * scan every entry; ForClip returns copies, which stay valid after Clear.
 */
#include "engine/audio/AudioLog.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioLog& AudioLog::Current() {
    return AudioSystem::Current().log();
}

std::vector<AudioLogEntry> AudioLog::ForClip(std::string_view clipId) const {
    std::vector<AudioLogEntry> out;
    for (const AudioLogEntry& e : entries_)
        if (e.clipId == clipId) out.push_back(e);
    return out;
}

std::size_t AudioLog::CountClip(std::string_view clipId) const {
    std::size_t count = 0;
    for (const AudioLogEntry& e : entries_)
        if (e.clipId == clipId) ++count;
    return count;
}

}  // namespace engine
