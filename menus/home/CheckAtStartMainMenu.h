#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "online/models/ProfileRecords.h"

// Each menu entry runs one ordered pass that may lead the player somewhere: the next tutorial step
// (character menu, change name, missions, battle pass, tournament, daily challenge) or the last division
// period's result; when nothing fires it offers the gear tutorial. Also offers the play-button step when a
// menu is closed, and the gear tutorial each time the home bag panel opens after the first pass.
//
// Every wait for a manager is bounded: a manager that never appears or never loads would otherwise stop
// the pass for the life of the scene. After the bound that check counts as not fired (logged), and the pass
// goes on. A check whose managers or profile parts are missing does not fire.
class CheckAtStartMainMenu : public engine::Behaviour {
public:
    using FtueStep = Online::Server::Models::FtueStep;

    static constexpr std::string_view LogTag = "[MenuChecks] ";
    // Scene data: unscaled seconds one wait of the pass may take.
    float maxWaitSeconds = 20.0f;

    // True until the first pass of this scene has ended.
    bool sceneFirstPass = true;
    // Passes started and ended since the component was made (tests and logs).
    int passesStarted = 0;
    int passesEnded = 0;

    void OnEnterMainMenu();
    void OnCloseMainMenuPanel();
    void OnMainMenuPressed();

    // The checks, each true when it fired.
    static bool CheckUnlockCharacter();
    static bool CheckFtueChangeName();
    static bool CheckFtueShowMissions();
    static bool CheckFtueShowBattlePass();
    static bool CheckFtueShowTournament();
    static bool CheckFtueShowDailyChallenge();
    static bool CheckDivisionCompleted();
    static bool TriggerSecondaryFtues();
    static bool CheckPlayButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine WaitAndCheck();
    // Waits until `ready` holds or the bound has passed; `reached` tells which.
    engine::Routine WaitBounded(bool (*ready)(), std::string_view what, bool& reached);
    void Unsubscribe();
};
