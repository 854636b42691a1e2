#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// One shot's mark in the minigame score block: neutral until the shot's result, then a success or a miss
// colour. It pops in when the block is set up.
class MinigameShotIndicator : public engine::Behaviour {
public:
    static constexpr engine::Color NeutralColor{1.0f, 1.0f, 1.0f, 0.35f};
    static constexpr engine::Color SuccessColor{0.36f, 0.9f, 0.45f, 1.0f};
    static constexpr engine::Color FailColor{0.95f, 0.3f, 0.3f, 1.0f};

    // Scene data.
    engine::Ref<engine::Image> icon;

    // None until SetResult.
    std::optional<bool> result;

    void AnimateIn(float delay);
    void SetResult(bool success);
};
