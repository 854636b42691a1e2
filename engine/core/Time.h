#pragma once

namespace engine {

// Frame time of the running engine. Scaled values stand still at time scale 0; unscaled ones do not.
class Time {
public:
    static float deltaTime();          // scaled; inside FixedUpdate it is the fixed step
    static float unscaledDeltaTime();  // real frame time
    static float smoothDeltaTime() { return deltaTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);  // must be positive
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static double timeAsDouble();  // scaled game time since start
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double unscaledTimeAsDouble();  // sum of frame times
    static float unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }
    static double fixedTimeAsDouble();
    static float fixedTime() { return static_cast<float>(fixedTimeAsDouble()); }
    static double realtimeSinceStartupAsDouble();  // read from the clock now, not at frame start
    static float realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
    static int frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
