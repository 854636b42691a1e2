#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/EventMenuOptions.h"
#include "menus/events/EventSubMenu.h"
#include "menus/events/EventSubMenuButton.h"

// The events screen (panel EventMenu): one tournament row, one row per running battle pass and the daily
// challenges row; each opens its sub-menu inside this screen. The list is rebuilt on every showing once the
// tournament and mission managers are loaded, and the tournament row follows the tournament's state.
class EventMenu : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::Transform> listContainer;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<EventSubMenuButton> tournamentButton;
    engine::Ref<EventSubMenuButton> dailyChallengesButton;
    engine::Ref<engine::GameObject> listSeparatorActive;
    engine::Ref<engine::GameObject> listSeparatorUpcoming;
    engine::Ref<EventSubMenu> tournamentSubMenu;
    engine::Ref<EventSubMenu> battlePassSubMenu;
    engine::Ref<EventSubMenu> dailyChallengesSubMenu;
    // How long the screen waits for the managers behind its spinner before it gives up with an error.
    float managersWaitSeconds = 20.0f;

    std::vector<engine::Ref<EventSubMenuButton>> battleButtons;
    engine::Ref<engine::GameObject> battleButtonPlaceholder;
    bool registeredForCallbacks = false;
    std::shared_ptr<EventMenuOptions> eventMenuOptions;

    void Init(UIPanelOptionsPtr options) override;
    void EscapeButtonAction() override;
    void OnPanelClosed() override;

    // Tutorial overlays' buttons.
    void OnTournamentFTUEClick();
    void OnBattlePassFTUEClick();
    void OnDailyChallengeGeneralFTUEClick();

protected:
    void OnDestroy() override;

private:
    engine::Routine WaitForManagers();
    engine::Routine WaitAndUpdate();
    engine::Routine WaitAndScroll(float value);
    void ShowEvents();
    void ShowTournament();
    void ShowDailyChallengesButton();
    void MoveToUpcoming();
    void DestroyBattleButtons();
    void Listen(bool listen);
    void OnTournamentStateUpdated();

    engine::RoutineHandle waitForManagers_;
    bool tutorialPointerPlaced_ = false;
};
