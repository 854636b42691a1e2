#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "match/field/AttackerBehaviourBase.h"

class LineDrawingController;

// The attacker of the shot harness: the drawn line with fixed stats (0..100 each), right-footed.
class SimulationPlayerBehaviour : public AttackerBehaviourBase {
public:
    // Scene data.
    engine::Ref<LineDrawingController> lineDrawingController;
    int Power = 50;
    int Accuracy = 50;
    int Curvature = 50;

    std::vector<engine::Vector2> GetScreenPoints(const KickEventData& kickEventData) override;
    void OnKickStarted() override {}
    // The harness never aims for a bot.
    engine::Vector3 GetKickTargetPosition(engine::Vector3 ballPosition) override;
    float GetCurrentAccuracy() override { return static_cast<float>(Accuracy); }
    float GetCurrentPower() override { return GetDrawingSpeed() * static_cast<float>(Power); }
    float GetCurrentCurve() override { return CurvatureRemap(); }
    float GetDrawingSpeed() override;
    float GetRawStatValue(CharacterStatEnum statType) const override;
    float GetCharacterPowerStat() const override { return static_cast<float>(Power); }
    float GetCurveWidth() override;

protected:
    void Awake() override { rightFooted = true; }
};
