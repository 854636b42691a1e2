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
};
