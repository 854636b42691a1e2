/*
 * Gives tests in-memory versions of the platform service kits, so code that needs consent, ads,
 * attribution, push or sign-in can run without the real services. Public fields hold the answers a
 * test wants and the record of what was asked. Callbacks and tasks are answered inside the call or
 * held until the test triggers them, which lets a test look at the state in between. FakeKits
 * creates one fake of each kind and hands the same shared pointers to Kits, so the test and the
 * code under test work on the same objects. Its destructor resets Kits, so it has to outlive the
 * code that uses them.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/Task.h"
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
#include "services/kits/Kits.h"

namespace test_support {

// The consent-form service as a test wants it: the status an update brings, failures, a service that never
// answers, and a form that waits until the test answers it. Records every call by name.
class FakeConsentKit : public IConsentFormKit {
public:
    // Takes effect only when an update succeeds. Changing this field alone does not change what
    // GetConsentStatus returns.
    ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
    // A countdown: with 2, the first and second updates report an error and the third succeeds. An
    // update swallowed by updateNeverAnswers does not use one up.
    int updateFailures = 0;  // the first updates that fail
    int formFailures = 0;    // the first forms that fail
    bool updateNeverAnswers = false;
    std::optional<std::string> advertisingId;
    // Wins over advertisingId: while this is true, an id that is set is not returned.
    bool advertisingIdThrows = false;
    std::vector<std::string> calls;

    // Calls onUpdated before it returns. With updateNeverAnswers the completion is dropped, not
    // stored, so the test cannot trigger it later.
    void RequestConsentInfoUpdate(Completion onUpdated) override {
        calls.push_back("RequestConsentInfoUpdate");
        if (updateNeverAnswers) return;
        if (updateFailures > 0) {
            --updateFailures;
            onUpdated(std::string("update failed"));
            return;
        }
        // Obtained survives further updates, so a repeated update after the player's answer does
        // not bring the form back. The failure branch returns earlier and leaves the status as it
        // was.
        if (status_ != ConsentStatus::Obtained) status_ = statusAfterUpdate;
        onUpdated(std::nullopt);
    }
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override {
        calls.push_back("LoadAndShowConsentFormIfRequired");
        // Unknown lands here too, so asking before any successful update completes without an
        // error and shows nothing. This path does not use up formFailures.
        if (status_ != ConsentStatus::Required) {
            onDismissed(std::nullopt);
            return;
        }
        if (formFailures > 0) {
            --formFailures;
            onDismissed(std::string("form failed"));
            return;
        }
        // Storing the completion is what puts the form on screen: IsFormShowing stays true until
        // Answer or Dismiss takes it out.
        pendingForm_ = std::move(onDismissed);
    }
    // Opens whatever the status is and ignores formFailures, so a player who has already answered
    // can be asked again and change the answer.
    void ShowPrivacyOptionsForm(Completion onDismissed) override {
        calls.push_back("ShowPrivacyOptionsForm");
        pendingForm_ = std::move(onDismissed);
    }
    ConsentStatus GetConsentStatus() const override { return status_; }
    std::optional<bool> ConsentAnswer() const override { return answer_; }
    bool IsFormShowing() const override { return static_cast<bool>(pendingForm_); }
    // The call is recorded before the throw, so Count sees failed reads as well.
    std::optional<std::string> ReadAdvertisingId() override {
        calls.push_back("ReadAdvertisingId");
        if (advertisingIdThrows) throw std::runtime_error("no advertising service");
        return advertisingId;
    }

    // The player answers the form on screen.
    void Answer(bool consent) {
        // The answer and status are written before the completion runs, so a callback that reads
        // them sees the new consent and not the old one.
        answer_ = consent;
        status_ = ConsentStatus::Obtained;
        // The exchange empties pendingForm_ before the call. Inside the callback IsFormShowing is
        // already false, and a form opened there is kept instead of being wiped afterwards. With
        // no form pending, nothing is called.
        if (Completion done = std::exchange(pendingForm_, nullptr)) done(std::nullopt);
    }
    // The form goes away without an answer; the consent stays as it was.
    void Dismiss() {
        if (Completion done = std::exchange(pendingForm_, nullptr)) done(std::nullopt);
    }
    int Count(const std::string& call) const {
        int count = 0;
        // The comparison is a bool that adds 1 for an exact match and 0 otherwise.
        for (const std::string& seen : calls) count += seen == call;
        return count;
    }

private:
    // Stays Unknown until an update succeeds or the test calls Answer.
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<bool> answer_;
    Completion pendingForm_;
};

// The attribution kit: records calls, answers the conversion-data request on start as told.
class FakeAttributionKit : public IAttributionKit {
public:
    std::optional<std::string> conversionData;  // none: the request fails
    // When false, StartSDK only records itself, and the test can answer later through the stored
    // callbacks.
    bool answersOnStart = true;
    std::vector<std::string> calls;
    std::optional<ConsentData> consent;
    std::string customerUserId;
    std::string devKey;
    std::string appId;
    // Events and ad revenues have lists of their own and add nothing to calls, so Count cannot
    // find them.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
    std::vector<std::pair<AdRevenueData, std::map<std::string, std::string>>> adRevenues;
    bool throwsOnAdRevenue = false;
    // Filled by Initialize and public, so a test can raise a conversion answer at a moment of its
    // choosing.
    ConversionCallbacks callbacks;

    void AddRequestResponseListener(StatusListener) override {
        calls.push_back("AddRequestResponseListener");
    }
    void AddInAppResponseListener(StatusListener) override { calls.push_back("AddInAppResponseListener"); }
    void Initialize(const std::string& key, const std::string& id, ConversionCallbacks given) override {
        calls.push_back("Initialize");
        devKey = key;
        appId = id;
        callbacks = std::move(given);
    }
    void SetCustomerUserId(const std::string& userId) override {
        calls.push_back("SetCustomerUserId");
        customerUserId = userId;
    }
    void EnableTCFDataCollection(bool) override { calls.push_back("EnableTCFDataCollection"); }
    void SetConsentData(const ConsentData& data) override {
        calls.push_back("SetConsentData");
        consent = data;
    }
    // Answers before it returns, through the callbacks Initialize stored. Started without
    // Initialize, it finds them empty and only records the call.
    void StartSDK() override {
        calls.push_back("StartSDK");
        if (!answersOnStart) return;
        if (conversionData) {
            if (callbacks.onConversionDataSuccess) callbacks.onConversionDataSuccess(*conversionData);
        } else if (callbacks.onConversionDataFail) {
            callbacks.onConversionDataFail("no data");
        }
    }
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        events.emplace_back(name, values);
    }
    void LogAdRevenue(const AdRevenueData& revenue,
                      const std::map<std::string, std::string>& additionalParameters) override {
        // Throws before recording, so a failed report leaves no entry in adRevenues.
        if (throwsOnAdRevenue) throw std::runtime_error("attribution kit broke");
        adRevenues.emplace_back(revenue, additionalParameters);
    }
    std::optional<nlohmann::json> CallbackStringToMap(const std::string& text) override {
        // With exceptions switched off, malformed text gives a discarded value instead of a throw.
        // That value is not an object, so it becomes nullopt below, as does valid JSON of another
        // kind such as [1,2].
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_object()) return std::nullopt;
        return parsed;
    }
    void Log(const std::string&, const std::string&) override {}

    int Count(const std::string& call) const {
        int count = 0;
        for (const std::string& seen : calls) count += seen == call;
        return count;
    }
};

// The social kit: starts at once or when the test says, records app events and calls.
class FakeSocialKit : public ISocialKit {
public:
    // Read during Init. When false, the kit stays uninitialized until the test calls FinishInit.
    bool initializesAtOnce = true;
    std::vector<std::string> calls;
    std::vector<std::string> appEvents;
    std::vector<std::string> loginPermissions;
    std::string appId;
    std::optional<bool> autoLogAppEvents;
    std::optional<bool> advertiserIdCollection;

    bool IsInitialized() const override { return initialized_; }
    void Init(const std::string& id, std::function<void()> onInitComplete) override {
        calls.push_back("Init");
        appId = id;
        // Stored before the check below, because FinishInit takes the callback from pendingInit_.
        pendingInit_ = std::move(onInitComplete);
        if (initializesAtOnce) FinishInit();
    }
    void FinishInit() {
        // Set before the callback runs, so code in it that asks IsInitialized gets true.
        initialized_ = true;
        // Taking the callback out first makes it run once per Init; a second FinishInit finds
        // nothing to call.
        if (std::function<void()> done = std::exchange(pendingInit_, nullptr)) done();
    }
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    void SetAutoLogAppEventsEnabled(bool enabled) override {
        calls.push_back("SetAutoLogAppEventsEnabled");
        autoLogAppEvents = enabled;
    }
    void SetAdvertiserIDCollectionEnabled(bool enabled) override {
        calls.push_back("SetAdvertiserIDCollectionEnabled");
        advertiserIdCollection = enabled;
    }
    void LogAppEvent(const std::string& name) override { appEvents.push_back(name); }
    bool IsLoggedIn() const override { return false; }
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    // Keeps the permissions for the test to check, then fails inside the call. No login succeeds
    // here, which agrees with IsLoggedIn and CurrentAccessToken.
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(std::optional<LoginResult>)> onResult) override {
        loginPermissions = permissions;
        LoginResult result;
        result.error = "platform error";
        onResult(result);
    }
    void LogOut() override { calls.push_back("LogOut"); }
    void RequestProfile(const std::string&, std::function<void(ProfileResult)> onResult) override {
        ProfileResult result;
        result.error = "no profile";
        onResult(result);
    }

    int Count(const std::string& call) const {
        int count = 0;
        for (const std::string& seen : calls) count += seen == call;
        return count;
    }

private:
    bool initialized_ = false;
    std::function<void()> pendingInit_;
};

// Counts one call by name in a list of calls.
inline int CountOf(const std::vector<std::string>& calls, const std::string& call) {
    int count = 0;
    for (const std::string& seen : calls) count += seen == call;
    return count;
}

// The ad-mediation kit: availability as the test sets it; the test raises the service's events.
class FakeAdsKit : public IAdMediationKit {
public:
    bool available = true;
    std::vector<std::string> calls;
    std::string userId;
    std::optional<bool> consent;
    std::string appKey;
    std::map<std::string, std::string> serverParameters;
    std::vector<std::string> shownPlacements;
    // The listeners are stored as given and called only by the event methods below, so a test must
    // let the code under test register before it raises an event.
    RewardedVideoListener rewarded;
    ImpressionListener impressions;
    InterstitialListener interstitial;

    void SetUserId(const std::string& id) override {
        calls.push_back("SetUserId");
        userId = id;
    }
    void SetConsent(bool given) override {
        calls.push_back("SetConsent");
        consent = given;
    }
    void Init(const std::string& key) override {
        calls.push_back("Init");
        appKey = key;
    }
    // One method leaves two different entries, so a test can count pauses and resumes separately.
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause" : "Resume"); }
    void SetRewardedVideoListener(RewardedVideoListener listener) override { rewarded = std::move(listener); }
    void SetImpressionDataListener(ImpressionListener listener) override {
        impressions = std::move(listener);
    }
    void SetInterstitialListener(InterstitialListener listener) override {
        interstitial = std::move(listener);
    }
    bool IsRewardedVideoAvailable() override { return available; }
    void SetRewardedVideoServerParameters(const std::map<std::string, std::string>& parameters) override {
        serverParameters = parameters;
    }
    // Only notes the placement; it neither checks available nor raises an event. The test plays
    // the video itself, for example with Open, Reward and Close, in whatever order it wants to
    // try.
    void ShowRewardedVideo(const std::string& placement) override { shownPlacements.push_back(placement); }
    void LoadBanner() override { calls.push_back("LoadBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    bool IsInterstitialReady() override { return false; }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowInterstitial(const std::string&) override { calls.push_back("ShowInterstitial"); }

    // The service's events.
    void Open() {
        if (rewarded.onOpened) rewarded.onOpened();
    }
    // The ad details are fixed, so a test can expect "unit-7", "instance-3" and "Network X"
    // wherever the code under test passes them on.
    void Reward(const std::string& placement = "Item_Store") {
        if (rewarded.onRewarded) rewarded.onRewarded(placement, AdInfo{"unit-7", "instance-3", "Network X"});
    }
    void Close() {
        if (rewarded.onClosed) rewarded.onClosed();
    }
    void FailShow(const std::string& error) {
        if (rewarded.onShowFailed) rewarded.onShowFailed(error);
    }
    // Takes an optional so that a test can also deliver an impression that carries no data.
    void Impression(const std::optional<ImpressionData>& data) {
        if (impressions) impressions(data);
    }
    int Count(const std::string& call) const { return CountOf(calls, call); }
};

// The mobile analytics kit: records every call.
class FakeAnalyticsKit : public IAnalyticsKit {
public:
    std::vector<std::pair<std::string, std::vector<Parameter>>> events;
    std::vector<Consent> consents;
    std::vector<std::string> userIds;
    std::vector<std::pair<std::string, std::optional<std::string>>> userProperties;
    // Every call in order: "SetConsent", "SetUserId", "LogEvent <name>", "SetUserProperty".
    std::vector<std::string> calls;

    void SetConsent(const Consent& consent) override {
        consents.push_back(consent);
        calls.push_back("SetConsent");
    }
    void SetUserId(const std::string& userId) override {
        userIds.push_back(userId);
        calls.push_back("SetUserId");
    }
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
        events.emplace_back(name, parameters);
        // The name is part of the entry: an event "start" is recorded as "LogEvent start". This
        // lets a test check that consent or the user id came before a certain event, which the
        // separate lists cannot show.
        calls.push_back("LogEvent " + name);
    }
    void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override {
        userProperties.emplace_back(name, value);
        calls.push_back("SetUserProperty");
    }
};

// The event-stream kit: a client once Initialize is answered (at once unless `startHolds`), every call
// recorded with its options.
class FakeEventStreamKit : public IEventStreamKit {
public:
    struct Call {
        std::string kind;               // "identify", "track" or "screen"
        std::string name;               // the user id, event or screen name
        nlohmann::ordered_json values;  // traits or properties
        nlohmann::ordered_json integrations;
    };

    // Read inside Initialize, so it has to be set before that call.
    bool startHolds = false;
    std::string anonymousId;
    std::string deviceToken;
    std::string writeKey;
    std::optional<Configuration> configuration;
    int initializations = 0;
    std::vector<Call> calls;
    std::vector<bool> optOuts;

    void PutAnonymousId(const std::string& id) override { anonymousId = id; }
    void PutDeviceToken(const std::string& token) override { deviceToken = token; }
    // Records the key and configuration even when the start is held. Each call hands out a task of
    // the one started_ source, so once the start has finished, a later Initialize also gets a
    // completed task.
    engine::Task<> Initialize(const std::string& key, const Configuration& given) override {
        ++initializations;
        writeKey = key;
        configuration = given;
        if (!startHolds) FinishStart();
        return started_.GetTask();
    }
    // The kit's start routine ends.
    void FinishStart() {
        // Set before the task completes, so code that resumes on the result already finds
        // HasClient true.
        hasClient_ = true;
        started_.TrySetResult();
    }
    bool HasClient() const override { return hasClient_; }
    void SetOptOut(bool given) override { optOuts.push_back(given); }
    void Identify(const std::string& userId, const nlohmann::ordered_json& traits,
                  const Options& options) override {
        // Of the options, only integrations is kept.
        calls.push_back({"identify", userId, traits, options.integrations});
    }
    void Track(const std::string& event, const nlohmann::ordered_json& properties,
               const Options& options) override {
        calls.push_back({"track", event, properties, options.integrations});
    }
    void Screen(const std::string& name, const nlohmann::ordered_json& properties,
                const Options& options) override {
        calls.push_back({"screen", name, properties, options.integrations});
    }

    // Joins kind and name in call order, so a track of "level_end" reads "track level_end". A test
    // can compare a whole sequence at once without the values.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& call : calls) names.push_back(call.kind + " " + call.name);
        return names;
    }

private:
    bool hasClient_ = false;
    engine::TaskCompletionSource<> started_;
};

// The local-notification scheduler: what it holds and how often it was given a frame.
class FakeLocalNotificationKit : public ILocalNotificationKit {
public:
    std::optional<Channel> channel;
    std::vector<Notification> scheduled;
    int cancelAlls = 0;
    int updates = 0;
    void RegisterChannel(const Channel& given) override { channel = given; }
    void Schedule(const Notification& notification) override { scheduled.push_back(notification); }
    // Empties scheduled, so that list holds only what was scheduled since the last cancel, while
    // cancelAlls keeps the total.
    void CancelAll() override {
        ++cancelAlls;
        scheduled.clear();
    }
    void Update() override { ++updates; }
};

// The platform's notification permission: a version and a current value as the test sets them; the
// system dialog answers `dialogAnswer` at once, or stays pending until the test answers it.
class FakePermissionKit : public INotificationPermissionKit {
public:
    class Request : public PermissionRequest {
    public:
        // The value a request reports while it is unanswered. RequestPermission overwrites it when
        // dialogAnswer is set.
        int status = 4;
        int Status() const override { return status; }
    };

    int version = 33;
    int current = 0;
    std::optional<int> dialogAnswer = 1;  // none: pending
    int requests = 0;
    // The same object the caller received, so writing its status is how a test answers a pending
    // dialog. A test that also needs CurrentPermission to change has to set current itself.
    std::shared_ptr<Request> lastRequest;
    std::vector<SettingsIntent> intents;

    int PlatformVersion() override { return version; }
    int CurrentPermission() override { return current; }
    // Each call makes a new request, so an earlier one keeps its own status and lastRequest moves
    // on to the newest.
    std::shared_ptr<PermissionRequest> RequestPermission() override {
        ++requests;
        lastRequest = std::make_shared<Request>();
        if (dialogAnswer) {
            lastRequest->status = *dialogAnswer;
            // An immediate answer also becomes the current permission, so the request and
            // CurrentPermission agree. With dialogAnswer at 1, both read 1 on return.
            current = *dialogAnswer;
        }
        return lastRequest;
    }
    void StartActivity(const SettingsIntent& intent) override { intents.push_back(intent); }
};

// The push service: the user, permission and token as the test sets them; the permission request waits
// for the test when `requestHolds`.
class FakePushKit : public IPushKit {
public:
    std::vector<std::string> calls;
    std::string appId;
    std::vector<std::string> logins;
    User user;
    // Copied over user by Login, so a test that wants an id to survive a login has to put it here
    // and not only in user.
    User userAfterLogin;  // what the service knows right after a login
    bool hasPermission = false;
    bool canRequest = true;
    bool requestHolds = false;
    bool grant = true;
    std::string token;
    Listeners listeners;

    void Initialize(const std::string& id) override {
        calls.push_back("Initialize");
        appId = id;
    }
    void AddListeners(Listeners given) override {
        calls.push_back("AddListeners");
        listeners = std::move(given);
    }
    void RemoveListeners() override {
        calls.push_back("RemoveListeners");
        // Clears the callbacks, so a ChangeUser after this still updates user but tells no one.
        listeners = {};
    }
    // Swaps the user without calling onUserChanged. A test that wants the change announced calls
    // ChangeUser afterwards.
    void Login(const std::string& externalId) override {
        calls.push_back("Login");
        logins.push_back(externalId);
        user = userAfterLogin;
    }
    User CurrentUser() const override { return user; }
    bool HasPermission() const override { return hasPermission; }
    bool CanRequestPermission() const override { return canRequest; }
    // Records the request and answers with grant, or leaves the task open under requestHolds.
    // hasPermission is not touched, so the test sets it when HasPermission should follow the
    // answer.
    engine::Task<bool> RequestPermission(bool) override {
        calls.push_back("RequestPermission");
        // A new source for each request, since the last one may already be completed.
        // AnswerPermission and FailPermission therefore act on the most recent request only.
        pending_ = engine::TaskCompletionSource<bool>();
        if (!requestHolds) pending_.TrySetResult(grant);
        return pending_.GetTask();
    }
    std::string PushSubscriptionToken() const override { return token; }

    // The service's user changes, as its listener hears.
    void ChangeUser(User changed) {
        // The user is stored before the listener runs, so a listener that calls CurrentUser gets
        // the same value it was passed.
        user = std::move(changed);
        if (listeners.onUserChanged) listeners.onUserChanged(user);
    }
    void AnswerPermission(bool granted) { pending_.TrySetResult(granted); }
    void FailPermission() { pending_.TrySetException(std::make_exception_ptr(std::runtime_error("no"))); }
    int Count(const std::string& call) const { return CountOf(calls, call); }

private:
    engine::TaskCompletionSource<bool> pending_;
};

// The Apple sign-in kit: answers wait until Update, as the real kit's do.
class FakeAppleSignInKit : public IAppleSignInKit {
public:
    // Read when Update delivers the answer, not when the question is asked, so a test can still
    // change it in between. The same goes for loginAnswer.
    std::optional<CredentialState> credentialState = CredentialState::Authorized;  // none: an error
    std::optional<std::string> loginAnswer;                                        // none: an error
    std::vector<std::string> calls;
    // The test calls this itself to play a revoked credential; nothing in the fake does.
    std::function<void(const std::string&)> onRevoked;

    void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onSuccess,
                            std::function<void(const std::string&)> onError) override {
        calls.push_back("GetCredentialState " + userId);
        // Copies both callbacks into the queue because the caller's parameters are gone by the
        // time Update runs. The captured this requires the kit to outlive its queued answers.
        pending_.push_back([this, onSuccess, onError] {
            if (credentialState)
                onSuccess(*credentialState);
            else
                onError("credential state failed");
        });
    }
    void LoginWithAppleId(std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&)> onError) override {
        calls.push_back("LoginWithAppleId");
        pending_.push_back([this, onSuccess, onError] {
            if (loginAnswer)
                onSuccess(*loginAnswer);
            else
                onError("sign-in failed");
        });
    }
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> given) override {
        onRevoked = std::move(given);
    }
    void Update() override {
        std::vector<std::function<void()>> due;
        // Moves the queue aside before answering. An answer that asks again adds to the emptied
        // pending_, which cannot disturb the loop, and that new request waits for the next Update.
        due.swap(pending_);
        for (const std::function<void()>& answer : due) answer();
    }

private:
    std::vector<std::function<void()>> pending_;
};

// The fakes installed for one test (no Apple sign-in kit, as on a desktop, until InstallApple), and the
// desktop kits put back afterwards.
struct FakeKits {
    std::shared_ptr<FakeConsentKit> consent = std::make_shared<FakeConsentKit>();
    std::shared_ptr<FakeAttributionKit> attribution = std::make_shared<FakeAttributionKit>();
    std::shared_ptr<FakeSocialKit> social = std::make_shared<FakeSocialKit>();
    std::shared_ptr<FakeAdsKit> ads = std::make_shared<FakeAdsKit>();
    std::shared_ptr<FakeAnalyticsKit> analytics = std::make_shared<FakeAnalyticsKit>();
    std::shared_ptr<FakeLocalNotificationKit> notifications = std::make_shared<FakeLocalNotificationKit>();
    std::shared_ptr<FakePermissionKit> permission = std::make_shared<FakePermissionKit>();
    std::shared_ptr<FakePushKit> push = std::make_shared<FakePushKit>();
    std::shared_ptr<FakeAppleSignInKit> apple = std::make_shared<FakeAppleSignInKit>();
    std::shared_ptr<FakeEventStreamKit> eventStream = std::make_shared<FakeEventStreamKit>();

    // The list is positional and has to follow the field order of the kit set. The nullptr takes
    // the Apple sign-in place, which is why the apple fake exists but is not installed yet.
    explicit FakeKits(const KitSettings& settings = {}) {
        Kits::Install({consent, attribution, social, ads, analytics, notifications, permission, push, nullptr,
                       eventStream},
                      settings);
    }
    // Passes a set in which only the Apple kit is filled in here, together with default settings.
    void InstallApple() {
        Kits::Set kits;
        kits.appleSignIn = apple;
        Kits::Install(kits, Kits::Settings());
    }
    ~FakeKits() { Kits::ResetForTesting(); }
    // A copy would reset Kits in its own destructor while the first object was still in use.
    FakeKits(const FakeKits&) = delete;
    FakeKits& operator=(const FakeKits&) = delete;
};

}  // namespace test_support
