/*
 * Runs rewarded videos, the banner and interstitials on top of the mediation kit, and reports what
 * an impression earned. OnAwake builds the three ad objects and starts DelayInit, which waits for
 * its conditions and then has Initialize start the kit and hook up the listeners. From then on kit
 * events pass through the listeners into the ad objects. For a watch, they set adClosed_ and
 * currentRewardedAdResult_, which the CheckRewardedAdResult routine polls to end it.
 * handlersRegistered_ gates rewarded requests, while the static sdkInitialized_ outlives the
 * instance, so a later one skips the kit's start.
 */
#include "services/AdsManager.h"

#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include "engine/crypto/Guid.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/DummyRewardedAdPopup.h"
#include "frame/ui/PopupFactory.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "services/TrackingManager.h"
#include "services/kits/Kits.h"

namespace {

constexpr const char* kCurrency = "USD";

// Shortest text that reads back as the same number, without the locale ("0", "0.0125").
std::string RevenueText(double revenue) {
    char buffer[64];
    // The shortest form can be scientific: 0.0000125 comes out as "1.25e-05". 64 characters hold
    // any double written this way, so the "0" is only a fallback.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), revenue);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// ---- The rewarded object ----

bool AdsManager::RewardedAds::RequestRewardedAdd(AdHandler closed, AdHandler rewarded) {
    // Callbacks, state and ad id are all in place before ShowRewardedVideo, so an event raised
    // inside that call already finds them. The id goes to the kit as "ad_id" and comes back to the
    // caller as customAdId, which ties the two reports together.
    IAdMediationKit& kit = Kits::Ads();
    if (playState != PlayState::NotPlaying || !kit.IsRewardedVideoAvailable()) return false;
    playState = PlayState::WillPlay;
    adClosedCallback = std::move(closed);
    adRewardedCallback = std::move(rewarded);
    currentAdCustomId = engine::Guid::NewGuid().ToString();
    kit.SetRewardedVideoServerParameters({{"ad_id", currentAdCustomId}});
    kit.ShowRewardedVideo(rewardedVideoPlacement);
    return true;
}

void AdsManager::RewardedAds::OnOpened() {
    playState = PlayState::Playing;
}

// Hands over the reward but leaves playState alone, since the video still counts as in play until
// OnClosed. The callback is taken out before it is called, so a repeated reward event finds none
// and does nothing.
void AdsManager::RewardedAds::OnRewarded(const std::string& placement, const IAdMediationKit::AdInfo& info) {
    WatchRewardedAdResult result;
    result.success = true;
    result.adUnit = info.adUnit;
    result.adInstanceId = info.instanceId;
    result.adInstanceName = info.instanceName;
    result.adPlacement = placement;
    result.customAdId = currentAdCustomId;
    currentAdCustomId.clear();
    if (AdHandler handler = std::exchange(adRewardedCallback, nullptr)) handler(std::move(result));
}

// Passes no result, which tells the manager that the video closed without touching a reward it may
// already hold. adRewardedCallback stays set on purpose of order: a reward reported after the
// close still gets through.
void AdsManager::RewardedAds::OnClosed() {
    AdHandler handler = std::exchange(adClosedCallback, nullptr);
    playState = PlayState::NotPlaying;
    if (handler) handler(std::nullopt);
}

// Ends the attempt through the closed callback, this time with a result that carries the error. No
// reward can follow a failed show, so the reward callback and the ad id are dropped.
void AdsManager::RewardedAds::OnShowFailed(const std::string& error) {
    WatchRewardedAdResult result;
    result.error = error;
    AdHandler handler = std::exchange(adClosedCallback, nullptr);
    adRewardedCallback = nullptr;
    currentAdCustomId.clear();
    playState = PlayState::NotPlaying;
    if (handler) handler(std::move(result));
}

void AdsManager::RewardedAds::OnImpression(const std::optional<IAdMediationKit::ImpressionData>& data) {
    if (!data) return;
    try {
        const KitSettings& settings = Kits::Settings();
        // An impression without revenue is still reported, with the value 0.
        const double revenue = data->revenue.value_or(0.0);
        std::vector<IAnalyticsKit::Parameter> parameters{{"ad_platform", settings.adPlatformName},
                                                         {"ad_source", data->adNetwork},
                                                         {"ad_unit_name", data->instanceName},
                                                         {"country", data->country},
                                                         {"ad_format", data->adFormat},
                                                         {"ad_placement", data->placement},
                                                         {"currency", std::string(kCurrency)},
                                                         {"value", RevenueText(revenue)}};
        Kits::Analytics().LogEvent("ad_impression", parameters);

        // The attribution service gets the same facts under other keys: "ad_unit" for
        // "ad_unit_name", "ad_type" for "ad_format" and "placement" for "ad_placement". It takes
        // the revenue as a number, not as text.
        const std::map<std::string, std::string> additional{{"ad_source", data->adNetwork},
                                                            {"ad_unit", data->instanceName},
                                                            {"country", data->country},
                                                            {"ad_type", data->adFormat},
                                                            {"placement", data->placement}};
        IAttributionKit& attribution = Kits::Attribution();
        attribution.LogAdRevenue(
            {settings.adMonetizationNetwork, settings.adPlatformName, kCurrency, revenue}, additional);
        attribution.SendEvent("ad_impression", additional);
    } catch (...) {
        // The report never stops the watch.
    }
}

// ---- The banner and interstitial objects ----

void AdsManager::BannerAd::LoadBanner() {
    if (bannerState != BannerState::CanRequest) return;
    Kits::Ads().LoadBanner();
    bannerState = BannerState::RequestInProgress;
}

// Leaves the state at CanRequest whatever it was before; that is the one state LoadBanner accepts.
void AdsManager::BannerAd::DestroyBanner() {
    Kits::Ads().DestroyBanner();
    bannerState = BannerState::CanRequest;
}

// With no interstitial ready, or with the state anything but NotPlaying, the request is dropped
// and its callback is neither stored nor called.
void AdsManager::InterstitalVideos::ShowInterstitialAd(OnInterstitalVideoFinished callback,
                                                       const std::string& placement) {
    IAdMediationKit& kit = Kits::Ads();
    if (!kit.IsInterstitialReady() || playState != PlayState::NotPlaying) return;
    playState = PlayState::WillPlay;
    videoResultCallback = std::move(callback);
    kit.ShowInterstitial(placement);
}

void AdsManager::InterstitalVideos::MoveToNotPlaying() {
    playState = PlayState::NotPlaying;
    videoResultCallback = nullptr;
    Kits::Ads().LoadInterstitial();
}

void AdsManager::InterstitalVideos::OnOpened() {
    playState = PlayState::Playing;
}

// The callback runs before the state returns to NotPlaying, so a new interstitial requested from
// inside it is turned down. The next one is loaded only after the callback returns.
void AdsManager::InterstitalVideos::OnClosedOrFailed() {
    if (OnInterstitalVideoFinished callback = std::exchange(videoResultCallback, nullptr)) callback();
    MoveToNotPlaying();
}

// ---- The manager ----

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::OnAwake() {
    if (appKey.empty()) appKey = Kits::Settings().adsAppKey;
    IRewardedAds::SetInstance(this);
    rewardedAd_ = std::make_unique<RewardedAds>();
    bannerAd_ = std::make_unique<BannerAd>();
    interstitialVideos_ = std::make_unique<InterstitalVideos>();
    // A service that has not started is told nothing.
    pauseListener_ = engine::Device::AddPauseListener([](bool paused) {
        if (sdkInitialized_) Kits::Ads().OnApplicationPause(paused);
    });
    // ApplyChoices does nothing until the kit has started; a change made before that is picked up
    // by Initialize, which reads the current choices itself.
    IPrivacyGate::OnChoicesChanged.Register<&AdsManager::ApplyChoices>(this);
    StartRoutine(DelayInit());
}

void AdsManager::ApplyChoices() {
    if (sdkInitialized_) Kits::Ads().SetConsent(IPrivacyGate::CurrentChoices().adPersonalization);
}

// Drops the ad objects and the kit's listeners but keeps the pause listener and the IRewardedAds
// registration, which go in OnSingletonDestroy. Until handlers are registered again,
// WatchRewardedAd refuses.
void AdsManager::ResetInstance() {
    IPrivacyGate::OnChoicesChanged.Unregister<&AdsManager::ApplyChoices>(this);
    RemoveHandlers();
    rewardedAd_.reset();
    bannerAd_.reset();
    interstitialVideos_.reset();
}

void AdsManager::OnSingletonDestroy() {
    IPrivacyGate::OnChoicesChanged.Unregister<&AdsManager::ApplyChoices>(this);
    RemoveHandlers();
    pauseListener_.Remove();
    IRewardedAds::ClearInstance(this);
}

// The waits run one after another, so the kit cannot start before the privacy gate is open. The
// session is looked up anew at each check because it may not exist yet.
engine::Routine AdsManager::DelayInit() {
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
    co_await engine::WaitUntil{[] { return TrackingManager::exists(); }};
    co_await engine::WaitUntil{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->UserProfile() != nullptr;
    }};
    Initialize();
}

// The kit is started once per process, but the handlers are registered on each call, because they
// belong to the current ad objects. Consent and user id are set before Init so that the kit starts
// with them.
void AdsManager::Initialize() {
    IAdMediationKit& kit = Kits::Ads();
    if (!sdkInitialized_) {
        const PrivacyChoices choices = IPrivacyGate::CurrentChoices();
        kit.SetConsent(choices.adPersonalization);
        // The account id is data about the player: the service gets it only with the player's consent.
        if (choices.adUserData) {
            const IOnlineSession* online = IOnlineSession::Instance();
            const auto profile = online ? online->UserProfile() : nullptr;
            kit.SetUserId(profile ? profile->azure_id : std::string());
        }
        kit.Init(appKey);
        sdkInitialized_ = true;
    }
    RegisterHandlers();
}

void AdsManager::RegisterHandlers() {
    // The banner object is not needed here, as it has no listener.
    if (!rewardedAd_ || !interstitialVideos_) return;
    IAdMediationKit& kit = Kits::Ads();
    const engine::Ref<AdsManager> self(this);
    // The service may call after the objects were dropped by a reboot: each handler looks them up again.
    auto rewarded = [self](auto action) {
        // Wraps an action so that it runs on the live RewardedAds object, or not at all. The
        // event's arguments are passed on as they come, so the action's parameters must match
        // those of the event.
        return [self, action](auto&&... args) {
            AdsManager* manager = self.Get();
            if (manager != nullptr && manager->rewardedAd_) action(*manager->rewardedAd_, args...);
        };
    };
    IAdMediationKit::RewardedVideoListener listener;
    listener.onOpened = rewarded([](RewardedAds& ads) { ads.OnOpened(); });
    listener.onClosed = rewarded([](RewardedAds& ads) { ads.OnClosed(); });
    listener.onRewarded =
        rewarded([](RewardedAds& ads, const std::string& placement, const IAdMediationKit::AdInfo& info) {
            ads.OnRewarded(placement, info);
        });
    listener.onShowFailed =
        rewarded([](RewardedAds& ads, const std::string& error) { ads.OnShowFailed(error); });
    kit.SetRewardedVideoListener(std::move(listener));
    kit.SetImpressionDataListener(&RewardedAds::OnImpression);

    // The interstitial counterpart takes a member function without parameters and ignores whatever
    // arguments the event brings, which lets OnClosedOrFailed serve both the close and the failed
    // show.
    auto interstitial = [self](void (InterstitalVideos::*action)()) {
        return [self, action](auto&&...) {
            AdsManager* manager = self.Get();
            if (manager != nullptr && manager->interstitialVideos_)
                (manager->interstitialVideos_.get()->*action)();
        };
    };
    IAdMediationKit::InterstitialListener interstitialListener;
    interstitialListener.onOpened = interstitial(&InterstitalVideos::OnOpened);
    interstitialListener.onClosed = interstitial(&InterstitalVideos::OnClosedOrFailed);
    interstitialListener.onShowFailed = interstitial(&InterstitalVideos::OnClosedOrFailed);
    kit.SetInterstitialListener(std::move(interstitialListener));
    // Moves the object out of NotInitialized and asks for the first interstitial. It comes after
    // the listener is set, so no event of that load can precede it.
    interstitialVideos_->MoveToNotPlaying();
    handlersRegistered_ = true;
}

void AdsManager::RemoveHandlers() {
    // Makes a second call harmless, as when OnSingletonDestroy follows ResetInstance, and leaves
    // the kit alone if the handlers were never set.
    if (!handlersRegistered_) return;
    handlersRegistered_ = false;
    IAdMediationKit& kit = Kits::Ads();
    kit.SetRewardedVideoListener({});
    kit.SetImpressionDataListener(nullptr);
    kit.SetInterstitialListener({});
}

// Says nothing about a watch in progress: this can be true while WatchRewardedAd would still
// refuse.
bool AdsManager::IsRewardedAdAvailable() const {
    // Without its handlers the manager would never learn how a show ended.
    return handlersRegistered_ && Kits::Ads().IsRewardedVideoAvailable();
}

// Starts a watch and returns; the answer comes later from CheckRewardedAdResult. The state is
// reset before the request, because the kit may report a failure while the request is still
// running, and a later reset would wipe that out.
void AdsManager::WatchRewardedAd(RewardedAdCallback callback) {
    // A watch under way keeps its callback and spinner; the new request is refused at once.
    if (rewardedAdCallback_ || !handlersRegistered_ || !rewardedAd_) {
        Refuse(callback);
        return;
    }
    spinner_ = std::make_unique<ServerCallSpinner>(true);
    adClosed_ = false;
    currentRewardedAdResult_.reset();
    // A non-empty rewardedAdCallback_ is the mark of a watch under way, so a caller without a
    // callback gets one that does nothing.
    rewardedAdCallback_ = callback ? std::move(callback) : [](const WatchRewardedAdResult&) {};

    const engine::Ref<AdsManager> self(this);
    AdHandler onClosed = [self](std::optional<WatchRewardedAdResult> result) {
        AdsManager* manager = self.Get();
        if (manager == nullptr) return;
        // A plain close brings no result and must not erase a reward that came first; a failed
        // show brings one, and it is stored.
        if (result) manager->currentRewardedAdResult_ = std::move(result);
        manager->adClosed_ = true;
    };
    AdHandler onRewarded = [self](std::optional<WatchRewardedAdResult> result) {
        if (AdsManager* manager = self.Get()) manager->currentRewardedAdResult_ = std::move(result);
    };
    if (!rewardedAd_->RequestRewardedAdd(std::move(onClosed), std::move(onRewarded))) {
        spinner_.reset();
        Refuse(std::exchange(rewardedAdCallback_, nullptr));
        return;
    }
    StartRoutine(CheckRewardedAdResult());
}

void AdsManager::Refuse(const RewardedAdCallback& callback) {
    WatchRewardedAdResult result;
    result.error = NotAvailableError;
    if (callback) callback(result);
}

// Polls instead of answering from the kit's event, so the close and the reward may come in either
// order. With a poll of 0.1 s, a close at 0.25 s is noticed at about 0.3 s, and a reward arriving
// by about 0.4 s is still delivered.
engine::Routine AdsManager::CheckRewardedAdResult() {
    while (!adClosed_) co_await engine::WaitSeconds{ResultPollSeconds};
    // A reward the service reports just after the close still counts.
    if (!currentRewardedAdResult_) co_await engine::WaitSeconds{ResultPollSeconds};
    if (currentRewardedAdResult_) {
        FinishWatch(*currentRewardedAdResult_);
    } else {
        WatchRewardedAdResult cancelled;
        cancelled.error = CancelledError;
        FinishWatch(cancelled);
    }
}

// The member is already empty when the callback runs, so WatchRewardedAd no longer sees this watch
// as under way.
void AdsManager::FinishWatch(const WatchRewardedAdResult& result) {
    spinner_.reset();
    if (RewardedAdCallback callback = std::exchange(rewardedAdCallback_, nullptr)) callback(result);
}

void AdsManager::ShowBanner() {
    if (bannerAd_) bannerAd_->LoadBanner();
}

void AdsManager::HideBanner() {
    if (bannerAd_) bannerAd_->DestroyBanner();
}

// InvalidState covers both a missing banner object and one that has not been through DestroyBanner
// yet.
AdsManager::BannerAd::BannerState AdsManager::GetBannerState() const {
    return bannerAd_ ? bannerAd_->bannerState : BannerAd::BannerState::InvalidState;
}

void AdsManager::RequestInterstial(InterstitalVideos::OnInterstitalVideoFinished callback,
                                   const std::string& placement) {
    if (interstitialVideos_) interstitialVideos_->ShowInterstitialAd(std::move(callback), placement);
}

// Works apart from the real watch: it uses neither the spinner nor rewardedAdCallback_. A popup
// left unwatched gives the same CancelledError as a real video closed without a reward, and a
// container that cannot show the panel leads to Refuse.
void AdsManager::ShowEditorRewardedAdPopup(RewardedAdCallback callback) {
    auto options = std::make_shared<DummyRewardedAdPopupOptions>();
    options->watchAdCallback = [callback](bool watched) {
        WatchRewardedAdResult result;
        result.success = watched;
        if (!watched) result.error = CancelledError;
        result.adInstanceName = "Dummy";
        result.adUnit = "DummyAdUnit";
        result.adPlacement = "DummyAdPlacement";
        result.adInstanceId = engine::Guid::NewGuid().ToString();
        result.customAdId = engine::Guid::NewGuid().ToString();
        if (callback) callback(result);
    };
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr || !container->IsPanelSupported(UIPanel::DummyRewardedAdPopup)) {
        Refuse(callback);
        return;
    }
    container->ShowPanel(UIPanel::DummyRewardedAdPopup, options);
}
