#pragma once

#include <functional>

#include "engine/core/Event.h"

// Hears the loadout manager's changes for a daily-challenge view while it is shown. The manager is held
// weakly: a reboot may retire it before the view lets go, and stopping then does nothing.
class DailyChallengeLoadoutListener {
public:
    // Replaces an earlier listening; without a loadout manager nothing is heard.
    void Listen(std::function<void()> onChange);
    void Stop() { subscription_.Reset(); }

private:
    engine::Subscription subscription_;
};
