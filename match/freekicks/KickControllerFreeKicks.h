#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "match/model/KickEventData.h"
#include "match/shot/IIntroSkipper.h"
#include "match/shot/KickControllerBase.h"

class AttackerContainer;
class FreeKicksGameModeData;
class KickPositionController;
class WallController;

// The kick controller of league, tournament and intro matches: both attackers, the intro, turns alternating
// between the local player and the bot as the match model says, each turn's spots and wall, the wait
// before the run-up (the accuracy display or the save minigame), every outcome handed to the rules and the
// HUD, and the end of the match or a forfeit reported to the match-making.
//
// Once the model is finished or forfeited, a late outcome (a ball still in flight at a forfeit, a time-out
// after the last kick) only reaches the shot's record: the match is reported once and ends once.
class KickControllerFreeKicks : public KickControllerBase, public IIntroSkipper {
public:
    // Scene data.
    engine::Ref<KickPositionController> kickPositionController;
    engine::Ref<WallController> wallController;
    engine::Ref<AttackerContainer> playerWorldContainer;
    engine::Ref<AttackerContainer> botWorldContainer;

    std::shared_ptr<FreeKicksGameModeData> freeKicksMatchModel;
    std::shared_ptr<GameplayCharacterInstance> playerInstance;
    std::shared_ptr<GameplayCharacterInstance> botInstance;

    // The model's current round, 0-based.
    int roundIndex() const;

    engine::Routine HandleIntroRoutine(engine::Ref<IntroController> introController) override;
    engine::Routine LoadCharacterSkinsRoutine() override;
    void OnStartCompleted() override;
    void Init(std::shared_ptr<GameModeData> gameModeData) override;
    void SelectAttackerInstance(std::shared_ptr<GameplayCharacterInstance>& instance) override;
    void AssignPositionsInKickData() override;
    void InitPositionData(int round) override;
    engine::Routine PreShotDelay() override;
    void ApplyAfterKickAnimation() override;
    void OnKickComplete() override;
    void RegisterResult(ShotResult result) override;
    void ForfeitMatch() override;

    void OnKickTimeout();
    void OnGoalkeeperMinigame(float result);
    void RecordKickData(const KickEventData& kick);
    bool Action_SkipIntro() override;
    void IntroStageCallback(int stage);

    // The wait before the run-up of this turn, in seconds (before the frame-time margin).
    float PreShotWaitSeconds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsLocalTurn() const;
    bool MatchIsOver() const;
};
