/*
 * Enters and removes listeners in the AudioSystem's list as they are enabled and disabled. The
 * queries test for a runtime first and answer null or 0 without one, where AudioSystem::Current
 * would throw.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener* AudioListener::active() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    const auto& listeners = AudioSystem::Current().listeners();
    return listeners.empty() ? nullptr : listeners.front();
}

std::size_t AudioListener::enabledCount() {
    return Runtime::Current() ? AudioSystem::Current().listeners().size() : 0;
}

void AudioListener::OnEnable() {
    AudioSystem::Current().AddListener(this);
}

void AudioListener::OnDisable() {
    AudioSystem::Current().RemoveListener(this);
}

}  // namespace engine
