#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

// Starts camera shakes from where its object stands (a ball strike, a hit on the frame). The shake's shape
// is set here; its direction and size come from the velocity given, or defaultVelocity. Listeners read the
// shakes through CameraImpulseManager.
class CameraImpulseSource : public Behaviour {
public:
    Vector3 defaultVelocity() const { return defaultVelocity_; }
    void SetDefaultVelocity(Vector3 velocity) { defaultVelocity_ = velocity; }
    float amplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float gain) { amplitudeGain_ = gain; }
    float frequencyGain() const { return frequencyGain_; }
    void SetFrequencyGain(float gain) { frequencyGain_ = gain; }
    float attackTime() const { return attack_; }
    float sustainTime() const { return sustain_; }
    float decayTime() const { return decay_; }
    // Negative times become 0.
    void SetEnvelope(float attack, float sustain, float decay);
    int channel() const { return channel_; }
    void SetChannel(int mask) { channel_ = mask; }
    float dissipationDistance() const { return dissipationDistance_; }
    void SetDissipationDistance(float metres) { dissipationDistance_ = metres; }

    void GenerateImpulse() { GenerateImpulseAt(Origin(), defaultVelocity_); }
    void GenerateImpulse(float force) { GenerateImpulseAt(Origin(), defaultVelocity_ * force); }
    void GenerateImpulse(Vector3 velocity) { GenerateImpulseAt(Origin(), velocity); }
    void GenerateImpulseWithForce(float force) { GenerateImpulse(force); }
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);

private:
    Vector3 Origin() const;

    Vector3 defaultVelocity_{0.0f, -1.0f, 0.0f};
    float amplitudeGain_ = 1.0f;
    float frequencyGain_ = 1.0f;
    float attack_ = 0.0f;
    float sustain_ = 0.2f;
    float decay_ = 0.7f;
    int channel_ = 1;
    float dissipationDistance_ = 1000.0f;
};

}  // namespace engine
