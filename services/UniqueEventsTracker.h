#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/spine/PersistentSingleton.h"

// One-shot attribution events: each milestone goes to every channel (the social platform, the attribution
// service, analytics) once per account, and the backend records it in the account's attribution profile,
// whose sent list the login brings. Nothing is stored on the device. Until a login has brought that profile
// there is nothing to record against, so an event then goes nowhere and counts as not sent.
class UniqueEventsTracker : public PersistentSingleton<UniqueEventsTracker>, public IUniqueEvents {
public:
    // True when the event went out now; false when it had gone out before, or without an attribution
    // profile. The id enters the sent list at once, so a second call in this session answers false even if
    // the backend never hears of the first.
    bool TrackUniqueEvent(Events event) override;

    // After a won league match: the lowest career-points threshold (10 to 200 in steps of 10) the player
    // has reached and not yet reported goes out; at most one per check, none above 200 points.
    static void CheckCareerThresholds();

    // The name every channel knows the event by: its member name, or its id in digits.
    static std::string EventName(Events event);

protected:
    void OnAwake() override;
    void ResetInstance() override {}
    void OnSingletonDestroy() override;

private:
    engine::Routine StartUp();
};
