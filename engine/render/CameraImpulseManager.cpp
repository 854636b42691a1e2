/*
 * Stores running shakes and sums their displacement at a listener's position. Add stamps the start
 * time, and each query first prunes finished shakes, then multiplies every matching one's sine by
 * its envelope and distance falloff. Both use CurrentTime, so switching the time scale setting
 * mid-shake shifts the ages of running shakes.
 */
#include "engine/render/CameraImpulseManager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

float SmoothStep(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float Envelope(const CameraImpulseManager::Impulse& impulse, float t) {
    if (t < 0.0f) return 0.0f;
    // The strict comparison skips this branch when attack is 0, avoiding a division by zero; decay
    // works alike. With attack 0, sustain 0.2 and decay 0.7, the envelope at 0.55 s is 0.5.
    if (t < impulse.attack) return SmoothStep(t / impulse.attack);
    t -= impulse.attack;
    if (t <= impulse.sustain) return 1.0f;
    t -= impulse.sustain;
    if (t < impulse.decay) return 1.0f - SmoothStep(t / impulse.decay);
    return 0.0f;
}

double Length(const CameraImpulseManager::Impulse& impulse) {
    return static_cast<double>(impulse.attack) + impulse.sustain + impulse.decay;
}

}  // namespace

CameraImpulseManager& CameraImpulseManager::Current() {
    return Runtime::Require().Service<CameraImpulseManager>();
}

double CameraImpulseManager::CurrentTime() const {
    const Runtime* runtime = Runtime::Current();
    if (!runtime) return 0.0;
    return ignoreTimeScale_ ? runtime->unscaledTime() : runtime->time();
}

void CameraImpulseManager::Add(Impulse impulse) {
    impulse.attack = std::max(0.0f, impulse.attack);
    impulse.sustain = std::max(0.0f, impulse.sustain);
    impulse.decay = std::max(0.0f, impulse.decay);
    impulse.startTime = CurrentTime();
    impulses_.push_back(impulse);
}

void CameraImpulseManager::Prune(double now) {
    std::erase_if(impulses_, [now](const Impulse& i) { return now - i.startTime > Length(i); });
}

Vector3 CameraImpulseManager::GetImpulseAt(Vector3 listenerPosition, int channelMask) {
    const double now = CurrentTime();
    Prune(now);
    Vector3 sum;
    for (const Impulse& impulse : impulses_) {
        if ((impulse.channel & channelMask) == 0) continue;
        float distance = (listenerPosition - impulse.origin).magnitude();
        // A shake 250 metres away with a dissipation distance of 1000 keeps 0.75 of its strength.
        // A distance of zero or less gives no reach, so that shake is never felt.
        float reach =
            impulse.dissipationDistance > 0.0f ? 1.0f - distance / impulse.dissipationDistance : 0.0f;
        if (reach <= 0.0f) continue;
        float t = static_cast<float>(now - impulse.startTime);
        float wave = std::sin(2.0f * Mathf::PI * impulse.frequency * t);
        sum += impulse.velocity * (wave * Envelope(impulse, t) * reach);
    }
    return sum;
}

// Prunes before counting, so finished shakes are left out even if nobody has queried since.
int CameraImpulseManager::activeCount() {
    Prune(CurrentTime());
    return static_cast<int>(impulses_.size());
}

}  // namespace engine
