#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/tracking/CenversionDataEvent.h"
#include "frame/tracking/EventObject.h"
#include "frame/tracking/EventType.h"
#include "frame/tracking/ITrackingSink.h"
#include "online/models/ArenaRecords.h"
#include "online/models/InboxRecords.h"
#include "online/models/ProfileRecords.h"
#include "services/ITrackingDestination.h"
#include "services/TrackingInputs.h"

class BaseUIPanel;
class UIPanelOptions;
class LocalPurchaseFinished;
class BagRewardsPopupOptions;
class BagData;

// The single entry point of analytics: every event gets its shared fields (account and session ids) from
// the cached profile and goes to every registered destination, in registration order, as the same record.
// Analytics never fails its caller: a destination that throws loses that event and the others still get it.
//
// Nothing goes out before the player's consent answer: events raised while the privacy checks run are held
// in memory (at most heldEventsMax, the oldest going) and, once the answer allows analytics, handed to every
// destination as it registers; after a refusal they are dropped. From then on an event (and the account id)
// reaches the destinations only while the player's choices allow analytics storage.
//
// Once the privacy checks are complete the manager takes the device id as `userId` (the anonymous id the
// attribution and event-stream glue wait for; never written into events) and turns application
// notifications into events of its own: opened screens, matches, tournaments, rewards, upgrades, inbox
// claims, tutorial steps, shop purchases while the shop is open (with that visit's id), and pause and resume
// (the first resume after the manager was made is not reported). A soft reboot clears the id, the held
// events and the destinations, which register again when they restart. Main thread only.
class FtueTextDescription;  // a tutorial step shown with its text (meta/progress/)

class TrackingManager : public PersistentSingleton<TrackingManager>, public ITrackingSink {
public:
    using FtueStep = Online::Server::Models::FtueStep;

    // The device id; empty until the privacy checks are complete, and again after a soft reboot.
    std::string userId;
    // Scene data: the most events held while the consent answer is not known.
    std::size_t heldEventsMax;

    TrackingManager();

    bool isInitialized() const { return !userId.empty(); }
    // The next resume is the first one and goes unreported.
    bool firstAppResume() const { return firstAppResume_; }

    // A null record becomes a plain one; unset ids come from the cached profile.
    void AddEvent(const std::string& eventName, EventType eventType,
                  std::shared_ptr<EventObject> data) override;
    // Appends the destination unless it is already registered.
    void RegisterDestination(std::shared_ptr<ITrackingDestination> destination);
    // The account id after login, to every destination; the manager does not keep it.
    void SetUserIdOnLogin(const std::string& id);
    // "conversion_data" (monetization).
    void TrackConversionData(std::shared_ptr<CenversionDataEvent> record);

    // ---- Notifications turned into events; the hub's are registered once the privacy checks are done ----
    void OnPanelOpened(BaseUIPanel* panel, UIPanelOptions* options);
    void OnGameStarted();
    void OnGameFinished();
    void OnLeagueGameFinishedAndReceivedResults();
    void OnJoinedTournament();
    void OnShopOpened();
    void OnShopClosed();
    void OnCharacterUpgraded(std::string characterId);
    void OnGearUpgraded(std::string gearId);
    void OnClaimCareerReward(Online::Server::Models::CareerReward* reward);
    void OnMessageClaimed(Online::Server::Models::Message* message);
    // The tutorial manager's step events.
    void OnShowFtueStep(FtueStep step);
    void OnShowFtueStepWithText(const FtueTextDescription* description);
    void OnStepCompleted(FtueStep step);
    void OnGameplayFtueStep(std::int32_t step);
    // The purchase manager's outcome; reported only while the shop is open.
    void OnShopItemPurchasedFinished(const TrackedPurchaseOutcome& outcome);
    // The rewards reveal's rewards; one event per reward item.
    void OnBundleItemsReceived(const TrackedRewardsShown& rewards);
    void OnBagUnlockedWithCurrency(const TrackedBagSpeedUp& bag);
    // The application events behind the three above, in the form their raisers hand over.
    void OnShopItemPurchasedFinishedEvent(LocalPurchaseFinished* purchase);
    void OnBundleItemsReceivedEvent(BagRewardsPopupOptions* options);
    void OnBagUnlockedWithCurrencyEvent(BagData* bag);
    // The platform's notification: true when the game goes to the background.
    void OnApplicationPause(bool paused);

    bool IsShopOpen() const { return shopOpen_; }
    // Events waiting for the consent answer, or kept for destinations that register later.
    std::size_t HeldEventCount() const { return held_.size(); }
    bool HubListenersRegistered() const { return hubListenersRegistered_; }

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    // Analytics never fails its caller: what throws is logged and dropped.
    static void Safely(const std::string& what, const std::function<void()>& action);

    engine::Routine StartUp();
    void RegisterHubListeners();
    void RemoveHubListeners();
    void LinkHubListeners(bool add);
    // A copy: a destination may register another while an event is on its way.
    std::vector<std::shared_ptr<ITrackingDestination>> Destinations() const { return destinations_; }

    struct HeldEvent {
        std::string name;
        EventType type;
        std::shared_ptr<EventObject> data;
    };
    static bool AnalyticsAllowed();
    void Hold(HeldEvent event);
    // The held events to one destination, when the player allowed analytics.
    void Replay(ITrackingDestination& destination);

    std::vector<std::shared_ptr<ITrackingDestination>> destinations_;
    std::deque<HeldEvent> held_;
    // The start-up has handed the held events to the destinations registered by then.
    bool heldReleased_ = false;
    bool firstAppResume_ = true;
    bool shopOpen_ = false;
    bool hubListenersRegistered_ = false;
    engine::Device::ListenerToken pauseListener_;
};
