#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

// The ad-mediation service's client kit, as the ads manager uses it: rewarded videos (availability, show
// with a placement and server parameters, their events), impression data with revenue, and the banner and
// interstitial parts. Its events come on the main thread.
class IAdMediationKit {
public:
    // What the service says of the rewarded ad that paid.
    struct AdInfo {
        std::string adUnit;
        std::string instanceId;
        std::string instanceName;
    };
    // One ad impression; revenue is none when the service gives none.
    struct ImpressionData {
        std::string adNetwork;
        std::string instanceName;
        std::string country;
        std::string adFormat;
        std::string placement;
        std::optional<double> revenue;
    };
    struct RewardedVideoListener {
        std::function<void()> onOpened;
        std::function<void()> onClosed;
        std::function<void(const std::string& placement, const AdInfo& info)> onRewarded;
        std::function<void(const std::string& error)> onShowFailed;
        std::function<void(const AdInfo& info)> onAvailable;
        std::function<void()> onUnavailable;
        std::function<void(const std::string& placement)> onClicked;
    };
    struct InterstitialListener {
        std::function<void()> onOpened;
        std::function<void()> onClosed;
        std::function<void(const std::string& error)> onShowFailed;
    };
    // Called for every impression; none when the service has no data for it.
    using ImpressionListener = std::function<void(const std::optional<ImpressionData>& data)>;

    virtual ~IAdMediationKit() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    // Whether the player allows ads chosen from the data collected about them; false asks the service for
    // ads that are not personalised. Given before the start and whenever the player's choice changes.
    virtual void SetConsent(bool personalisedAds) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    // An empty listener removes the one registered.
    virtual void SetRewardedVideoListener(RewardedVideoListener listener) = 0;
    virtual void SetImpressionDataListener(ImpressionListener listener) = 0;
    virtual void SetInterstitialListener(InterstitialListener listener) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void SetRewardedVideoServerParameters(const std::map<std::string, std::string>& parameters) = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // A standard banner at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    // An empty placement shows without one.
    virtual void ShowInterstitial(const std::string& placement) = 0;
};
