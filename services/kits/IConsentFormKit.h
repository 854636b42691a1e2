#pragma once

#include <functional>
#include <optional>
#include <string>

// The consent-form service and the platform's advertising-id client, as the privacy gate uses them. Each
// request answers once through its completion, on the main thread: no text on success, else the service's
// error.
class IConsentFormKit {
public:
    enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
    using Completion = std::function<void(std::optional<std::string> error)>;

    virtual ~IConsentFormKit() = default;

    // Brings the consent information up to date (default request parameters).
    virtual void RequestConsentInfoUpdate(Completion onUpdated) = 0;
    // Shows the consent form when the service requires one; answers when it is dismissed, or at once when
    // none is required.
    virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
    // The form where the player reviews or changes the consent.
    virtual void ShowPrivacyOptionsForm(Completion onDismissed) = 0;

    virtual ConsentStatus GetConsentStatus() const = 0;
    // The player's answer once the consent is obtained: true for consent, false for a refusal.
    virtual std::optional<bool> ConsentAnswer() const = 0;
    // A form is on screen, waiting for the player.
    virtual bool IsFormShowing() const = 0;

    // The device's advertising id; none where the platform has none. May throw, as platform bridges do.
    virtual std::optional<std::string> ReadAdvertisingId() = 0;
};
