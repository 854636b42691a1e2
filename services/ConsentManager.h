#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/kits/IConsentFormKit.h"

// The privacy gate. Once the player has accepted the terms (preference "TOS" exists), the consent-form
// service brings its consent information up to date and shows its form when it requires one; then the
// tracking-authorisation step (none on this platform) and the advertising id; then HasCompletedPrivacyChecks
// is raised, once, for the rest of the run. Nothing that talks to an outside service starts before it.
//
// The gate always opens: a failed update or form is tried once more, and a consent service that keeps
// failing or never answers is given up on after consentGiveUpSeconds (time the form spends on screen, which
// is the player's, does not count); the checks then go on with the consent status unknown, so partners get
// no consent data and collect nothing.
//
// The player's answer decides what partners may do (Choices): a consent or a region that needs none allows
// everything, a refusal nothing. An answer given later through the privacy-options form holds from then on
// and is announced through IPrivacyGate::OnChoicesChanged. Main thread only.
class ConsentManager : public PersistentSingleton<ConsentManager>, public IPrivacyGate {
public:
    using ConsentStatus = IConsentFormKit::ConsentStatus;

    static constexpr std::string_view TosKey = IPrivacyGate::TosKey;
    static constexpr int MaxConsentAttempts = 2;

    // Scene data; the shipped value unless the scene says otherwise.
    float consentGiveUpSeconds;

    ConsentManager();

    // The consent-form step is done (the form was shown and dismissed, or none was required).
    bool HasShownCmp() const { return hasShownCmp_; }
    // The tracking-authorisation step is done.
    bool HasShownATT() const { return hasShownAtt_; }
    bool HasCompletedPrivacyChecks() const override { return hasCompletedPrivacyChecks_; }
    bool IsWaitingForPlayer() const override;
    PrivacyChoices Choices() const override;
    // Empty when the device has none or it cannot be read.
    const std::string& AdvertisingId() const { return advertisingId_; }

    // The consent as partners may use it: unknown when the consent step was given up on.
    ConsentStatus GetConsentStatus() const;
    // With an obtained consent, the player's answer (true consents, false refuses); none otherwise.
    std::optional<bool> GetConsentAnswer() const;

    // Opens the privacy-options form, where the player reviews or changes the consent. Its outcome changes
    // no flag here; an answer the player gives there is announced to the partners.
    void ShowConsentForm();

protected:
    void OnAwake() override;
    void ResetInstance() override {}
    void OnSingletonDestroy() override;

private:
    engine::Routine Init();
    engine::Routine GetAdvertiserId();
    void StartConsent();
    // The kit's completion for this attempt, handed to `handler` while the manager lives.
    IConsentFormKit::Completion Answer(void (ConsentManager::*handler)(std::optional<std::string>));
    void OnConsentInfoUpdated(std::optional<std::string> error);
    void OnConsentFormDismissed(std::optional<std::string> error);
    void ShowAttIfNeeded();

    bool hasShownCmp_ = false;
    bool hasShownAtt_ = false;
    bool hasCompletedPrivacyChecks_ = false;
    std::string advertisingId_;

    int consentAttempts_ = 0;
    bool consentAttemptFailed_ = false;
    bool formRequested_ = false;
    bool gaveUpOnConsent_ = false;
};
