/*
 * Builds a float tween that reads an audio source's volume through a getter and writes it through
 * a setter.
 */
#include "engine/tween/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tweener<float> AudioTweens::Volume(AudioSource* source, float endVolume, float duration) {
    return Tweens::Shortcut(
        source, "Volume", endVolume, duration, [](AudioSource& s) { return s.volume(); },
        [](AudioSource& s, float v) { s.SetVolume(v); });
}

}  // namespace engine
