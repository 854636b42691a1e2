/*
 * Stores recent frame rates in a ring buffer and writes their rounded mean to the label. Awake has
 * to size the buffer before Update indexes it, and averageFromAmount must keep that value
 * afterwards, as it is both the divisor and the wrap-around point.
 */
#include "frame/ui/widgets/SimpleFPSCounter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void SimpleFPSCounter::Awake() {
    if (averageFromAmount < 1) {
        engine::Log::Warning("SimpleFPSCounter: averageFromAmount " + std::to_string(averageFromAmount) +
                             " is below 1; averaging over 1 frame");
        averageFromAmount = 1;
    }
    if (engine::GameObject* shown = container.Get()) shown->SetActive(showFPS);
    frameRateSamples.assign(static_cast<std::size_t>(averageFromAmount), 0);
}

void SimpleFPSCounter::Toggle() {
    showFPS = !showFPS;
    if (engine::GameObject* shown = container.Get()) shown->SetActive(showFPS);
}

void SimpleFPSCounter::Update() {
    if (!showFPS) return;
    const float frameTime = engine::Time::unscaledDeltaTime();
    // A frame that took no time has no rate to show.
    if (!(frameTime > 0.0f)) return;
    // Overwrites the oldest sample once the buffer is full; a frame of 0.02 s stores 50.
    frameRateSamples[static_cast<std::size_t>(averageCounter)] = engine::Mathf::RoundToInt(1.0f / frameTime);
    std::int64_t sum = 0;
    for (std::int32_t sample : frameRateSamples) sum += sample;
    // Divides by the full size from the start: three samples of 60 among 30 slots show 180 / 30 =
    // 6.
    currentAveraged =
        engine::Mathf::RoundToInt(static_cast<float>(sum) / static_cast<float>(averageFromAmount));
    averageCounter = (averageCounter + 1) % averageFromAmount;
    if (engine::Label* text = label.Get()) {
        text->SetText(std::to_string(currentAveraged));
    } else if (!reportedMissing_) {
        engine::Log::Error("SimpleFPSCounter: no label");
        reportedMissing_ = true;
    }
}
