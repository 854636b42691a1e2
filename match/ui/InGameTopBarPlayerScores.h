#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"

class InGameTopBarPlayerScoreShot;
class PlayerData;

// One player's block of the match's top bar: name, goals, a mark per regular round and the single
// sudden-death mark, and the highlight while the player is on turn. It switches to the sudden-death mark at
// the first turn of the sudden-death rounds and clears that mark after each level pair of shots.
class InGameTopBarPlayerScores : public engine::Behaviour {
public:
    // The wait while the regular marks shrink away, then before the sudden-death mark comes in (seconds).
    static constexpr float RegularMarksOutSeconds = 0.21f;
    static constexpr float ShootoutMarkInDelaySeconds = 0.1f;

    // Scene data.
    engine::Ref<engine::Label> playerName;
    engine::Ref<engine::Label> playerScore;
    engine::Ref<engine::GameObject> portraitContainer;
    engine::Ref<engine::GameObject> highlightContainer;
    engine::Ref<engine::GameObject> playerPortrait;  // look only
    engine::Ref<engine::GameObject> shotIndicatorContainer;
    engine::Ref<engine::GameObject> shootoutIndicatorContainer;
    std::string shotIndicatorPrefab;  // template of one mark

    std::vector<engine::Ref<InGameTopBarPlayerScoreShot>> shotIndicators;
    std::vector<engine::Ref<InGameTopBarPlayerScoreShot>> shootOutIndicators;
    std::shared_ptr<PlayerData> myPlayer;
    int playerScoreValue = 0;
    bool showingShootoutUI = false;

    void Init(std::shared_ptr<PlayerData> player, int shotCount);
    void SetShotResult(int index, bool success);
    void SetShooutResult(int index, bool success);
    void ResetShootoutResults();
    void DoInAnimation();
    void OnReadyToStartKick(std::shared_ptr<PlayerData> attacker);
    void StartTurnHighlight();
    void StopTurnHighlight();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitShotIndicators(int shotCount);
    void InitShooutOutIndicators();
    InGameTopBarPlayerScoreShot* GetShot(engine::GameObject* parent);
    void CheckShootouts();
    void CountGoal(bool success);
    engine::Routine SwitchToShootoutUI();
    engine::Routine AnimateOutRegularShots();
    void Highlight(float scale, bool shown);
};
