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

#include "services/kits/IAttributionKit.h"
#include "services/kits/IConsentFormKit.h"
#include "services/kits/ISocialKit.h"
#include "services/kits/Kits.h"

namespace test_support {

// The consent-form service as a test wants it: the status an update brings, failures, a service that never
// answers, and a form that waits until the test answers it. Records every call by name.
class FakeConsentKit : public IConsentFormKit {
public:
    ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
    int updateFailures = 0;  // the first updates that fail
    int formFailures = 0;    // the first forms that fail
    bool updateNeverAnswers = false;
    std::optional<std::string> advertisingId;
    bool advertisingIdThrows = false;
    std::vector<std::string> calls;

    void RequestConsentInfoUpdate(Completion onUpdated) override {
        calls.push_back("RequestConsentInfoUpdate");
        if (updateNeverAnswers) return;
        if (updateFailures > 0) {
            --updateFailures;
            onUpdated(std::string("update failed"));
            return;
        }
        if (status_ != ConsentStatus::Obtained) status_ = statusAfterUpdate;
        onUpdated(std::nullopt);
    }
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override {
        calls.push_back("LoadAndShowConsentFormIfRequired");
        if (status_ != ConsentStatus::Required) {
            onDismissed(std::nullopt);
            return;
        }
        if (formFailures > 0) {
            --formFailures;
            onDismissed(std::string("form failed"));
            return;
        }
        pendingForm_ = std::move(onDismissed);
    }
    void ShowPrivacyOptionsForm(Completion onDismissed) override {
        calls.push_back("ShowPrivacyOptionsForm");
        pendingForm_ = std::move(onDismissed);
    }
    ConsentStatus GetConsentStatus() const override { return status_; }
    std::optional<bool> ConsentAnswer() const override { return answer_; }
    bool IsFormShowing() const override { return static_cast<bool>(pendingForm_); }
    std::optional<std::string> ReadAdvertisingId() override {
        calls.push_back("ReadAdvertisingId");
        if (advertisingIdThrows) throw std::runtime_error("no advertising service");
        return advertisingId;
    }

    // The player answers the form on screen.
    void Answer(bool consent) {
        answer_ = consent;
        status_ = ConsentStatus::Obtained;
        if (Completion done = std::exchange(pendingForm_, nullptr)) done(std::nullopt);
    }
    // The form goes away without an answer; the consent stays as it was.
    void Dismiss() {
        if (Completion done = std::exchange(pendingForm_, nullptr)) done(std::nullopt);
    }
    int Count(const std::string& call) const {
        int count = 0;
        for (const std::string& seen : calls) count += seen == call;
        return count;
    }

private:
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<bool> answer_;
    Completion pendingForm_;
};

// The attribution kit: records calls, answers the conversion-data request on start as told.
class FakeAttributionKit : public IAttributionKit {
public:
    std::optional<std::string> conversionData;  // none: the request fails
    bool answersOnStart = true;
    std::vector<std::string> calls;
    std::optional<ConsentData> consent;
    std::string customerUserId;
    std::string devKey;
    std::string appId;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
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
    std::optional<nlohmann::json> CallbackStringToMap(const std::string& text) override {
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
    bool initializesAtOnce = true;
    std::vector<std::string> calls;
    std::vector<std::string> appEvents;
    std::vector<std::string> loginPermissions;
    std::string appId;

    bool IsInitialized() const override { return initialized_; }
    void Init(const std::string& id, std::function<void()> onInitComplete) override {
        calls.push_back("Init");
        appId = id;
        pendingInit_ = std::move(onInitComplete);
        if (initializesAtOnce) FinishInit();
    }
    void FinishInit() {
        initialized_ = true;
        if (std::function<void()> done = std::exchange(pendingInit_, nullptr)) done();
    }
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    void SetAutoLogAppEventsEnabled(bool) override { calls.push_back("SetAutoLogAppEventsEnabled"); }
    void SetAdvertiserIDCollectionEnabled(bool) override {
        calls.push_back("SetAdvertiserIDCollectionEnabled");
    }
    void LogAppEvent(const std::string& name) override { appEvents.push_back(name); }
    bool IsLoggedIn() const override { return false; }
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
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

// The three fakes installed for one test, and the desktop kits put back afterwards.
struct FakeKits {
    std::shared_ptr<FakeConsentKit> consent = std::make_shared<FakeConsentKit>();
    std::shared_ptr<FakeAttributionKit> attribution = std::make_shared<FakeAttributionKit>();
    std::shared_ptr<FakeSocialKit> social = std::make_shared<FakeSocialKit>();

    explicit FakeKits(const KitSettings& settings = {}) {
        Kits::Install(consent, attribution, social, settings);
    }
    ~FakeKits() { Kits::ResetForTesting(); }
    FakeKits(const FakeKits&) = delete;
    FakeKits& operator=(const FakeKits&) = delete;
};

}  // namespace test_support
