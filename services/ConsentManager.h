#pragma once

#include <string_view>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"

// Stand-in until the consent glue lands; it replaces this file with the real consent manager.
// The privacy checks: once the terms are accepted (preference "TOS" exists), the consent step runs until its
// form has been shown or skipped, then the checks count as done for the rest of the run. There is no consent
// service here, so the form is skipped unless the scene asks for one (then FinishConsentForm ends it).
//
// The session owner (online, built before this folder) reads HasCompletedPrivacyChecks, which must stay
// inline: the online library cannot link against code of this one.
class ConsentManager : public PersistentSingleton<ConsentManager> {
public:
    static constexpr std::string_view TosKey = "TOS";

    // Scene data: a consent form is shown and waits for the player.
    bool showConsentForm = false;

    bool HasCompletedPrivacyChecks() const { return hasCompletedPrivacyChecks_; }
    // The player has answered the consent form.
    void FinishConsentForm() { consentFormFinished_ = true; }

protected:
    void OnAwake() override;
    void ResetInstance() override {}

private:
    engine::Routine RunPrivacyChecks();

    bool hasCompletedPrivacyChecks_ = false;
    bool consentFormFinished_ = false;
};
