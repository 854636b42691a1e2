#pragma once

#include <cstdint>
#include <memory>

#include "frame/ui/UIPanelOptions.h"
#include "match/model/FreeKicksGameModeData.h"

// What the pre-match loading screen (panel LoadingMatchMenu) is opened with: the match being found. The
// league carousel and the tournament menu build it.
class LoadingMatchMenuOptions : public UIPanelOptions {
public:
    std::shared_ptr<FreeKicksGameModeData> gameModeData;
};

// What the tournament end screen (panel TournamentEndGame) is opened with: the match's tournament score, or
// the tournament's minimum after a forfeit.
class TournamentEndgamePopupOptions : public UIPanelOptions {
public:
    std::int32_t finalScore = 0;
};
