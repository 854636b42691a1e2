/*
 * Passes each time query and setting straight to the Runtime, which holds the values; nothing is
 * cached here, and each call looks the Runtime up again through Require.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

float Time::deltaTime() {
    return Runtime::Require().deltaTime();
}
float Time::unscaledDeltaTime() {
    return Runtime::Require().unscaledDeltaTime();
}
float Time::timeScale() {
    return Runtime::Require().timeScale();
}
void Time::SetTimeScale(float scale) {
    Runtime::Require().SetTimeScale(scale);
}
float Time::fixedDeltaTime() {
    return Runtime::Require().fixedDeltaTime();
}
void Time::SetFixedDeltaTime(float step) {
    Runtime::Require().SetFixedDeltaTime(step);
}
float Time::maximumDeltaTime() {
    return Runtime::Require().maximumDeltaTime();
}
void Time::SetMaximumDeltaTime(float seconds) {
    Runtime::Require().SetMaximumDeltaTime(seconds);
}
// The double is the source, and the header's float version narrows it. At 131072 seconds, about 36
// hours, neighbouring floats are 1/64 s apart, roughly a frame at 60 per second.
double Time::timeAsDouble() {
    return Runtime::Require().time();
}
double Time::unscaledTimeAsDouble() {
    return Runtime::Require().unscaledTime();
}
double Time::fixedTimeAsDouble() {
    return Runtime::Require().fixedTime();
}
double Time::realtimeSinceStartupAsDouble() {
    return Runtime::Require().realtimeSinceStartup();
}
int Time::frameCount() {
    return Runtime::Require().frameCount();
}
bool Time::inFixedTimeStep() {
    return Runtime::Require().inFixedStep();
}

}  // namespace engine
