/*
 * Keeps the playback state of one source and tells the backend about each change. Play and
 * PlayOneShot start sounds, AudioSystem calls Advance once a frame to move them on, and StopVoices
 * resets everything. The source's own clip and its one-shots are timed separately but share the
 * pause flag and the pitch. Being enabled puts the source in the system's list, without which its
 * sounds would not advance.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Clip ends are compared with a little slack, so lengths summed from float frame times still end on time.
constexpr double kEndSlack = 1e-6;

}  // namespace

void AudioSource::SetVolume(float volume) {
    // NaN needs its own test because clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Report();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? pitch : 1.0f;
    Report();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Report();
}

void AudioSource::Report() {
    // A silent source needs no call, since the next Play hands over the levels itself.
    if (isPlaying() && Runtime::Current())
        AudioSystem::Current().backend().SetLevels(GetInstanceId(), volume_, pitch_, mute_);
}

bool AudioSource::CanPlay(std::string_view what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("Audio: cannot ") + std::string(what) + " on the disabled audio source '" +
                 (gameObject() ? gameObject()->name() : std::string("?")) + "'");
    return false;
}

void AudioSource::Play() {
    // The empty clip is tested first, so a source without one stays quiet instead of logging a
    // warning.
    if (clip_.empty() || !CanPlay("play")) return;
    AudioSystem& system = AudioSystem::Current();
    const Runtime& runtime = Runtime::Require();
    playing_ = true;
    paused_ = false;
    time_ = 0.0;
    // Taken at the start, so a later SetClip or table change does not alter the end of the sound
    // already running.
    length_ = system.GetClip(clip_).length;
    startFrame_ = runtime.frameCount();
    system.backend().Play(GetInstanceId(), AudioLogEntry{runtime.frameCount(), gameObject()->name(), clip_,
                                                         volume_, pitch_, false, loop_, mute_});
}

void AudioSource::PlayOneShot(std::string_view clipId, float volumeScale) {
    if (clipId.empty()) {
        Log::Warning("Audio: PlayOneShot without a clip on '" + gameObject()->name() + "'");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    AudioSystem& system = AudioSystem::Current();
    const Runtime& runtime = Runtime::Require();
    const AudioClip clip = system.GetClip(clipId);
    paused_ = false;
    oneShots_.push_back(Voice{0.0, clip.length, runtime.frameCount()});
    // The scale applies to this start only: volume 0.5 with scale 0.4 is sent as 0.2.
    system.backend().Play(GetInstanceId(), AudioLogEntry{runtime.frameCount(), gameObject()->name(), clip.id,
                                                         volume_ * volumeScale, pitch_, true, false, mute_});
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    PlayOneShot(std::string_view(clip.id), volumeScale);
}

void AudioSource::StopVoices(bool notify) {
    // Noted before the reset, so the backend hears Stop only if there was something to stop.
    const bool had = playing_ || !oneShots_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    oneShots_.clear();
    if (notify && had && Runtime::Current()) AudioSystem::Current().backend().Stop(GetInstanceId());
}

void AudioSource::Stop() {
    StopVoices(true);
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    AudioSystem::Current().backend().SetPaused(GetInstanceId(), true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioSystem::Current().backend().SetPaused(GetInstanceId(), false);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // length_ is that of the last started clip: with 2 seconds, a request for 5 gives 2. Before
    // the first Play it is 0, and so is the result.
    time_ = length_ > 0.0 ? std::min<double>(seconds, length_) : 0.0;
}

void AudioSource::OnEnable() {
    AudioSystem::Current().AddSource(this);
    if (playOnAwake_ && !clip_.empty()) Play();
}

void AudioSource::OnDisable() {
    StopVoices(true);
    AudioSystem::Current().RemoveSource(this);
}

void AudioSource::Advance(double dt, int frame) {
    if (paused_) return;
    // The sign of the pitch is dropped, so time runs forward: 0.02 s at pitch -1.5 is a step of
    // 0.03. Pitch 0 holds the position.
    const double step = dt * std::fabs(static_cast<double>(pitch_));
    const bool had = playing_ || !oneShots_.empty();
    // Sounds started this frame have not run yet.
    if (playing_ && startFrame_ != frame) {
        time_ += step;
        if (loop_) {
            // Keeps the overshoot, so a 2 s loop reaching 2.1 goes on from 0.1. Length 0 is left
            // out because fmod by zero gives NaN.
            if (length_ > 0.0) time_ = std::fmod(time_, length_);
        } else if (time_ + kEndSlack >= length_) {
            playing_ = false;
            time_ = 0.0;
        }
    }
    // The test also moves each voice on by one step, and removes it when it has reached its
    // length.
    std::erase_if(oneShots_, [&](Voice& v) {
        if (v.startFrame == frame) return false;
        v.time += step;
        return v.time + kEndSlack >= v.length;
    });
    // The backend's Stop ends everything on the source, so it waits until the last sound has run
    // out.
    if (had && !playing_ && oneShots_.empty()) AudioSystem::Current().backend().Stop(GetInstanceId());
}

}  // namespace engine
