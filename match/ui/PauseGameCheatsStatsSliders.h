/*
 * Declares a block of sliders that knows how to display a player's stats but does not change them
 * itself: the new value is handed to whoever set the callback.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "online/models/CharacterRecords.h"

class PlayerData;

// One player's three stat sliders on the developer cheat panel; a moved slider reports the player, the stat
// and the new whole value.
class PauseGameCheatsStatsSliders : public engine::Behaviour {
public:
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;
    using StatSliderChanged = std::function<void(std::shared_ptr<PlayerData>, CharacterStatEnum, int)>;

    // Scene data.
    engine::Ref<engine::Label> playerName;
    engine::Ref<engine::Slider> powerSlider;
    engine::Ref<engine::Label> powerValueLabel;
    engine::Ref<engine::Slider> accuracySlider;
    engine::Ref<engine::Label> accuracyValueLabel;
    engine::Ref<engine::Slider> curvatureSlider;
    engine::Ref<engine::Label> curvatureValueLabel;

    // Holds a single receiver, so a new assignment replaces the earlier one. While it is empty, a
    // moved slider only updates its label.
    StatSliderChanged OnStatSliderChanged;
    // Null until LoadPlayer is given a player; passed to the callback as it is.
    std::shared_ptr<PlayerData> myPlayer;

    void LoadPlayer(std::shared_ptr<PlayerData> player);
    // The three handlers differ only in the label and stat they pair; they need the one-float
    // signature to serve as slider listeners.
    void OnPowerChanged(float v) { Changed(powerValueLabel, CharacterStatEnum::Power, v); }
    void OnAccuracyChanged(float v) { Changed(accuracyValueLabel, CharacterStatEnum::Accuracy, v); }
    void OnCurvatureChanged(float v) { Changed(curvatureValueLabel, CharacterStatEnum::Curvature, v); }

protected:
    void Awake() override;

private:
    void Changed(const engine::Ref<engine::Label>& label, CharacterStatEnum stat, float v);
};
