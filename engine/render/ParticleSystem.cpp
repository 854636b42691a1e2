/*
 * Simulates an effect as a list of particle ages plus a clock and three flags: playing, paused and
 * emitting. The control methods set flags, on this effect or across its children, and Update then
 * ages, removes and emits particles. Playing outlasts emitting, so an effect stops only when its
 * last particle has expired.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (s.playing_) return;
        // A resumed effect keeps its clock and its fraction of a particle; only a fresh start
        // resets them.
        if (!s.paused_) {
            s.time_ = 0.0f;
            s.emissionDebt_ = 0.0;
        }
        s.playing_ = true;
        s.paused_ = false;
        s.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        s.emitting_ = false;
        s.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.ages_.clear();
        // Stopped once the last particle is gone.
        s.playing_ = !s.ages_.empty();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        if (!s.playing_) return;
        s.playing_ = false;
        s.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.ages_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // The limit is tested before each particle, so a request that doesn't fit is cut short and the
    // rest is dropped.
    for (int i = 0; i < count && particleCount() < maxParticles_; ++i) ages_.push_back(0.0f);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren || !gameObject()) return playing_ || !ages_.empty();
    for (const ParticleSystem* s : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (s->playing_ || !s->ages_.empty()) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_) Play(false);
}

void ParticleSystem::Update() {
    // Particles from Emit still age on an effect that isn't playing, unless it is paused.
    if (paused_ || (!playing_ && ages_.empty())) return;
    const Runtime& runtime = Runtime::Require();
    const float dt = useUnscaledTime_ ? runtime.unscaledDeltaTime() : runtime.deltaTime();
    // Ageing runs before emission, so a new particle starts its first frame at age 0.
    for (float& age : ages_) age += dt;
    std::erase_if(ages_, [this](float age) { return age >= startLifetime_; });
    if (playing_ && emitting_) {
        time_ += dt;
        emissionDebt_ += static_cast<double>(rateOverTime_) * dt;
        int due = static_cast<int>(emissionDebt_);
        // The fraction carries over: at 10 per second and 0.016 s frames the debt grows by 0.16,
        // reaches 1.12 on the seventh frame, emits one and keeps 0.12.
        emissionDebt_ -= due;
        Emit(due);
        if (time_ >= duration_) {
            if (loop_) {
                // Subtracting keeps the overshoot: 5.02 s into a 5 s cycle becomes 0.02, so loops
                // don't drift.
                time_ -= duration_;
            } else {
                time_ = duration_;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && ages_.empty()) playing_ = false;
}

}  // namespace engine
