#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "match/field/PositionPair.h"
#include "match/shot/KickControllerBase.h"

class AttackerContainer;
class KickPositionController;
class SimulationPlayerBehaviour;
class WallController;

// The kick controller of the developer's shot harness: one attacker with fixed stats shoots from the arena's
// kick positions, endlessly; every shot returns to the same position, and buttons step through the positions
// (the previous ones on a stack) and put the wall up or down. No intro, no delay before the shot, no end.
class SimulationKickController : public KickControllerBase {
public:
    // Scene data.
    engine::Ref<KickPositionController> kickPositionController;
    engine::Ref<WallController> wallController;
    std::string simulationPlayer = "Male_Human";
    int kickVariantId = 1;  // entry of the kick speed table whose kick animation is played
    engine::Ref<AttackerContainer> attackerWorldContainer;
    engine::Ref<SimulationPlayerBehaviour> playerBehavior;
    engine::Ref<engine::Label> currentPositionInfoRef;
    engine::Ref<engine::Label> nextPositionInfoRef;
    engine::Ref<engine::Label> prevPositionInfoRef;
    engine::Ref<engine::Label> speedText;  // not used

    std::optional<PositionPair> currentPositionPair;
    std::vector<PositionPair> prevPositionsStack;  // the top is the back

    engine::Routine HandleIntroRoutine(engine::Ref<IntroController> introController) override;
    engine::Routine LoadCharacterSkinsRoutine() override;
    void OnStartCompleted() override;
    void Init(std::shared_ptr<GameModeData> gameModeData) override { (void)gameModeData; }
    void SelectAttackerInstance(std::shared_ptr<GameplayCharacterInstance>& instance) override;
    void AssignPositionsInKickData() override;
    engine::Routine PreShotDelay() override { co_return; }
    void ApplyKickAnimation() override;
    void ApplyAfterKickAnimation() override;
    void OnKickComplete() override { InitPositionData(0); }
    void ForfeitMatch() override {}

    // The buttons of the harness.
    void ToNextPosition();
    void ToPrevPosition();
    void SetWall();
    void DisableWall();

    // The position after `pair` in the arena's list, wrapping to the first; the first for none or a pair not
    // in the list; none when the list is empty.
    std::optional<PositionPair> GetNextDebugPosition(const std::optional<PositionPair>& pair) const;
    // "d=<distance>, a=<angle>" of the pair from the goal centre, each plus 0.05 and rounded half to even;
    // empty for none.
    std::string PositionText(const std::optional<PositionPair>& pair) const;
    void UpdatePositionTexts();

protected:
    void Start() override;

private:
    engine::Routine HandModelToInitialiser();
    engine::Routine StartWhenBallExists();
};
