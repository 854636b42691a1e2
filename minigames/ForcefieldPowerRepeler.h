#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class KickEventData;

// The power minigame's force field display: the speed to beat before each shot, "PASSED" when a shot beats
// it, denied when a slow shot is thrown back.
class ForcefieldPowerRepeler : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> visuals;
    engine::Ref<engine::Label> speedRequirementTextRef;
    float forceFieldSpeedThreshold = 0.0f;  // km/h
    std::shared_ptr<KickEventData> kickEventData;

    static constexpr float PassedLabelSeconds = 0.2f;

    void SetForceFieldThreshold(float kmh);
    void SetForcefieldSpeedRestrictionText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPositionSelected(std::shared_ptr<KickEventData> kick);
    void OnBallMovementStarted(std::shared_ptr<KickEventData> kick);
    void OnBallHitWall();
    void ShowLabel(bool shown);
};
