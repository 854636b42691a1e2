#pragma once

// Frame time that ignores the engine's time scale, for animations that must run at normal speed while the
// game is slowed down. Both are 0 while the time scale is below 0.01 (paused).
class TimeUtils {
public:
    static float UnscaledDeltaTime();
    static float FixedUnscaledDeltaTime();
};
