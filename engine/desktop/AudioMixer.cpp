/*
 * Mixes playing clips into one interleaved float buffer. Play, Stop, SetPaused and SetLevels edit
 * a list of voices by source number; Mix advances each unpaused voice, adds its samples and drops
 * the finished ones. One mutex guards the list, and Mix holds it for the whole buffer, so the
 * other calls wait until it is done.
 */
#include "engine/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// std::clamp lets NaN through, and one NaN would spoil the whole sum, so non-finite volumes become
// silence.
float Level(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// A negative pitch plays forwards at the same speed.
float Pitch(float pitch) {
    return std::isfinite(pitch) ? std::fabs(pitch) : 1.0f;
}

}  // namespace

AudioMixer::AudioMixer(int outputRate, int channels)
    : outputRate_(outputRate > 0 ? outputRate : 48000), channels_(channels > 0 ? channels : 2) {}

void AudioMixer::Configure(int outputRate, int channels) {
    std::lock_guard lock(mutex_);
    outputRate_ = outputRate > 0 ? outputRate : 48000;
    channels_ = channels > 0 ? channels : 2;
}

void AudioMixer::Play(std::uint64_t source, std::shared_ptr<const ClipSamples> clip, float volume,
                      float pitch, bool loop, bool mute, bool oneShot) {
    // Mix wraps positions by the clip's length, so an empty clip must not become a voice.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    // A regular sound replaces the source's previous one, while one-shots overlap with whatever is
    // playing.
    if (!oneShot) std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.oneShot; });
    Voice voice;
    voice.source = source;
    voice.clip = std::move(clip);
    voice.volume = Level(volume);
    voice.pitch = Pitch(pitch);
    voice.loop = loop && !oneShot;
    voice.mute = mute;
    voice.oneShot = oneShot;
    // A new sound also un-pauses its source, as the engine's sources do.
    for (Voice& v : voices_)
        if (v.source == source) v.paused = false;
    voices_.push_back(std::move(voice));
}

void AudioMixer::Stop(std::uint64_t source) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void AudioMixer::SetPaused(std::uint64_t source, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.paused = paused;
}

void AudioMixer::SetLevels(std::uint64_t source, float volume, float pitch, bool mute) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.source != source) continue;
        // One-shots keep their starting volume but do follow pitch and mute.
        if (!v.oneShot) v.volume = Level(volume);
        v.pitch = Pitch(pitch);
        v.mute = mute;
    }
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::Mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    const int channels = channels_.load();
    const int rate = outputRate_.load();
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const std::vector<float>& s = v.clip->samples;
        const double count = static_cast<double>(s.size());
        // Clip samples per output frame: a 24000 Hz clip at 48000 Hz output and pitch 1 advances
        // by 0.5.
        const double step = v.pitch * static_cast<double>(v.clip->sampleRate) / rate;
        // Mute only zeroes the gain; the position still moves, so a muted sound ends on time.
        const float gain = v.mute ? 0.0f : v.volume;
        for (int f = 0; f < frames && v.position < count; ++f) {
            const std::size_t i = static_cast<std::size_t>(v.position);
            const double frac = v.position - static_cast<double>(i);
            std::size_t next = i + 1;
            // The last sample has no successor: a loop blends into its first sample, other clips
            // hold the last.
            if (next >= s.size()) next = v.loop ? 0 : i;
            const float sample = static_cast<float>(s[i] + (s[next] - s[i]) * frac) * gain;
            // At pitch 0 the voice stands still and would add a constant offset, so it adds
            // nothing.
            if (step > 0.0)
                for (int c = 0; c < channels; ++c) out[f * channels + c] += sample;
            v.position += step;
            // Keeping the remainder holds the loop in time: in a 10-sample clip, 10.5 continues at
            // 0.5.
            if (v.loop && v.position >= count) v.position = std::fmod(v.position, count);
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
    });
    // Clamped once after summing, so loud voices of opposite sign can still cancel.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
