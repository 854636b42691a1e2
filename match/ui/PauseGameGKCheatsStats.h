#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class GoalKeeperComponents;

// The goalkeeper's block of the developer cheat panel: display only, it names the scene's keeper and its
// sliders only write their labels.
class PauseGameGKCheatsStats : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> playerName;
    engine::Ref<engine::Slider> powerSlider;
    engine::Ref<engine::Label> powerValueLabel;
    engine::Ref<engine::Slider> distanceSlider;
    engine::Ref<engine::Label> distanceValueLabel;
    engine::Ref<engine::Slider> curvatureSlider;
    engine::Ref<engine::Label> curvatureValueLabel;

    engine::Ref<GoalKeeperComponents> currentKeeper;

protected:
    void Start() override;

private:
    engine::Routine Load();
};
