/*
 * Plays sounds by feeding an SDL audio device from a mixer. SDL's audio thread calls Callback,
 * which asks the mixer for samples, while the engine's calls start, stop and adjust voices in that
 * same mixer under a key made from the source's id. Open must finish configuring the mixer before
 * it starts the device.
 */
#include "engine/desktop/SdlAudioBackend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

SdlAudioBackend::SdlAudioBackend(AudioLog& log, ClipBank bank, int rate, int channels)
    : log_(log), bank_(std::move(bank)), mixer_(rate, channels) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioLog& log, ClipBank bank) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound: no audio (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    SDL_AudioSpec have{};
    // The backend is made before the device opens so the callback has its mixer; the rate is fixed after.
    std::unique_ptr<SdlAudioBackend> backend(
        new SdlAudioBackend(log, std::move(bank), want.freq, want.channels));
    want.userdata = backend.get();
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        Log::Warning(std::string("Sound: no audio device (") + SDL_GetError() + "); the game runs silent");
        // Balances the SDL_InitSubSystem above. The backend's device_ is still 0 here, so its
        // destructor does not quit the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused, so the callback cannot run before the mixer knows the real rate
    // and channel count. The sample format was not allowed to change, so the stream stays float.
    backend->mixer_.Configure(have.freq, have.channels);
    backend->device_ = device;
    SDL_PauseAudioDevice(device, 0);
    Log::Info(std::string("Sound: ") + SDL_GetCurrentAudioDriver() + " audio at " +
              std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channels");
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Closing comes first because the callback uses mixer_, which is destroyed after this
        // body.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // The length is in bytes: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / backend->mixer_.channels();
    backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Play(ObjectId source, const AudioLogEntry& play) {
    log_.Add(play);
    AudioSystem* system = Runtime::Current() ? &AudioSystem::Current() : nullptr;
    // Without a current Runtime there is no clip to ask, and the bank is given a length of 0.
    const double length = system ? system->GetClip(play.clipId).length : 0.0;
    mixer_.Play(Key(source), bank_.Get(play.clipId, length), play.volume, play.pitch, play.loop, play.mute,
                play.oneShot);
}

void SdlAudioBackend::Stop(ObjectId source) {
    mixer_.Stop(Key(source));
}

void SdlAudioBackend::SetPaused(ObjectId source, bool paused) {
    mixer_.SetPaused(Key(source), paused);
}

void SdlAudioBackend::SetLevels(ObjectId source, float volume, float pitch, bool mute) {
    mixer_.SetLevels(Key(source), volume, pitch, mute);
}

void SdlAudioBackend::SetDevicePaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace engine
