#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "match/field/AttackerBehaviourBase.h"
#include "match/field/BotShotTargetting.h"
#include "match/field/FakeInputData.h"
#include "match/shot/IBotShooter.h"

class WallController;

// The opponent's attacker: on its turn it waits a human-looking moment, then asks its targetting for an aim
// point and a simulated swipe and starts the kick through the initialiser, as a drawn line would. Its
// swipe path bends the shot in place of a drawn line. Main thread only.
class AttackerBehaviourBot : public AttackerBehaviourBase, public IBotShooter {
public:
    // Scene data.
    engine::Ref<WallController> wallController;

    std::optional<BotShotTargetting> botShotTargetting;  // built in OnInit
    std::int64_t careerRating = 0;                       // the local player's career points at the start

    void OnInit() override;
    void OnReadyToStartKick(engine::Ref<BallController> ballController,
                            std::shared_ptr<KickEventData> kickEventData) override;
    // The bot draws no line: asking for one is a broken invariant.
    std::vector<engine::Vector2> GetScreenPoints(const KickEventData& kickEventData) override;
    void OnKickStarted() override {}
    engine::Vector3 GetKickTargetPosition(engine::Vector3 ballPosition) override;
    float GetCurrentAccuracy() override;
    // A fresh draw speed on every call, times the raw power.
    float GetCurrentPower() override;
    float GetCurrentCurve() override;
    float GetDrawingSpeed() override;
    float GetCurveWidth() override;
    engine::Vector3 PlayerPositionOffset() const override;
    engine::Vector3 PlayerRotationOffset() const override;

    FakeInputData GetFakeInputDataForBots(const KickEventData& kickEventData);
    std::vector<engine::Vector3> GetSimulatedBezierCurve(const KickEventData& kickEventData) override;

    // Kicks of this attacker started so far (each through the initialiser).
    int kicksStarted = 0;

private:
    engine::Routine DelayedKick(engine::Ref<BallController> ballController,
                                std::shared_ptr<KickEventData> kickEventData);
    BotShotTargetting& Targetting();
};
