#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/kits/IAdMediationKit.h"

class ServerCallSpinner;

// The glue to the ad-mediation service. Once the privacy checks are done, analytics exists and a player is
// logged in, it starts the service (once per process, with the account id as the service's user id) and
// registers the handlers of its three ad-type objects. A watch of one rewarded video runs from request to
// result with the server-call spinner up; every impression goes with its revenue to the mobile analytics
// and attribution services. Pause and resume are passed on to the service once it has started. The layers
// below reach the rewarded ads through IRewardedAds.
//
// The service learns the player's choices before it starts and at every change: without consent its ads are
// not personalised, and it gets no account id.
//
// A request that cannot start (no video loaded, or one already under way) answers at once with a failure
// ("Ad not available") and hides the spinner; a watch already under way goes on untouched.
class AdsManager : public PersistentSingleton<AdsManager>, public IRewardedAds {
public:
    using WatchRewardedAdResult = ::WatchRewardedAdResult;
    using RewardedAdCallback = IRewardedAds::RewardedAdCallback;
    // The manager's handlers for the watch in progress: a result, or none (a close without one).
    using AdHandler = std::function<void(std::optional<WatchRewardedAdResult>)>;

    static constexpr const char* rewardedVideoPlacement = "Item_Store";
    static constexpr float ResultPollSeconds = 0.1f;

    // The rewarded-video object: at most one video plays at a time.
    class RewardedAds {
    public:
        enum class PlayState { NotPlaying = 0, WillPlay = 1, Playing = 2 };

        PlayState playState = PlayState::NotPlaying;
        AdHandler adClosedCallback;
        AdHandler adRewardedCallback;
        std::string currentAdCustomId;

        // False (and nothing else happens) when a video is in play or the service has none available.
        bool RequestRewardedAdd(AdHandler closed, AdHandler rewarded);

        void OnOpened();
        void OnRewarded(const std::string& placement, const IAdMediationKit::AdInfo& info);
        void OnClosed();
        void OnShowFailed(const std::string& error);
        // The report of one impression to the analytics and attribution services; nothing without data.
        static void OnImpression(const std::optional<IAdMediationKit::ImpressionData>& data);
    };

    // The banner object. Its service handlers do nothing, so it never reaches ActiveBanner.
    class BannerAd {
    public:
        enum class BannerState { InvalidState = 0, CanRequest = 1, RequestInProgress = 2, ActiveBanner = 3 };

        BannerState bannerState = BannerState::InvalidState;

        void LoadBanner();
        void DestroyBanner();
    };

    // The interstitial object.
    class InterstitalVideos {
    public:
        enum class PlayState { NotInitialized = -1, NotPlaying = 0, WillPlay = 1, Playing = 2 };
        using OnInterstitalVideoFinished = std::function<void()>;

        PlayState playState = PlayState::NotInitialized;
        OnInterstitalVideoFinished videoResultCallback;

        void ShowInterstitialAd(OnInterstitalVideoFinished callback, const std::string& placement);
        // Forgets the callback and asks the service for the next interstitial.
        void MoveToNotPlaying();
        void OnOpened();
        void OnClosedOrFailed();
    };

    // Raised by nothing; kept for listeners that may come.
    static inline EmptyVoidDelegate OnAdClosed;
    static inline EmptyVoidDelegate OnAdRewarded;

    // The ad-mediation service's app key; the settings' unless the scene says otherwise.
    std::string appKey;

    AdsManager();
    ~AdsManager() override;

    bool IsRewardedAdAvailable() const override;
    void WatchRewardedAd(RewardedAdCallback callback) override;
    // The developer panel's hook.
    void ShowIntegrationTestSuite() {}

    void ShowBanner();
    void HideBanner();
    BannerAd::BannerState GetBannerState() const;
    void RequestInterstial(InterstitalVideos::OnInterstitalVideoFinished callback,
                           const std::string& placement);
    bool ShouldShowDummyPopup() const { return false; }
    // A development stand-in for a real ad: the dummy rewarded-ad panel of the scene's container.
    void ShowEditorRewardedAdPopup(RewardedAdCallback callback);
    // A result of the watch in progress is present.
    bool adRewarded() const { return currentRewardedAdResult_.has_value(); }

    RewardedAds* rewardedAd() const { return rewardedAd_.get(); }
    BannerAd* bannerAd() const { return bannerAd_.get(); }
    InterstitalVideos* interstitialVideos() const { return interstitialVideos_.get(); }

    // The service was started in this process.
    static bool SdkInitialized() { return sdkInitialized_; }
    static void ResetProcessStateForTesting() { sdkInitialized_ = false; }
    // The player's choices to the started service.
    void ApplyChoices();

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine DelayInit();
    void Initialize();
    void RegisterHandlers();
    void RemoveHandlers();
    engine::Routine CheckRewardedAdResult();
    static void Refuse(const RewardedAdCallback& callback);
    // Ends the watch: the spinner goes, the callback is called once and forgotten.
    void FinishWatch(const WatchRewardedAdResult& result);

    static inline bool sdkInitialized_ = false;

    std::unique_ptr<RewardedAds> rewardedAd_;
    std::unique_ptr<BannerAd> bannerAd_;
    std::unique_ptr<InterstitalVideos> interstitialVideos_;
    bool handlersRegistered_ = false;

    bool adClosed_ = false;
    std::optional<WatchRewardedAdResult> currentRewardedAdResult_;
    RewardedAdCallback rewardedAdCallback_;
    std::unique_ptr<ServerCallSpinner> spinner_;
    engine::Device::ListenerToken pauseListener_;
};
