/*
 * Holds the clip table and the lists of enabled sources and listeners for one runtime, and drives
 * playback. The first Current call creates the service and hooks Advance into the Timers phase;
 * from then on each frame passes the unscaled time to the listed sources. Sources and listeners
 * are held as plain pointers, not owned, so they must remove themselves before they die.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

// The backend keeps a reference to log_, so log_ must stay declared before backend_: it is then
// built first and destroyed last.
AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>(log_)) {}

AudioSystem::~AudioSystem() {
    // The hook captures this and must not outlive the system.
    if (runtime_ && hook_) runtime_->RemovePhaseHook(hook_);
}

AudioSystem& AudioSystem::Current() {
    Runtime& runtime = Runtime::Require();
    AudioSystem& system = runtime.Service<AudioSystem>();
    // Attached on first use only; a second hook would advance sounds twice a frame.
    if (!system.runtime_) system.Attach(runtime);
    return system;
}

void AudioSystem::Attach(Runtime& runtime) {
    runtime_ = &runtime;
    hook_ = runtime.AddPhaseHook(FramePhase::Timers, [this] { Advance(); });
}

void AudioSystem::RegisterClip(const AudioClip& clip) {
    float length = clip.length;
    if (!std::isfinite(length) || length < 0.0f) {
        Log::Warning("Audio: clip '" + clip.id + "' has an invalid length; using 0");
        length = 0.0f;
    }
    clips_[clip.id] = length;
    warnedClips_.erase(clip.id);
}

bool AudioSystem::HasClip(std::string_view id) const {
    return clips_.find(std::string(id)) != clips_.end();
}

AudioClip AudioSystem::GetClip(std::string_view id) {
    std::string key(id);
    if (auto it = clips_.find(key); it != clips_.end()) return AudioClip{key, it->second};
    // insert reports true only for a new id, which limits the warning to the first request.
    if (warnedClips_.insert(key).second) Log::Warning("Audio: unknown clip '" + key + "'; its length is 0");
    return AudioClip{key, 0.0f};
}

void AudioSystem::ClearClips() {
    clips_.clear();
    warnedClips_.clear();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is destroyed here, and sounds already running are not started again on the
    // new one.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>(log_);
}

void AudioSystem::AddSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    // Order matters: the front entry is the active listener, and when it is removed the next
    // oldest takes over.
    listeners_.push_back(listener);
    if (listeners_.size() > 1)
        Log::Warning("Audio: " + std::to_string(listeners_.size()) +
                     " audio listeners are enabled; keep exactly one (the one kept across scenes)");
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase(listeners_, listener);
}

void AudioSystem::Advance() {
    const double dt = runtime_->unscaledDeltaTime();
    const int frame = runtime_->frameCount();
    // A source may stop itself while advancing; the copy keeps the walk valid.
    std::vector<AudioSource*> snapshot = sources_;
    // An earlier source's step may have removed a later one, so each pointer is looked up before
    // it is used. Sources added meanwhile wait for the next frame.
    for (AudioSource* source : snapshot)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->Advance(dt, frame);
}

}  // namespace engine
