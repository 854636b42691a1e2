#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine::testing {

// Owns an engine runtime on a hand-driven clock. Every frame advances the clock by the given step first,
// so a test decides exactly what each frame's delta is.
class Harness {
public:
    explicit Harness(float defaultStep = 1.0f / 60.0f);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& runtime() { return *runtime_; }
    ManualClock& clock() { return *clock_; }

    void Step();
    void Step(float dt);
    void StepFrames(int frames);
    void StepFrames(int frames, float dt);
    // Steps until the condition holds (checked before each frame); false if it never did within maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000);
    bool StepUntil(const std::function<bool()>& condition, int maxFrames, float dt);
    void StepSeconds(double seconds);

    // Loads a registered scene and steps until it is active.
    Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

private:
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<Runtime> runtime_;
    float defaultStep_;
};

}  // namespace engine::testing
