/*
 * Drives a runtime frame by frame on a manual clock. The stepping overloads all end in
 * Step(float), which moves the clock and then runs one runtime step; LoadScene starts an
 * asynchronous load and steps until it is done.
 */
#include "engine/testing/Harness.h"

#include <stdexcept>

namespace engine::testing {

Harness::Harness(float defaultStep)
    : clock_(std::make_shared<ManualClock>()),
      runtime_(std::make_unique<Runtime>(clock_)),
      defaultStep_(defaultStep) {}

Harness::~Harness() {
    runtime_.reset();
}

void Harness::Step() {
    Step(defaultStep_);
}

void Harness::Step(float dt) {
    clock_->Advance(dt);
    runtime_->Step();
}

void Harness::StepFrames(int frames) {
    StepFrames(frames, defaultStep_);
}

void Harness::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool Harness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    return StepUntil(condition, maxFrames, defaultStep_);
}

bool Harness::StepUntil(const std::function<bool()>& condition, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step(dt);
    }
    // The last frame may have made it true; with maxFrames 0 this is the only check.
    return condition();
}

void Harness::StepSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.99 s at a step of 1/60 is 59.4, plus 0.5 and cut
    // gives 59.
    const int frames = static_cast<int>(seconds / defaultStep_ + 0.5);
    StepFrames(frames);
}

Scene Harness::LoadScene(const std::string& name, LoadSceneMode mode) {
    AsyncOperationPtr op = SceneManager::LoadSceneAsync(name, mode);
    if (!op) throw std::invalid_argument("scene '" + name + "' is not registered");
    if (!StepUntil([&] { return op->isDone(); }, 100))
        throw std::runtime_error("scene '" + name + "' did not load");
    return SceneManager::GetSceneByName(name);
}

}  // namespace engine::testing
