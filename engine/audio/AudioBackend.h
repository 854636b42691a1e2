#pragma once

#include "engine/audio/AudioLog.h"
#include "engine/core/Object.h"

namespace engine {

// Where audio sources send what they do. The engine keeps all playback state and timing itself; a backend
// only renders it (the desktop front end mixes real samples). Calls come on the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A sound starts on a source; `play` says what, how loud and in which frame.
    virtual void Play(ObjectId source, const AudioLogEntry& play) = 0;
    // Everything on the source stops (also when a clip ran out).
    virtual void Stop(ObjectId source) = 0;
    virtual void SetPaused(ObjectId source, bool paused) = 0;
    // Volume, mute or pitch of a source changed while it plays.
    virtual void SetLevels(ObjectId source, float volume, float pitch, bool mute) = 0;
};

}  // namespace engine
