#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "services/kits/DummyAdCard.h"
#include "services/kits/IAdMediationKit.h"
#include "services/kits/KitSettings.h"

// The ad-mediation service on a desktop: one local dummy rewarded ad. It counts as loaded loadSeconds after
// the start and after each show; a show puts the dummy card on the popup canvas, reports the impression
// (revenue 0) and the opening, earns the reward when the card's countdown ends and closes with the card. The
// mode can make no ad available or every show fail. There are no banners or interstitials here. Main thread.
class DesktopAdMediationKit : public IAdMediationKit,
                              public std::enable_shared_from_this<DesktopAdMediationKit> {
public:
    static constexpr const char* AdNetwork = "desktop_dummy";
    static constexpr const char* InstanceName = "Dummy";
    static constexpr const char* AdUnit = "rewarded_video";
    static constexpr const char* AdFormat = "Rewarded Video";

    DesktopAdMediationKit(KitSettings::AdsMode mode, float loadSeconds, float countdownSeconds);

    void SetUserId(const std::string& userId) override;
    // The dummy ad is the same either way; the choice is only noted.
    void SetConsent(bool personalisedAds) override;
    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool paused) override;
    void SetRewardedVideoListener(RewardedVideoListener listener) override;
    void SetImpressionDataListener(ImpressionListener listener) override;
    void SetInterstitialListener(InterstitialListener listener) override;
    bool IsRewardedVideoAvailable() override;
    void SetRewardedVideoServerParameters(const std::map<std::string, std::string>& parameters) override;
    void ShowRewardedVideo(const std::string& placement) override;
    void LoadBanner() override;
    void DestroyBanner() override;
    bool IsInterstitialReady() override { return false; }
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;

    // The card on screen, if any.
    DummyAdCard* Card() const { return card_.Get(); }

private:
    bool Loaded() const;
    void ShowFailed(const std::string& error);
    void OnCardRewarded(const std::string& placement);
    void OnCardClosed();

    KitSettings::AdsMode mode_;
    float loadSeconds_;
    float countdownSeconds_;
    bool initialized_ = false;
    double loadedAt_ = 0.0;  // engine unscaled time
    bool showing_ = false;
    engine::Ref<DummyAdCard> card_;
    RewardedVideoListener rewarded_;
    ImpressionListener impressions_;
    InterstitialListener interstitial_;
};
