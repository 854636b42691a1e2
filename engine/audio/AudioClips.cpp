/*
 * Static shorthand for the clip table in the running engine's AudioSystem. Nothing is stored here,
 * so clips go with their runtime, and each call needs one running.
 */
#include "engine/audio/AudioClips.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioClips::Register(const AudioClip& clip) {
    AudioSystem::Current().RegisterClip(clip);
}

bool AudioClips::Contains(std::string_view id) {
    return AudioSystem::Current().HasClip(id);
}

AudioClip AudioClips::Get(std::string_view id) {
    return AudioSystem::Current().GetClip(id);
}

std::size_t AudioClips::Count() {
    return AudioSystem::Current().ClipCount();
}

void AudioClips::Clear() {
    AudioSystem::Current().ClearClips();
}

}  // namespace engine
