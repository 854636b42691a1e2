/*
 * Stands in for an ad service with one local dummy rewarded ad and notes what happens in the kit
 * event log. Init starts a load timer; once it has run out, ShowRewardedVideo puts up the card,
 * whose answers come back through OnCardRewarded and OnCardClosed to the registered listener.
 * Closing starts the timer again. Banner and interstitial calls show nothing.
 */
#include "services/kits/DesktopAdMediationKit.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "frame/ui/PopupFactory.h"
#include "services/kits/KitEventLog.h"

namespace {

constexpr const char* kKit = "ads";

const char* ModeName(KitSettings::AdsMode mode) {
    switch (mode) {
        case KitSettings::AdsMode::NoFill:
            return "none";
        case KitSettings::AdsMode::FailShow:
            return "fail";
        case KitSettings::AdsMode::Dummy:
            break;
    }
    // Reached by Dummy and by a value outside the enum, so every path returns a name.
    return "dummy";
}

}  // namespace

DesktopAdMediationKit::DesktopAdMediationKit(KitSettings::AdsMode mode, float loadSeconds,
                                             float countdownSeconds)
    : mode_(mode), loadSeconds_(loadSeconds), countdownSeconds_(countdownSeconds) {}

void DesktopAdMediationKit::SetUserId(const std::string& userId) {
    KitEventLog::Conceal(userId);
    // Records only whether an id was given, not the id; Init treats the app key the same way.
    KitEventLog::Record(kKit, "SetUserId", {{"userIdSet", !userId.empty()}});
}

void DesktopAdMediationKit::SetConsent(bool personalisedAds) {
    KitEventLog::Record(kKit, "SetConsent", {{"personalisedAds", personalisedAds}});
}

void DesktopAdMediationKit::Init(const std::string& appKey) {
    KitEventLog::Record(kKit, "Init", {{"appKeySet", !appKey.empty()}, {"mode", ModeName(mode_)}});
    // A repeated Init is logged but does not restart the load timer.
    if (initialized_) return;
    initialized_ = true;
    // With loadSeconds 3 and the clock at 12.0, the ad counts as loaded from 15.0 on.
    loadedAt_ = engine::Time::unscaledTimeAsDouble() + loadSeconds_;
}

void DesktopAdMediationKit::OnApplicationPause(bool paused) {
    KitEventLog::Record(kKit, "OnApplicationPause", {{"paused", paused}});
}

void DesktopAdMediationKit::SetRewardedVideoListener(RewardedVideoListener listener) {
    rewarded_ = std::move(listener);
}

void DesktopAdMediationKit::SetImpressionDataListener(ImpressionListener listener) {
    impressions_ = std::move(listener);
}

void DesktopAdMediationKit::SetInterstitialListener(InterstitialListener listener) {
    interstitial_ = std::move(listener);
}

bool DesktopAdMediationKit::Loaded() const {
    // FailShow is not excluded here: the ad then looks available and only the show fails.
    return initialized_ && mode_ != KitSettings::AdsMode::NoFill && !showing_ &&
           engine::Time::unscaledTimeAsDouble() >= loadedAt_;
}

bool DesktopAdMediationKit::IsRewardedVideoAvailable() {
    return Loaded();
}

void DesktopAdMediationKit::SetRewardedVideoServerParameters(
    const std::map<std::string, std::string>& parameters) {
    KitEventLog::Record(kKit, "SetRewardedVideoServerParameters", {{"parameters", parameters}});
}

void DesktopAdMediationKit::ShowRewardedVideo(const std::string& placement) {
    KitEventLog::Record(kKit, "ShowRewardedVideo", {{"placement", placement}});
    if (!Loaded()) {
        // Loaded is also false while a card is up, so the flag decides which reason the listener
        // hears.
        ShowFailed(showing_ ? "An ad is already showing" : "No ad loaded");
        return;
    }
    if (mode_ == KitSettings::AdsMode::FailShow) {
        ShowFailed("The dummy ad is set to fail");
        return;
    }
    PopupFactory* factory = PopupFactory::instance();
    engine::Canvas* canvas = factory ? factory->canvas.Get() : nullptr;
    if (canvas == nullptr) {
        ShowFailed("No screen to show the ad on");
        return;
    }
    // Set before any listener runs, so a show requested from inside onOpened is refused.
    showing_ = true;
    // The answers hold the kit weakly: if it goes before the card, they do nothing, and otherwise
    // the lock keeps it alive during the call. The kit must be owned by a shared_ptr, or this
    // pointer is empty and no answer arrives.
    const std::weak_ptr<DesktopAdMediationKit> self = weak_from_this();
    DummyAdCard::Answers answers;
    answers.onRewarded = [self, placement] {
        if (std::shared_ptr<DesktopAdMediationKit> kit = self.lock()) kit->OnCardRewarded(placement);
    };
    answers.onClosed = [self] {
        if (std::shared_ptr<DesktopAdMediationKit> kit = self.lock()) kit->OnCardClosed();
    };
    card_ = DummyAdCard::Show(canvas->gameObject()->transform(), countdownSeconds_, std::move(answers));
    KitEventLog::Record(kKit, "RewardedVideoOpened", {{"placement", placement}});
    if (rewarded_.onOpened) rewarded_.onOpened();
    if (impressions_) {
        ImpressionData impression;
        impression.adNetwork = AdNetwork;
        impression.instanceName = InstanceName;
        impression.country = engine::Device::Region();
        impression.adFormat = AdFormat;
        impression.placement = placement;
        impression.revenue = 0.0;
        impressions_(impression);
    }
}

void DesktopAdMediationKit::ShowFailed(const std::string& error) {
    KitEventLog::Record(kKit, "RewardedVideoShowFailed", {{"error", error}});
    if (rewarded_.onShowFailed) rewarded_.onShowFailed(error);
}

// Leaves showing_ set, because the card stays up until OnCardClosed.
void DesktopAdMediationKit::OnCardRewarded(const std::string& placement) {
    KitEventLog::Record(kKit, "RewardedVideoRewarded", {{"placement", placement}});
    if (rewarded_.onRewarded) rewarded_.onRewarded(placement, AdInfo{AdUnit, "dummy-0", InstanceName});
}

void DesktopAdMediationKit::OnCardClosed() {
    // The state is reset before onClosed runs, so the listener sees the next load under way. With
    // loadSeconds 0 it may even show the next ad from inside the callback; a reset after that call
    // would lose the new card.
    showing_ = false;
    card_.Reset();
    // The next dummy ad "loads" as a real one would.
    loadedAt_ = engine::Time::unscaledTimeAsDouble() + loadSeconds_;
    KitEventLog::Record(kKit, "RewardedVideoClosed");
    if (rewarded_.onClosed) rewarded_.onClosed();
}

void DesktopAdMediationKit::LoadBanner() {
    KitEventLog::Record(kKit, "LoadBanner", {{"note", "no banners on this platform"}});
}

void DesktopAdMediationKit::DestroyBanner() {
    KitEventLog::Record(kKit, "DestroyBanner");
}

void DesktopAdMediationKit::LoadInterstitial() {
    KitEventLog::Record(kKit, "LoadInterstitial", {{"note", "no interstitials on this platform"}});
}

void DesktopAdMediationKit::ShowInterstitial(const std::string& placement) {
    KitEventLog::Record(kKit, "ShowInterstitial", {{"placement", placement}});
    // Answers with a failure at once, so a caller waiting for an outcome gets one.
    if (interstitial_.onShowFailed) interstitial_.onShowFailed("No interstitials on this platform");
}
