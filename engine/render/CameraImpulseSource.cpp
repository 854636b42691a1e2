/*
 * Packs the component's settings, a position and a velocity into an impulse and hands it to the
 * running manager. The values are copied, so later setter calls affect only new shakes.
 */
#include "engine/render/CameraImpulseSource.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/CameraImpulseManager.h"

namespace engine {
namespace {

// The shake's base rate before frequencyGain: a short, firm thud.
constexpr float kBaseFrequency = 10.0f;

}  // namespace

void CameraImpulseSource::SetEnvelope(float attack, float sustain, float decay) {
    // With 0 as the first argument, std::max also turns NaN into 0.
    attack_ = std::max(0.0f, attack);
    sustain_ = std::max(0.0f, sustain);
    decay_ = std::max(0.0f, decay);
}

Vector3 CameraImpulseSource::Origin() const {
    return transform() ? transform()->position() : Vector3::Zero();
}

void CameraImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    CameraImpulseManager::Impulse impulse;
    impulse.origin = position;
    impulse.velocity = velocity * amplitudeGain_;
    impulse.attack = attack_;
    impulse.sustain = sustain_;
    impulse.decay = decay_;
    // A frequency gain of 2 gives 20 oscillations per second.
    impulse.frequency = kBaseFrequency * frequencyGain_;
    impulse.dissipationDistance = dissipationDistance_;
    impulse.channel = channel_;
    CameraImpulseManager::Current().Add(impulse);
}

}  // namespace engine
