#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

// What Stop does with the particles already out.
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// An effect's state: emitting particles at a rate for a duration (looping or once), each living a fixed
// lifetime, in game time (or unscaled time). Play, Stop, Pause and Clear act on the effects of the child
// objects too unless told otherwise. Particles are counted, not drawn: a drawing backend reads the state.
class ParticleSystem : public Behaviour {
public:
    ParticleSystem() = default;

    // ---- Settings ----
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds > 0.05f ? seconds : 0.05f; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds > 0.0f ? seconds : 0.0f; }
    // Particles per second while emitting.
    float rateOverTime() const { return rateOverTime_; }
    void SetRateOverTime(float rate) { rateOverTime_ = rate > 0.0f ? rate : 0.0f; }
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count) { maxParticles_ = count > 0 ? count : 0; }
    // Starts playing each time the object becomes active.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

    // ---- Control ----
    // Starts from the beginning when stopped; resumes when paused; nothing when already playing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the particles out now; playing goes on.
    void Clear(bool withChildren = true);
    // Puts count particles out at once (within maxParticles), playing or not.
    void Emit(int count);

    // ---- State ----
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(ages_.size()); }
    // Seconds into the current cycle of the duration.
    float time() const { return time_; }
    // Playing, or particles still out (on this effect or, with children, under it).
    bool IsAlive(bool withChildren = true) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F f);

    float duration_ = 5.0f;
    bool loop_ = true;
    float startLifetime_ = 5.0f;
    float rateOverTime_ = 10.0f;
    int maxParticles_ = 1000;
    bool playOnAwake_ = true;
    bool useUnscaledTime_ = false;

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    double emissionDebt_ = 0.0;
    std::vector<float> ages_;
};

}  // namespace engine
