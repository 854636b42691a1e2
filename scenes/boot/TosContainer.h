#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The terms box of the first launch: two links to the legal pages and the accept button. Accepting stores
// the preference "TOS", which the privacy checks wait for.
class TosContainer : public engine::Behaviour {
public:
    static constexpr const char* TosKey = "TOS";
    static constexpr const char* TermsOfServicePath = "/terms-of-service";
    static constexpr const char* PrivacyPolicyPath = "/privacy-policy";

    // Scene data: the box, and the maker's web site that holds the two legal pages (no trailing slash).
    engine::Ref<engine::GameObject> container;
    std::string makerWebsiteUrl = "https://www.example.com";

    void Show();
    bool IsShown() const;
    // The accept button: stores "TOS" = 1, saves the preferences at once and hides the box.
    void OnClick();
    // The two links open their page in the device's browser.
    void OnTosClick();
    void OnPpClick();
};
