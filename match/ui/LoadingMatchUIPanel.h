#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/BaseUIPanel.h"
#include "match/ui/LoadingMatchPlayerStats.h"
#include "match/ui/LoadingMatchVSText.h"
#include "match/ui/MatchPanelOptions.h"

class PlayerData;

// The menu's pre-match screen (panel LoadingMatchMenu): a spinner and the local player while the opponent
// is found and the arena loads, then the opponent with both players' stats, the game scene preloaded, a
// short look at the versus and the game scene activated. A failed search shows the error and goes back to
// the menu. It is opened right after the match-making started, with the match being found.
class LoadingMatchUIPanel : public BaseUIPanel {
public:
    static constexpr float spinnerSpeed = 250.0f;  // degrees per second
    static constexpr float readOpponentStatsDelay = 3.5f;
    static constexpr const char* MainSkinId = "main";
    static constexpr const char* OpponentAltSkinId = "opponent_alt_skin";
    static constexpr float panelSlideDuration = 0.2f;
    static constexpr float vsStepDuration = 0.25f;
    static constexpr float sidePanelDelay = 0.1f;

    // Scene data.
    engine::Ref<LoadingMatchPlayerStats> playerStats;
    engine::Ref<LoadingMatchVSText> vsText;
    engine::Ref<engine::Label> loadingText;
    engine::Ref<engine::Image> questionMark;
    engine::Ref<engine::RectTransform> leftPanel;
    engine::Ref<engine::RectTransform> rightPanel;
    engine::Ref<engine::GameObject> leftRenderTexture;
    engine::Ref<engine::GameObject> rightRenderTexture;
    engine::Ref<engine::GameObject> spinner;

    std::shared_ptr<LoadingMatchMenuOptions> options;

    void Init(UIPanelOptionsPtr options) override;
    void ShowEndpointErrorAndUnload();
    // The description of a failed tournament search, escaped where it carries the server's message.
    static std::string GetTournamentErrorText();

private:
    engine::Routine SearchForMatchSequence();
    engine::Routine AnimateLeftRightPanels(std::shared_ptr<PlayerData> localPlayer, float delay);
    engine::Routine LoadPlayerCharacter(std::string charId, std::string skinId, bool isLeft);
    void PrepareLeftRightPanels();
    void AnimateSpinner();
    void ShowQuestionMark();
    void ShowOpponent();
    void LoadOpponent(const PlayerData& opponent);
    void AnimateLoadingText(const std::string& text);
    void OnErrorAccepted();

    engine::RoutineHandle sequence_;
};
