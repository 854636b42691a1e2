#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "frame/ui/BaseUIPanel.h"
#include "online/models/MatchRecords.h"

class ConfigMain;
class FreeKicksGameModeData;
class GoalkeeperMinigame;
class KickEventData;
class PlayerData;

// The match HUD (panel InGame). This part of it runs the goalkeeper's side of every shot: on the
// opponent's shot it places and starts the save minigame where the ball will cross the goal plane; on the
// local player's shot it stands in for the opponent's save minigame with a skill drawn from the match's
// stream in a range set by the local player's career points. Handlers live from enable to disable.
class InGameUIPanel : public BaseUIPanel {
public:
    using CharacterPlaystyleProfile = Online::Server::Models::CharacterPlaystyleProfile;

    // The wait before the save widget shows on the opponent's shot (game seconds).
    static constexpr float MinigameShowDelaySeconds = 0.5f;

    // Scene data.
    engine::Ref<GoalkeeperMinigame> goalkeeperMinigame;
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
    // The match is over: once per match, the end screen of its mode after the delay.
    void OnGameFinished();
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kick);
    void OnReadyToStartKick(std::shared_ptr<PlayerData> attacker);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowGoalkeeperMinigame(std::shared_ptr<KickEventData> kick);
    engine::Routine ShowEndGameWithDelay();
    void ShowEndScreen();
    void HideMinigame();
    void SimulateOpponentSkill();

    bool endGameStarted_ = false;
};
