/*
 * Walks the player through the privacy steps in one routine, Init, which polls flags once per
 * frame while the consent kit's completions set them. StartConsent asks for the consent
 * information, OnConsentInfoUpdated then asks for the form, and OnConsentFormDismissed marks the
 * step done; an error in either handler only flags the attempt as failed, and Init decides about a
 * retry. Choices, GetConsentStatus and GetConsentAnswer read the kit afresh on each call, so a
 * later change of mind shows without being stored here.
 */
#include "services/ConsentManager.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/text/Ascii.h"
#include "services/kits/KitContent.h"
#include "services/kits/Kits.h"

ConsentManager::ConsentManager() : consentGiveUpSeconds(KitContent::Shipped().consentGiveUpSeconds) {}

void ConsentManager::OnAwake() {
    IPrivacyGate::SetInstance(this);
    StartRoutine(Init());
}

void ConsentManager::OnSingletonDestroy() {
    IPrivacyGate::ClearInstance(this);
}

// The privacy-options form does not count: it never sets formRequested_.
bool ConsentManager::IsWaitingForPlayer() const {
    return formRequested_ && !hasShownCmp_ && Kits::Consent().IsFormShowing();
}

// A form answered after the give-up still sets hasShownCmp_, and from then on the kit's own status
// is reported again.
ConsentManager::ConsentStatus ConsentManager::GetConsentStatus() const {
    if (gaveUpOnConsent_ && !hasShownCmp_) return ConsentStatus::Unknown;
    return Kits::Consent().GetConsentStatus();
}

std::optional<bool> ConsentManager::GetConsentAnswer() const {
    if (GetConsentStatus() != ConsentStatus::Obtained) return std::nullopt;
    return Kits::Consent().ConsentAnswer();
}

// Before the checks are complete, and for a Required or Unknown status, the result is a
// default-constructed PrivacyChoices.
PrivacyChoices ConsentManager::Choices() const {
    if (!hasCompletedPrivacyChecks_) return {};
    switch (GetConsentStatus()) {
        case ConsentStatus::NotRequired:
            return PrivacyChoices::Granted();
        case ConsentStatus::Obtained:
            // An obtained consent without an answer is taken as a refusal.
            return GetConsentAnswer().value_or(false) ? PrivacyChoices::Granted() : PrivacyChoices::Refused();
        case ConsentStatus::Required:
        case ConsentStatus::Unknown:
            break;
    }
    return {};
}

void ConsentManager::ShowConsentForm() {
    // The form can outlast the manager, so the completion holds a Ref and tests it instead of
    // using this.
    const engine::Ref<ConsentManager> self(this);
    Kits::Consent().ShowPrivacyOptionsForm([self](std::optional<std::string> error) {
        // A form that failed changed nothing; partners read the choices again after any answer.
        if (error || self.Get() == nullptr || !self.Get()->hasCompletedPrivacyChecks_) return;
        IPrivacyGate::OnChoicesChanged.NotifyAction();
    });
}

engine::Routine ConsentManager::Init() {
    // Only the key's presence counts: the terms box writes it once, on acceptance.
    co_await engine::WaitUntil{[] { return engine::Preferences::HasKey(TosKey); }};
    StartConsent();

    float waited = 0.0f;
    while (!hasShownCmp_) {
        // With MaxConsentAttempts at 2, a first failure starts attempt 2 and a second one starts
        // nothing more; the loop then runs on until the time is up. Both attempts share one time
        // budget, since waited is not reset.
        if (consentAttemptFailed_ && consentAttempts_ < MaxConsentAttempts) {
            engine::Log::Info("Consent: trying the consent service once more");
            StartConsent();
            // Goes back to the loop condition first, as the kit may have answered within the call.
            continue;
        }
        if (waited >= consentGiveUpSeconds) {
            gaveUpOnConsent_ = true;
            engine::Log::Warning(
                "Consent: the consent service did not answer; going on with the consent unknown");
            break;
        }
        co_await engine::EndOfFrame{};
        if (!IsWaitingForPlayer()) waited += engine::Time::unscaledDeltaTime();
    }
    ShowAttIfNeeded();
    while (!hasShownAtt_) co_await engine::EndOfFrame{};

    engine::Routine advertiserId = GetAdvertiserId();
    co_await std::move(advertiserId);
    // Raised last, because Choices reports real permissions from this moment on.
    hasCompletedPrivacyChecks_ = true;
    engine::Log::Info("Privacy checks complete");
}

void ConsentManager::StartConsent() {
    // Counted up before Answer captures the number: a late answer to attempt 1 then finds 2 and is
    // ignored. The flags are cleared before the request, so an answer given within the call is not
    // overwritten.
    ++consentAttempts_;
    consentAttemptFailed_ = false;
    formRequested_ = false;
    Kits::Consent().RequestConsentInfoUpdate(Answer(&ConsentManager::OnConsentInfoUpdated));
}

IConsentFormKit::Completion ConsentManager::Answer(
    void (ConsentManager::*handler)(std::optional<std::string>)) {
    const engine::Ref<ConsentManager> self(this);
    const int attempt = consentAttempts_;
    return [self, attempt, handler](std::optional<std::string> error) {
        ConsentManager* manager = self.Get();
        // An answer to an attempt given up on changes nothing.
        if (manager != nullptr && attempt == manager->consentAttempts_) (manager->*handler)(std::move(error));
    };
}

void ConsentManager::OnConsentInfoUpdated(std::optional<std::string> error) {
    if (error) {
        engine::Log::Warning("Consent: the consent information could not be updated: " +
                             engine::Ascii::Printable(*error, 200));
        consentAttemptFailed_ = true;
        return;
    }
    // Set before the call, because the completion clears it and may run inside the call.
    formRequested_ = true;
    Kits::Consent().LoadAndShowConsentFormIfRequired(Answer(&ConsentManager::OnConsentFormDismissed));
}

void ConsentManager::OnConsentFormDismissed(std::optional<std::string> error) {
    formRequested_ = false;
    if (error) {
        engine::Log::Warning("Consent: the consent form failed: " + engine::Ascii::Printable(*error, 200));
        // The retry starts again from the information update, not from the form.
        consentAttemptFailed_ = true;
        return;
    }
    hasShownCmp_ = true;
}

// This platform has no tracking-authorisation prompt.
void ConsentManager::ShowAttIfNeeded() {
    // Set at once, so Init's wait for this step passes without spending a frame.
    hasShownAtt_ = true;
}

// Exceptions from the read end here and leave advertisingId_ as it was, so Init can go on to
// complete the checks.
engine::Routine ConsentManager::GetAdvertiserId() {
    try {
        if (std::optional<std::string> id = Kits::Consent().ReadAdvertisingId())
            advertisingId_ = std::move(*id);
    } catch (const std::exception&) {
        // No advertising service or no id: the gate opens all the same.
    } catch (...) {
    }
    co_await engine::NextFrame{};
}
