#pragma once

#include <SDL.h>

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/desktop/AudioMixer.h"
#include "engine/desktop/ClipBank.h"

namespace engine {

// Sound through SDL's audio device and our own mixer. Every start is also written to the engine's audio
// log, as the headless backend does, so what played can be read back the same way.
class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the default device (48 kHz stereo floats, or what SDL offers). Null when there is none, as on a
    // machine without a sound card; the reason is logged and the caller keeps the headless backend.
    static std::unique_ptr<SdlAudioBackend> Open(AudioLog& log, ClipBank bank);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(ObjectId source, const AudioLogEntry& play) override;
    void Stop(ObjectId source) override;
    void SetPaused(ObjectId source, bool paused) override;
    void SetLevels(ObjectId source, float volume, float pitch, bool mute) override;

    // The whole device, for the application going to the background and back.
    void SetDevicePaused(bool paused);
    AudioMixer& mixer() { return mixer_; }
    ClipBank& clips() { return bank_; }

private:
    SdlAudioBackend(AudioLog& log, ClipBank bank, int rate, int channels);
    static void Callback(void* self, Uint8* stream, int length);
    static std::uint64_t Key(ObjectId id) {
        return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
    }

    AudioLog& log_;
    ClipBank bank_;
    AudioMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace engine
