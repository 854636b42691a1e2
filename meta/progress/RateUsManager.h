#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"

class RateUsPopupBehaviour;

// Asks the player to rate the game when the main menu opens after a won match, once enough league matches
// were won and not again before the configured number of days. Four or five stars go on to the store's
// review; every answer is sent to the server and kept in the cached profile's rating record. Main thread
// only.
//
// A review that cannot even be requested (a build without a store) still records when the player was
// asked, locally as on the server, so the prompt waits its days instead of returning at every menu entry.
// Menu entries close together ask once: no check starts while another runs or the popup is up.
class RateUsManager : public PersistentSingleton<RateUsManager> {
public:
    // Set when a free-kick match finishes: the local player scored more.
    bool isLastGameWin = false;

    void OnEnterMainMenu();
    // Whole days since the player was last asked; a stamp that is no date counts as never asked.
    static std::int64_t DaysSinceLastAsked(std::int64_t lastRequestedRateUs);

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine WaitForManagersAndCheck();
    engine::Routine ShowRatingPopupAndroid(int ratedStars);
    // Sends the answer (not awaited) and, when keepLocally, writes it into the cached rating record.
    static void RecordAnswer(int stars, int rated, bool keepLocally);

    bool listening_ = false;
    engine::RoutineHandle check_;
    engine::Ref<RateUsPopupBehaviour> popup_;
};
