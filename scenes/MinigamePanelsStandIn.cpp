/*
 * Counts each opening of a minigame panel and writes the win or loss verdict, and finds panels by
 * id, giving null for an unknown one.
 */
#include "scenes/MinigamePanelsStandIn.h"

#include "minigames/MinigamePanelOptions.h"

void MinigamePanelStandIn::Init(UIPanelOptionsPtr options) {
    openedWith = options;
    ++opens;
    if (engine::Label* shown = title.Get())
        if (auto verdict = UIPanelOptions::OptionsAs<MinigamesEndGameUiPanelOptions>(options))
            shown->SetText(verdict->isWin ? "WON" : "LOST");
}

BaseUIPanel* MinigamePanelsStandIn::GetPanel(UIPanel panel) {
    const auto found = panels.find(panel);
    return found == panels.end() ? nullptr : found->second.Get();
}
