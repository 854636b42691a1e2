#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "frame/ui/UIPanelOptions.h"
#include "match/ui/EndGameScreenPanel.h"

// The end screen of tournament matches (panel TournamentEndGame): the result, both characters and the
// match's tournament score as the HUD computed it (the tournament's minimum after a forfeit); continue
// leaves the menu the intent to open the tournament screen.
class TournamentEndGameUIPanel : public EndGameScreenPanel {
public:
    // Scene data.
    engine::Ref<engine::Label> finalScoreText;

    void Init(UIPanelOptionsPtr options) override;
    void InAnimationFinished() override;

protected:
    void BeforeLeaving() override;
};
