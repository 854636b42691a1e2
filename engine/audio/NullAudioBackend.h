#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioLog.h"

namespace engine {

// The headless backend: plays nothing and writes every start into the audio log for tests.
class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(AudioLog& log) : log_(log) {}

    void Play(ObjectId, const AudioLogEntry& play) override { log_.Add(play); }
    void Stop(ObjectId) override {}
    void SetPaused(ObjectId, bool) override {}
    void SetLevels(ObjectId, float, float, bool) override {}

private:
    AudioLog& log_;
};

}  // namespace engine
