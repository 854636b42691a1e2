#pragma once

#include <string_view>

#include "frame/spine/InstalledInterface.h"

// The privacy gate as the layers below the platform services see it: nothing that talks to an outside
// service starts before the checks are complete. The consent manager installs it while it lives.
class IPrivacyGate : public InstalledInterface<IPrivacyGate> {
public:
    // The preference the terms box writes when the player accepts the terms; only its presence counts.
    static constexpr std::string_view TosKey = "TOS";

    virtual ~IPrivacyGate() = default;

    // Set once, never cleared.
    virtual bool HasCompletedPrivacyChecks() const = 0;
    // The consent form is on screen and waits for the player: time spent there is the player's, so bounded
    // waits of the start-up do not count it.
    virtual bool IsWaitingForPlayer() const = 0;

    // The gate exists and is open.
    static bool IsOpen() {
        const IPrivacyGate* gate = Instance();
        return gate != nullptr && gate->HasCompletedPrivacyChecks();
    }
};
