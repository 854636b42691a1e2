#include "services/kits/Kits.h"

#include <utility>

#include "services/kits/DesktopAdMediationKit.h"
#include "services/kits/DesktopAnalyticsKit.h"
#include "services/kits/DesktopAttributionKit.h"
#include "services/kits/DesktopConsentFormKit.h"
#include "services/kits/DesktopLocalNotificationKit.h"
#include "services/kits/DesktopNotificationPermissionKit.h"
#include "services/kits/DesktopPushKit.h"
#include "services/kits/DesktopSocialKit.h"
#include "services/kits/KitContent.h"

namespace {

struct Installed {
    KitSettings settings;
    Kits::Set kits;
    bool ready = false;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

Kits::Set& Ready() {
    Installed& installed = Current();
    if (!installed.ready) Kits::InstallDesktop(installed.settings);
    return installed.kits;
}

template <class T>
void Keep(std::shared_ptr<T>& slot, const std::shared_ptr<T>& given) {
    if (given) slot = given;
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

IAdMediationKit& Kits::Ads() {
    return *Ready().ads;
}

IAnalyticsKit& Kits::Analytics() {
    return *Ready().analytics;
}

ILocalNotificationKit& Kits::LocalNotifications() {
    return *Ready().localNotifications;
}

INotificationPermissionKit& Kits::NotificationPermission() {
    return *Ready().notificationPermission;
}

IPushKit& Kits::Push() {
    return *Ready().push;
}

IAppleSignInKit* Kits::AppleSignIn() {
    return Ready().appleSignIn.get();
}

const KitSettings& Kits::Settings() {
    return Current().settings;
}

void Kits::InstallDesktop(const KitSettings& settings) {
    const KitContent& content = KitContent::Shipped();
    Installed& installed = Current();
    installed.settings = settings;
    Set& kits = installed.kits;
    kits.consent = std::make_shared<DesktopConsentFormKit>(settings.consentRequired, settings.consentAnswer,
                                                           content.consentRegions);
    kits.attribution =
        std::make_shared<DesktopAttributionKit>(settings.conversionDataFile, content.conversionDataMaxBytes);
    kits.social = std::make_shared<DesktopSocialKit>();
    kits.ads = std::make_shared<DesktopAdMediationKit>(settings.ads, content.adLoadSeconds,
                                                       content.adCountdownSeconds);
    kits.analytics = std::make_shared<DesktopAnalyticsKit>();
    kits.localNotifications = std::make_shared<DesktopLocalNotificationKit>(settings.notificationProgram);
    kits.notificationPermission = std::make_shared<DesktopNotificationPermissionKit>();
    kits.push = std::make_shared<DesktopPushKit>();
    kits.appleSignIn = nullptr;
    installed.ready = true;
}

void Kits::Install(const Set& given, const KitSettings& settings) {
    Set& kits = Ready();
    Current().settings = settings;
    Keep(kits.consent, given.consent);
    Keep(kits.attribution, given.attribution);
    Keep(kits.social, given.social);
    Keep(kits.ads, given.ads);
    Keep(kits.analytics, given.analytics);
    Keep(kits.localNotifications, given.localNotifications);
    Keep(kits.notificationPermission, given.notificationPermission);
    Keep(kits.push, given.push);
    Keep(kits.appleSignIn, given.appleSignIn);
}

void Kits::ResetForTesting() {
    Current() = Installed{};
}
