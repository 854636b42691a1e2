#pragma once

#include <memory>

#include "services/kits/IAttributionKit.h"
#include "services/kits/IConsentFormKit.h"
#include "services/kits/ISocialKit.h"
#include "services/kits/KitSettings.h"

// The outside services' kits the platform services talk to, one per service, for the whole process. The
// executable installs the desktop kits with its settings; tests install recording fakes. Until something is
// installed, the desktop kits with default settings serve. Main thread only.
class Kits {
public:
    static IConsentFormKit& Consent();
    static IAttributionKit& Attribution();
    static ISocialKit& Social();
    static const KitSettings& Settings();

    // The desktop kits with these settings.
    static void InstallDesktop(const KitSettings& settings);
    // A null kit keeps the installed one. The settings give the keys and ids the managers pass on.
    static void Install(std::shared_ptr<IConsentFormKit> consent,
                        std::shared_ptr<IAttributionKit> attribution, std::shared_ptr<ISocialKit> social,
                        const KitSettings& settings = {});
    // Back to nothing installed (the next use makes desktop kits with default settings).
    static void ResetForTesting();
};
