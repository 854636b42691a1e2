#pragma once

#include <optional>
#include <string>

// What the game's settings tell the outside services' kits. The keys and ids are empty by default and are
// never written to a log or the kits' event log.
struct KitSettings {
    // Whether the consent form is required: from the device region (Auto), or forced either way.
    enum class ConsentRequirement { Auto, Yes, No };
    // The desktop's rewarded ads: the dummy ad, no ad ever available, or every show failing.
    enum class AdsMode { Dummy, NoFill, FailShow };

    ConsentRequirement consentRequired = ConsentRequirement::Auto;
    // For scripted runs: the answer the form gets without being shown (true accepts, false refuses);
    // none asks the player.
    std::optional<bool> consentAnswer;
    // A JSON object file that stands for the install's conversion data; empty: the kit has none.
    std::string conversionDataFile;
    // The attribution service's developer key and the application id given to its kit.
    std::string attributionDevKey;
    std::string attributionAppId;
    // The social platform's application id.
    std::string socialAppId;

    AdsMode ads = AdsMode::Dummy;
    // The ad-mediation service's app key.
    std::string adsAppKey;
    // How the ad impressions name the mediation platform ("ad_platform") and the monetization network of
    // the attribution service's ad-revenue record.
    std::string adPlatformName = "desktop_mediation";
    std::string adMonetizationNetwork = "desktop_dummy_ads";
    // The push service's application id; empty: the push glue starts no service.
    std::string pushAppId;
    // The program that shows a desktop notification (found through PATH).
    std::string notificationProgram = "notify-send";

    // The mobile analytics service: the application id its kit reports under, and the collector the
    // desktop kit uploads to ("https://..."; empty: the calls go to the event log only).
    std::string analyticsAppId;
    std::string analyticsCollectorUrl;
    // The event-stream service: the project's write key and its data-plane (uploads; empty: the event log
    // only) and control-plane (configuration) addresses.
    std::string eventStreamWriteKey;
    std::string eventStreamDataPlaneUrl;
    std::string eventStreamControlPlaneUrl;
    // The name of the event-stream integration entry that carries the push-notification ids.
    std::string eventStreamPushIntegration = "push_notifications";
    // The event-analytics web API: its host ("name" or "name:port", reached over TLS; empty: the game makes
    // no client), the application id (a GUID) and the API key sent as "Authorization".
    std::string analyticsApiHost;
    std::string analyticsApiAppId;
    std::string analyticsApiKey;
};
