#pragma once

#include <memory>

#include "services/kits/IAdMediationKit.h"
#include "services/kits/IAnalyticsKit.h"
#include "services/kits/IAppleSignInKit.h"
#include "services/kits/IAttributionKit.h"
#include "services/kits/IConsentFormKit.h"
#include "services/kits/IEventStreamKit.h"
#include "services/kits/ILocalNotificationKit.h"
#include "services/kits/INotificationPermissionKit.h"
#include "services/kits/IPushKit.h"
#include "services/kits/ISocialKit.h"
#include "services/kits/KitSettings.h"

// The outside services' kits the platform services talk to, one per service, for the whole process. The
// executable installs the desktop kits with its settings; tests install recording fakes. Until something is
// installed, the desktop kits with default settings serve. Main thread only.
class Kits {
public:
    // One kit per service; for Install, a null kit keeps the installed one.
    struct Set {
        std::shared_ptr<IConsentFormKit> consent;
        std::shared_ptr<IAttributionKit> attribution;
        std::shared_ptr<ISocialKit> social;
        std::shared_ptr<IAdMediationKit> ads;
        std::shared_ptr<IAnalyticsKit> analytics;
        std::shared_ptr<ILocalNotificationKit> localNotifications;
        std::shared_ptr<INotificationPermissionKit> notificationPermission;
        std::shared_ptr<IPushKit> push;
        // No desktop kit exists: null unless a test installs one.
        std::shared_ptr<IAppleSignInKit> appleSignIn;
        std::shared_ptr<IEventStreamKit> eventStream;
    };

    static IConsentFormKit& Consent();
    static IAttributionKit& Attribution();
    static ISocialKit& Social();
    static IAdMediationKit& Ads();
    static IAnalyticsKit& Analytics();
    static ILocalNotificationKit& LocalNotifications();
    static INotificationPermissionKit& NotificationPermission();
    static IPushKit& Push();
    static IEventStreamKit& EventStream();
    // Null where the platform has no such sign-in (every desktop).
    static IAppleSignInKit* AppleSignIn();
    static const KitSettings& Settings();

    // The desktop kits with these settings.
    static void InstallDesktop(const KitSettings& settings);
    // The settings give the keys and ids the managers pass on.
    static void Install(const Set& kits, const KitSettings& settings = {});
    // Back to nothing installed (the next use makes desktop kits with default settings).
    static void ResetForTesting();
};
