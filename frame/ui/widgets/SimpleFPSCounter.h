#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

// A frame-rate label for developers: the mean of the last averageFromAmount frame rates (frames not yet
// seen count as 0), measured on the real frame time.
class SimpleFPSCounter : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> container;  // switched on while the counter shows
    engine::Ref<engine::Label> label;
    bool showFPS = false;
    int averageFromAmount = 30;  // below 1 counts as 1

    // Runtime.
    std::vector<std::int32_t> frameRateSamples;
    int averageCounter = 0;
    int currentAveraged = 0;

    // Flips showFPS and the container with it; the samples are kept.
    void Toggle();

protected:
    void Awake() override;
    void Update() override;

private:
    bool reportedMissing_ = false;
};
