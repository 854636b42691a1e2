#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/kits/IConsentFormKit.h"
#include "services/kits/KitSettings.h"

// The consent-form service on a desktop. The form is required when the device's region is in the shipped
// list (or the settings force it either way); it is a yes/no popup of the popup factory, and closing it
// without an answer refuses. The status and the player's answer are kept in the preferences, so a returning
// player is not asked again, and an answer (given on the form or later on the privacy-options form) holds in
// every region until the player changes it; a scripted answer from the settings stands for the player's.
// Linux has no advertising id.
class DesktopConsentFormKit : public IConsentFormKit {
public:
    static constexpr const char* StatusKey = "consent_status";
    static constexpr const char* AnswerKey = "consent_answer";  // 1 consent, 0 refusal

    DesktopConsentFormKit(KitSettings::ConsentRequirement requirement, std::optional<bool> scriptedAnswer,
                          std::vector<std::string> regions);

    void RequestConsentInfoUpdate(Completion onUpdated) override;
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
    void ShowPrivacyOptionsForm(Completion onDismissed) override;
    ConsentStatus GetConsentStatus() const override;
    std::optional<bool> ConsentAnswer() const override;
    bool IsFormShowing() const override { return *formShowing_; }
    std::optional<std::string> ReadAdvertisingId() override;

private:
    bool FormRequired() const;
    // Shows the popup; false (nothing shown) without a popup factory.
    bool ShowForm(const char* call, Completion onDismissed);

    KitSettings::ConsentRequirement requirement_;
    std::optional<bool> scriptedAnswer_;
    std::vector<std::string> regions_;
    // Shared with the popup's answers, which may come after the kit is replaced.
    std::shared_ptr<bool> formShowing_ = std::make_shared<bool>(false);
};
