#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "online/models/MatchRecords.h"

class ConfigMain;
class FreeKicksGameModeData;
class GoalkeeperMinigame;
class InGamePlayerTurnIndicator;
class InGameScoringFeedback;
class InGameTopBarPlayerScores;
class KickEventData;
class PlayerData;
class ShotSpeedIndicator;
enum class IntroGameType;
struct ShotResultData;

// The match HUD (panel InGame): the top-bar blocks, the turn banner, the shot messages, the intro match's
// task line, and the goalkeeper's side of every shot: on the opponent's shot it places and starts the save
// minigame where the ball will cross the goal plane; on the local player's shot it stands in for the
// opponent's save minigame with a skill drawn from the match's stream in a range set by the local player's
// career points. When the match ends it hands over to the mode's end screen. Handlers live from enable to
// disable.
class InGameUIPanel : public BaseUIPanel {
public:
    using CharacterPlaystyleProfile = Online::Server::Models::CharacterPlaystyleProfile;

    // The wait before the save widget shows on the opponent's shot (game seconds).
    static constexpr float MinigameShowDelaySeconds = 0.5f;

    // How long the opponent's-turn note holds, then fades (seconds).
    static constexpr float OpponentsTurnMessageSeconds = 0.5f;

    // Scene data.
    engine::Ref<InGameTopBarPlayerScores> localPlayerScore;
    engine::Ref<InGameTopBarPlayerScores> opponentScore;
    engine::Ref<ShotSpeedIndicator> shotSpeed;
    engine::Ref<InGamePlayerTurnIndicator> turnIndicator;
    engine::Ref<InGameScoringFeedback> scoringIndicator;
    engine::Ref<engine::Label> opponentsTurnIndicator;
    engine::Ref<engine::GameObject> ftueArea;  // shown only in the intro match
    engine::Ref<engine::Label> ftueTaskIndicator;
    std::vector<engine::Ref<engine::GameObject>> ftueProgressElements;  // one mark per task step
    engine::Ref<GoalkeeperMinigame> goalkeeperMinigame;
    // The scene runs the opponent's-turn watcher once the HUD is up.
    bool listenForInputOnOpponentsTurn = false;
    engine::Ref<engine::Canvas> canvas;  // the widget's canvas (its scale factor)
    std::shared_ptr<const ConfigMain> config;

    std::shared_ptr<FreeKicksGameModeData> matchModel;

    // The simulated skill's range for career points and the opponent's recorded playstyle (may be null),
    // held inside [0, 1] with the minimum not above the maximum whatever the server sent.
    static std::pair<float, float> SimulatedSkillRange(std::int64_t careerPoints,
                                                       const CharacterPlaystyleProfile* playstyle);
    // Where the widget of width `widgetWidth` (canvas units) goes for a screen point: its anchored position,
    // pulled in horizontally so that it stays fully on screen.
    static engine::Vector2 MinigamePosition(engine::Vector2 screenPoint, float screenWidth,
                                            float screenHeight, float scale, float widgetWidth);

    // The wait between the match's end and its end screen (game seconds); input stays blocked meanwhile.
    static constexpr float EndGameDelaySeconds = 2.0f;

    void Init(UIPanelOptionsPtr options) override;
    void InAnimationFinished() override;
    // The match is over: once per match, the end screen of its mode after the delay.
    void OnGameFinished();
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kick);
    void OnReadyToStartKick(std::shared_ptr<PlayerData> attacker);
    void OnPositionSelected(std::shared_ptr<KickEventData> kick);
    void OnBallMovementStarted(std::shared_ptr<KickEventData> kick);
    void OnShotResult(const ShotResultData& result);

    // The intro match's task line for the current round and phase.
    void RefreshFtueTask();
    // The task text and the first n progress marks (n held to the marks there are); only in the intro
    // match and its shooting or defending phase.
    void RefreshFtueTask(int round, bool onGoalScored, IntroGameType introGameType);
    // Shows the HUD's root unless the intro is in its shooting or defending phase.
    void RefreshContainerVisibilityDuringIntro();

    // A per-frame watcher the scene may start: a tap during the opponent's turn shows the note that it is
    // his turn.
    engine::Routine ListanForInputOnOpponentsTurn();
    engine::Routine ShowOpponentsTurnMessage(float duration);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowGoalkeeperMinigame(std::shared_ptr<KickEventData> kick);
    engine::Routine AddListeners();
    engine::Routine ShowEndGameWithDelay();
    void ShowEndScreen();
    void HideMinigame();
    bool IsIntroMatch() const;
    void SimulateOpponentSkill();

    bool endGameStarted_ = false;
    engine::RoutineHandle opponentsTurnWatcher_;
};
