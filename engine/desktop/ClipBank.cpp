#include "engine/desktop/ClipBank.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

bool IsPlainId(const std::string& id) {
    if (id.empty() || id.size() > 200 || id == "." || id == "..") return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::optional<ClipSamples> LoadOgg(const std::string& path) {
    int channels = 0;
    int rate = 0;
    short* data = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    if (frames <= 0 || channels <= 0 || rate <= 0 || !data) {
        std::free(data);
        return std::nullopt;
    }
    ClipSamples clip;
    clip.sampleRate = rate;
    clip.samples.resize(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += data[static_cast<std::size_t>(f) * channels + c] / 32768.0f;
        clip.samples[static_cast<std::size_t>(f)] = sum / static_cast<float>(channels);
    }
    std::free(data);
    return clip;
}

std::optional<ClipSamples> LoadWav(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) return std::nullopt;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return std::nullopt;
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    ClipSamples clip;
    clip.sampleRate = spec.freq;
    clip.samples.resize(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * sizeof(float));
    if (clip.samples.empty()) return std::nullopt;
    return clip;
}

}  // namespace

ClipBank::ClipBank(std::string soundFolder, ClipSynth synth)
    : soundFolder_(std::move(soundFolder)), synth_(std::move(synth)) {}

std::optional<ClipSamples> ClipBank::LoadFile(const std::string& path) {
    std::optional<ClipSamples> clip = EndsWith(path, ".ogg") ? LoadOgg(path) : LoadWav(path);
    if (!clip) Log::Warning("Sound: " + path + " is not a readable WAV or OGG file");
    return clip;
}

std::shared_ptr<const ClipSamples> ClipBank::Get(const std::string& clipId, double lengthSeconds) {
    if (auto it = clips_.find(clipId); it != clips_.end()) return it->second;
    std::optional<ClipSamples> made;
    if (IsPlainId(clipId) && !soundFolder_.empty()) {
        for (const char* extension : {".ogg", ".wav"}) {
            const std::string path = soundFolder_ + "/clips/" + clipId + extension;
            if (!Files::Exists(path)) continue;
            made = LoadFile(path);
            if (made) break;
        }
    }
    if (!made) made = synth_.Make(clipId, lengthSeconds, kSynthRate);
    auto clip = std::make_shared<const ClipSamples>(std::move(*made));
    clips_.emplace(clipId, clip);
    return clip;
}

}  // namespace engine
