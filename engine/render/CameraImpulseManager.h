#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"

namespace engine {

// The camera shakes in flight. Impulse sources add them; a camera listener asks for the summed
// displacement where it stands. Each shake is a sine of its frequency along its velocity, under an envelope
// (fade in over attack, hold for sustain, fade out over decay; smoothstep fades), weakening linearly with
// the distance from where it started to nothing at its dissipation distance. It runs on game time, or on
// unscaled time with ignoreTimeScale.
class CameraImpulseManager final : public RuntimeService {
public:
    struct Impulse {
        Vector3 origin;
        Vector3 velocity;
        double startTime = 0.0;
        float attack = 0.0f;
        float sustain = 0.2f;
        float decay = 0.7f;
        float frequency = 10.0f;  // oscillations per second
        float dissipationDistance = 1000.0f;
        int channel = 1;  // bit mask
    };

    // The running engine's manager; throws std::logic_error when no engine runs.
    static CameraImpulseManager& Current();

    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    double CurrentTime() const;

    // Starts a shake now (its startTime is overwritten).
    void Add(Impulse impulse);
    // Summed displacement of the shakes on any of the listener's channels.
    Vector3 GetImpulseAt(Vector3 listenerPosition, int channelMask = -1);
    int activeCount();
    void Clear() { impulses_.clear(); }

private:
    void Prune(double now);
    bool ignoreTimeScale_ = false;
    std::vector<Impulse> impulses_;
};

}  // namespace engine
