#pragma once

#include <cstddef>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clips the running engine knows, by id. Filled from the sound table when the game loads it; an id
// nobody registered has length 0, and asking for it logs a warning once per id. Per runtime, main thread.
class AudioClips {
public:
    // Adds the clip or replaces the length of a known id. A negative or non-finite length is stored as 0
    // with a warning.
    static void Register(const AudioClip& clip);
    static bool Contains(std::string_view id);
    // The registered clip, or {id, 0} with a warning for an unknown id.
    static AudioClip Get(std::string_view id);
    static float Length(std::string_view id) { return Get(id).length; }
    static std::size_t Count();
    static void Clear();
};

}  // namespace engine
