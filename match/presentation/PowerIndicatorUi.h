#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ui/widgets/ProgressBar.h"

class ConfigMain;
class KickEventData;

// The HUD's power bar: empty at each new kick spot, filled with the shot's speed in km/h once the shot is
// computed, hidden a moment after the ball leaves.
class PowerIndicatorUi : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<ProgressBar> powerProgressBar;  // a child: hiding it keeps this component listening
    std::shared_ptr<const ConfigMain> config;
    float disabledTimeSeconds = 0.5f;

    engine::RoutineHandle delayedDisable;

    void Init();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kickEventData);
    void OnPositionSelected(std::shared_ptr<KickEventData> kickEventData);
    void OnBallMovementStarted(std::shared_ptr<KickEventData> kickEventData);
    void StopHide();
    void ShowBar(bool shown);
    engine::Routine HideDelayed();
};
