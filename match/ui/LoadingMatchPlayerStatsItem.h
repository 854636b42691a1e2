#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "online/models/CharacterRecords.h"

class PlayerData;

// One stat bar of the versus screen: the bar grows from the player's side to the value, the number counts
// up, and the bar takes the colour band of the value (below 40, below 70, the rest).
class LoadingMatchPlayerStatsItem : public engine::Behaviour {
public:
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;

    static constexpr float animationDuration = 0.75f;
    static constexpr float labelFadeDuration = 0.25f;
    static constexpr int lowStatValue = 40;
    static constexpr int highStatValue = 70;

    // Scene data.
    CharacterStatEnum myStat = CharacterStatEnum::Power;
    engine::Ref<engine::Label> statLabel;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::Image> whiteBackground;
    engine::Vector2 bgSizeAnchors{0.3f, 1.0f};  // bar length at value 0 and at value 100
    engine::Color step1Color{0.85f, 0.3f, 0.25f, 1.0f};
    engine::Color step2Color{0.95f, 0.75f, 0.2f, 1.0f};
    engine::Color step3Color{0.3f, 0.8f, 0.35f, 1.0f};
    engine::Ref<engine::GameObject> step1Bg;
    engine::Ref<engine::GameObject> step2Bg;
    engine::Ref<engine::GameObject> step3Bg;

    std::int32_t currentValue = 0;
    std::int32_t targetValue = 0;
    bool isLeft = false;

    // The band of a value: 1 below 40, 2 below 70, 3 from 70.
    static int Band(std::int32_t value);
    // The bar's length in anchor units for the value (clamped to 0..100).
    static float BarExtent(std::int32_t value, engine::Vector2 sizeAnchors);

    void LoadStatAnimated(const PlayerData& player, float delay);
    void LoadStatAnimated(std::int32_t value, float delay);
    void SetWhiteBGColor(std::int32_t amount);
    bool IsAnimating() const { return runningAnimation_.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence runningAnimation_;
};
