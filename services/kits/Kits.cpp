#include "services/kits/Kits.h"

#include <utility>

#include "services/kits/DesktopAttributionKit.h"
#include "services/kits/DesktopConsentFormKit.h"
#include "services/kits/DesktopSocialKit.h"
#include "services/kits/KitContent.h"

namespace {

struct Installed {
    KitSettings settings;
    std::shared_ptr<IConsentFormKit> consent;
    std::shared_ptr<IAttributionKit> attribution;
    std::shared_ptr<ISocialKit> social;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

Installed& Ready() {
    Installed& installed = Current();
    if (!installed.consent || !installed.attribution || !installed.social)
        Kits::InstallDesktop(installed.settings);
    return installed;
}

}  // namespace

IConsentFormKit& Kits::Consent() {
    return *Ready().consent;
}

IAttributionKit& Kits::Attribution() {
    return *Ready().attribution;
}

ISocialKit& Kits::Social() {
    return *Ready().social;
}

const KitSettings& Kits::Settings() {
    return Current().settings;
}

void Kits::InstallDesktop(const KitSettings& settings) {
    const KitContent& content = KitContent::Shipped();
    Installed& installed = Current();
    installed.settings = settings;
    installed.consent = std::make_shared<DesktopConsentFormKit>(
        settings.consentRequired, settings.consentAnswer, content.consentRegions);
    installed.attribution =
        std::make_shared<DesktopAttributionKit>(settings.conversionDataFile, content.conversionDataMaxBytes);
    installed.social = std::make_shared<DesktopSocialKit>();
}

void Kits::Install(std::shared_ptr<IConsentFormKit> consent, std::shared_ptr<IAttributionKit> attribution,
                   std::shared_ptr<ISocialKit> social, const KitSettings& settings) {
    Installed& installed = Ready();
    installed.settings = settings;
    if (consent) installed.consent = std::move(consent);
    if (attribution) installed.attribution = std::move(attribution);
    if (social) installed.social = std::move(social);
}

void Kits::ResetForTesting() {
    Current() = Installed{};
}
