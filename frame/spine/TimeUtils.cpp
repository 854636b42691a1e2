/*
 * Divides the engine's frame and fixed steps by the time scale: a step of 0.01 at scale 0.5 gives
 * 0.02. The early zero also prevents dividing by a scale of 0.
 */
#include "frame/spine/TimeUtils.h"

#include "engine/core/Time.h"

namespace {

constexpr float kPausedTimeScale = 0.01f;

}  // namespace

float TimeUtils::UnscaledDeltaTime() {
    float scale = engine::Time::timeScale();
    return scale < kPausedTimeScale ? 0.0f : engine::Time::deltaTime() / scale;
}

float TimeUtils::FixedUnscaledDeltaTime() {
    float scale = engine::Time::timeScale();
    return scale < kPausedTimeScale ? 0.0f : engine::Time::fixedDeltaTime() / scale;
}
