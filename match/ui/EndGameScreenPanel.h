#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ui/BaseUIPanel.h"
#include "match/ui/EndGameMatchResult.h"
#include "match/ui/EndGamePlayerDetails.h"

class CharatcerSkinController;
class FreeKicksGameModeData;

// What both end-of-match screens share: the result block, both players' framing and their characters in
// win or lose poses in front of the versus cameras, the end sound and the continue button, which plays the
// curtain and goes back to the menu once, however often it is pressed.
class EndGameScreenPanel : public BaseUIPanel {
public:
    static constexpr float scoreAnimationDuration = 1.0f;
    static constexpr float inAnimationDuration = 0.35f;
    static constexpr float popInDuration = 0.25f;
    static constexpr const char* MainSkinId = "main";
    static constexpr const char* OpponentAltSkinId = "opponent_alt_skin";

    // Scene data.
    engine::Ref<EndGamePlayerDetails> leftPlayer;  // the local player
    engine::Ref<EndGamePlayerDetails> rightPlayer;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<EndGameMatchResult> endGameMatchResult;

    bool isLocalPlayerVictory = false;

    // The Initialiser's match when it is a free-kick match; null otherwise.
    static std::shared_ptr<FreeKicksGameModeData> CurrentMatch();
    // The opponent's skin: the alternative one when both players use the same character.
    static std::string OpponentSkin(const FreeKicksGameModeData& model);
    // The local player wins on a win or a draw; a forfeit counts for the opponent.
    static bool IsLocalVictory(const FreeKicksGameModeData& model);
    static void SetAnimationVariant(CharatcerSkinController* character, bool isWinning);

    // Bound to the continue button.
    void BackToMainMenu();
    bool IsLeaving() const { return leaving_; }

protected:
    // Result block, framing and the continue button hidden at scale 0; then the characters.
    void InitCommon(const std::shared_ptr<FreeKicksGameModeData>& model);
    // The navigation the menu takes once it opens; none here.
    virtual void BeforeLeaving() {}
    static void PopIn(engine::GameObject* object);

private:
    engine::Routine LoadCharacterModels(std::shared_ptr<FreeKicksGameModeData> model);

    bool leaving_ = false;
};
