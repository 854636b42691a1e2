#pragma once

#include "engine/tween/TweenHandle.h"

namespace engine {

class AudioSource;

// Tween shortcuts for audio; each takes the source as its target (see Tweens).
class AudioTweens {
public:
    static Tweener<float> Volume(AudioSource* source, float endVolume, float duration);
};

}  // namespace engine
