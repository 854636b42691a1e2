#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "frame/spine/CallbackGenerics.h"
#include "minigames/KickControllerMinigameBase.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/TargetShotResult.h"

// The targets minigame: targets of three kinds move in front of the goal and the player has a few seconds
// per round to hit one; a shot hits at most one target, whose points are the shot's. A round ends with a
// shot or with the round timer running out.
class KickControllerMinigameTargets : public KickControllerMinigameBase {
public:
    using MinigameTargetsLevelData = MinigameLevelData<MinigameTargetsLevel>;

    // The hit test starts at this prediction from the end of the path (the first one on a shorter path).
    static constexpr int HitWindowPredictionFromEnd = 4;

    static inline GenericVoidDelegate<const TargetShotResult&> TargetShotResultEvent;

    std::vector<MinigameTargetsLevelData> allLevels;
    engine::Ref<MinigameTargetsLevel> activeLevel;
    engine::RoutineHandle checkTargetCollisionRunning;
    int roundScoreFromTargets = 0;
    TargetShotResult targetShotResult;

    static bool AreSpheresColliding(engine::Vector3 c1, float r1, engine::Vector3 c2, float r2);
    static bool AreSpherePolygonColliding(engine::Vector3 centre, float radius,
                                          const std::vector<engine::Ref<engine::Transform>>& points);
    // The active level of the scene's targets controller, else the scene's first active targets level.
    static MinigameTargetsLevel* SceneLevel();

    void OnKickTimeout();
    void ProcessResultForVisualFeedback(const TargetShotResult& result);

    void OnStartCompleted() override;
    void Init(std::shared_ptr<GameModeData> gameModeData) override;
    void AssignPositionsInKickData() override;
    void InitPositionData(int round) override;
    void PreCheckWorldCollisions() override;
    void RegisterResult(ShotResult result) override;

protected:
    void RegisterResultNow(ShotResult result) override;
    GameModeType MinigameMode() const override { return GameModeType::Minigame_Targets; }
    int NextTurnRound() const override { return 0; }
    void OnTutorialAlreadySeen() override;
    void OnTutorialDone() override;
    bool WaitEndOfFrameAfterGate() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckTargetCollisions(std::shared_ptr<KickEventData> kick);

    static inline engine::Ref<KickControllerMinigameTargets> sceneController_;
};
