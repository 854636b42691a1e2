#pragma once

#include <string_view>

#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/InstalledInterface.h"

// What the player allows the outside services to do with the data they collect. Nothing is allowed until
// the answer is known; partners honour it for as long as it holds, and follow a change at once.
struct PrivacyChoices {
    // The answer is known: given by the player, or no consent was needed. Without it partners get no
    // consent data at all and collect nothing.
    bool known = false;
    bool analyticsStorage = false;
    bool adStorage = false;
    bool adPersonalization = false;
    bool adUserData = false;

    static constexpr PrivacyChoices Granted() { return {true, true, true, true, true}; }
    static constexpr PrivacyChoices Refused() { return {true, false, false, false, false}; }
    bool operator==(const PrivacyChoices&) const = default;
};

// The privacy gate as the layers below the platform services see it: nothing that talks to an outside
// service starts before the checks are complete. The consent manager installs it while it lives.
class IPrivacyGate : public InstalledInterface<IPrivacyGate> {
public:
    // The preference the terms box writes when the player accepts the terms; only its presence counts.
    static constexpr std::string_view TosKey = "TOS";

    // Raised when the player has changed the choices after the gate opened (the privacy-options form).
    static inline constinit EmptyVoidDelegate OnChoicesChanged;

    virtual ~IPrivacyGate() = default;

    // Set once, never cleared.
    virtual bool HasCompletedPrivacyChecks() const = 0;
    // The consent form is on screen and waits for the player: time spent there is the player's, so bounded
    // waits of the start-up do not count it.
    virtual bool IsWaitingForPlayer() const = 0;
    // Nothing allowed before the checks are complete.
    virtual PrivacyChoices Choices() const = 0;

    // The gate exists and is open.
    static bool IsOpen() {
        const IPrivacyGate* gate = Instance();
        return gate != nullptr && gate->HasCompletedPrivacyChecks();
    }
    // The installed gate's choices once it is open; nothing allowed otherwise.
    static PrivacyChoices CurrentChoices() {
        const IPrivacyGate* gate = Instance();
        return gate != nullptr && gate->HasCompletedPrivacyChecks() ? gate->Choices() : PrivacyChoices{};
    }
};
