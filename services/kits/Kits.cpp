/*
 * Holds the process's one set of kits and builds it on first need. The kit accessors go through
 * Ready, which installs the desktop kits if nothing is installed yet. InstallDesktop replaces the
 * whole set, while Install lays the given kits over the present ones. The accessors return
 * references to objects the set owns, so a caller should fetch a kit when it needs it and not keep
 * the reference across an install or a reset.
 */
#include "services/kits/Kits.h"

#include <utility>

#include "engine/platform/Device.h"
#include "services/kits/DesktopAdMediationKit.h"
#include "services/kits/DesktopAnalyticsKit.h"
#include "services/kits/DesktopAttributionKit.h"
#include "services/kits/DesktopConsentFormKit.h"
#include "services/kits/DesktopEventStreamKit.h"
#include "services/kits/DesktopLocalNotificationKit.h"
#include "services/kits/DesktopNotificationPermissionKit.h"
#include "services/kits/DesktopPushKit.h"
#include "services/kits/DesktopSocialKit.h"
#include "services/kits/KitContent.h"

namespace {

struct Installed {
    // Kits listen to the device's notifications: its state is made first, so that at exit it goes after
    // the kits, whose listeners come off it then.
    Installed() { static_cast<void>(engine::Device::AppVersion()); }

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
    // InstallDesktop is handed the stored settings themselves and assigns them to themselves,
    // which leaves them unchanged.
    if (!installed.ready) Kits::InstallDesktop(installed.settings);
    return installed.kits;
}

template <class T>
void Keep(std::shared_ptr<T>& slot, const std::shared_ptr<T>& given) {
    // Because null is ignored, Install can replace a kit but not take one away, and a filled slot
    // stays filled.
    if (given) slot = given;
}

}  // namespace

IConsentFormKit& Kits::Consent() {
    // Not null here: InstallDesktop fills each slot but the Apple sign-in one, and Keep does not
    // store null. The same holds for the other accessors that return a reference.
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

IEventStreamKit& Kits::EventStream() {
    return *Ready().eventStream;
}

IAppleSignInKit* Kits::AppleSignIn() {
    return Ready().appleSignIn.get();
}

const KitSettings& Kits::Settings() {
    // Does not go through Ready, so reading the settings builds no kits; before any install these
    // are the defaults.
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
    DesktopAnalyticsKit::Options analytics;
    analytics.appId = settings.analyticsAppId;
    analytics.collectorUrl = settings.analyticsCollectorUrl;
    analytics.uploadSeconds = content.analyticsUploadSeconds;
    // KitContent keeps its counts at 1 or more, so the casts to an unsigned size cannot turn a
    // negative number into a huge one.
    analytics.maxQueued = static_cast<std::size_t>(content.analyticsMaxQueued);
    analytics.maxBatch = static_cast<std::size_t>(content.collectorBatchSize);
    analytics.timeoutSeconds = static_cast<int>(content.collectorTimeoutSeconds);
    kits.analytics = std::make_shared<DesktopAnalyticsKit>(analytics);
    kits.localNotifications = std::make_shared<DesktopLocalNotificationKit>(settings.notificationProgram);
    kits.notificationPermission = std::make_shared<DesktopNotificationPermissionKit>();
    kits.push = std::make_shared<DesktopPushKit>();
    // Cleared explicitly, so that a sign-in kit put in by an earlier Install does not outlive a
    // fresh desktop set.
    kits.appleSignIn = nullptr;
    // Only the limits are passed, the same two values the analytics kit uses. The write key and
    // addresses stay in the settings.
    kits.eventStream = std::make_shared<DesktopEventStreamKit>(
        DesktopEventStreamKit::Limits{static_cast<std::size_t>(content.collectorBatchSize),
                                      static_cast<int>(content.collectorTimeoutSeconds)});
    // Set last, so a constructor that throws leaves the set to be built again at the next use. For
    // the same reason a desktop kit's constructor must not call a kit accessor here: on a first
    // install it would still find false and start over.
    installed.ready = true;
}

void Kits::Install(const Set& given, const KitSettings& settings) {
    // On first use this builds desktop kits with default settings, and the slots given as null
    // keep those. The settings passed here do not reach kits already built; call InstallDesktop
    // first when the desktop kits need them.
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
    Keep(kits.eventStream, given.eventStream);
}

void Kits::ResetForTesting() {
    // Assigns into the same object, so the old kits are let go and `ready` is false again.
    Current() = Installed{};
}
