#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/sheets/CSVData.h"
#include "frame/sheets/CSVLoader.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/EventObject.h"
#include "frame/tracking/FTUEEvent.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/LoadingPanel.h"
#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "online/catalogue/CatalogueClientSupport.h"
#include "online/session/AzureOnlineManager.h"
#include "scenes/kit/UiTemplates.h"
#include "services/AttributionManager.h"
#include "services/ConsentManager.h"
#include "services/ITrackingDestination.h"
#include "services/SnsManager.h"
#include "services/TrackingManager.h"
#include "services/UniqueEventsTracker.h"
#include "services/kits/Kits.h"
#include "support/BuyPanels.h"
#include "support/MadeObjects.h"

namespace session_test {

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;

// The texts of the ids the session owner shows, short enough to compare whole.
inline std::string TestSheet() {
    const std::vector<std::pair<std::string, std::string>> texts{
        {"ERROR_ERROR", "Error"},
        {"STRING_UPDATE_AVAILABLE", "Update available"},
        {"STRING_NEW_VERSION", "New version"},
        {"STRING_ACCOUNT_FLAGGED", "Flagged"},
        {"STRING_SERVER_MAINTENANCE", "Maintenance"},
        {"STRING_SERVER_CONNECTION", "No connection"},
        {"STRING_SERVER_ERROR", "Server error: {0}"},
        {"STRING_SERVER_BUSY", "Busy"},
        {"STRING_SERVER_OUT_OF_SYNC", "Out of sync"},
        {"STRING_SERVER_NOT_IMPLEMENTED", "Not implemented"},
        {"STRING_USER_FOUND", "Account found"},
        {"STRING_LOGIN_TO_EXISTING_USER", "Load {0}?"},
        {"STRING_CANNOT_LOGIN_MULTIPLE_SNS", "One account only"},
    };
    std::vector<CSVData> rows;
    for (const auto& [id, text] : texts) {
        CSVData row;
        row.Set("Language", id);
        // The device speaks Portuguese in these tests; English is the fallback language.
        row.Set("EN-US", text);
        row.Set("PT-BR", text);
        rows.push_back(std::move(row));
    }
    return CSVLoader::GetSaveString(rows);
}

// What an analytics destination received.
struct SeenEvent {
    std::string name;
    EventType type;
    std::string userId;
    std::string sessionId;
    std::string ftueStep;
    std::string ftueState;
};

class RecordingDestination : public ITrackingDestination {
public:
    void SetUserId(const std::string& userId) override { userIds.push_back(userId); }
    void AddEvent(const std::string& eventName, EventType eventType,
                  const std::shared_ptr<EventObject>& data) override {
        SeenEvent seen{eventName, eventType, data->user_id.value_or(""), data->session_id.value_or(""),
                       {},        {}};
        if (const auto* ftue = dynamic_cast<const FTUEEvent*>(data.get())) {
            seen.ftueStep = ftue->ftue_step_id.value_or("");
            seen.ftueState = ftue->state.value_or("");
        }
        events.push_back(std::move(seen));
    }
    int Count(const std::string& name) const {
        int count = 0;
        for (const SeenEvent& event : events) count += event.name == name;
        return count;
    }

    std::vector<std::string> userIds;
    std::vector<SeenEvent> events;
};

// The two not-enough-currency panels, recording what the error handling asked of them.
using test_support::CoinsPanel;
using test_support::GemsPanel;

class PanelContainer : public BaseUIContainer {
public:
    engine::Ref<CoinsPanel> coins;
    engine::Ref<GemsPanel> gems;
    BaseUIPanel* GetPanel(UIPanel panel) override {
        if (panel == UIPanel::NotEnoughCurrencyBuyPopup) return coins.Get();
        if (panel == UIPanel::NotEnoughGemsBuyPopup) return gems.Get();
        return nullptr;
    }
};

// A popup of the factory's canvas as the player sees it.
struct ShownPopup {
    std::string kind;  // the template: "SimplePopup", "SimpleBlockingPopup", "UpdatePopup", "BlockingPopup"
    std::string title;
    std::string description;
    engine::Ref<SimplePopupBehaviour> simple;  // set for the popups with an OK button
};

// The first scene of a session: preferences of the test's own, the stand-in backend with the shipped
// fixtures, the popup factory, the texts, the privacy gate (the desktop consent kit: no form in this
// region), the tracking manager, the one-shot events and the sign-in stand-in (the terms already accepted)
// and, when a test starts it, the session owner. Frames are 1/60 s; worker jobs come back between frames
// (Run), except while a test keeps a reply in flight on purpose (Frames).
class SessionTest : public catalogue_test::CatalogueClientTest {
protected:
    void SetUp() override {
        catalogue_test::CatalogueClientTest::SetUp();
        engine::Device::ResetForTesting();
        engine::Device::SetSystemLanguage("pt");
        engine::Device::SetRegion("BR");
        engine::Device::SetAppVersion("2.5.1");
        AttributionManager::ResetProcessStateForTesting();
        Kits::ResetForTesting();
        GlobalCallbacks::OnRebootGame.Register(
            EmptyVoidDelegate::Callback::Keyed(&reboots, [this] { ++reboots; }));
        scenes::RegisterUiTemplates();
        engine::GameObject* factoryObject = engine::Templates::Instantiate(scenes::kPopupFactoryTemplate);
        factory = factoryObject->GetComponent<PopupFactory>();
        engine::GameObject* texts = engine::GameObject::Create("LocalizationManager");
        texts->SetActive(false);
        texts->AddComponent<LocalizationManager>()->localLocaleAsset = TestSheet();
        texts->SetActive(true);
        destination = std::make_shared<RecordingDestination>();
    }

    void TearDown() override {
        // The session owner goes first, so its client stops retrying before the stand-in stops.
        if (online) engine::DestroyImmediate(online->gameObject());
        made.DestroyAll();
        if (factory) engine::DestroyImmediate(factory->gameObject());
        GlobalCallbacks::OnRebootGame.Unregister(EmptyVoidDelegate::Callback::Keyed(&reboots, [] {}));
        catalogue_test::CatalogueClientTest::TearDown();
        AttributionManager::ResetProcessStateForTesting();
        Kits::ResetForTesting();
        engine::Device::ResetForTesting();
    }

    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& setUp = nullptr) {
        return made.Make<T>(name, setUp);
    }

    // The services the login waits for, ready in their own order.
    void MakeServices(bool acceptTerms = true) {
        if (acceptTerms) engine::Preferences::SetInt(ConsentManager::TosKey, 1);
        consent = Make<ConsentManager>("ConsentManager");
        tracking = Make<TrackingManager>("TrackingManager");
        tracking->RegisterDestination(destination);
        Make<UniqueEventsTracker>("UniqueEventsTracker");
        sns = Make<SnsManager>("SnsManager");
    }

    AzureOnlineManager* StartSession() {
        engine::GameObject* go = engine::GameObject::Create("AzureOnlineManager");
        online = go->AddComponent<AzureOnlineManager>();
        return online;
    }

    // A panel container with the two not-enough-currency panels.
    PanelContainer* MakePanels() {
        auto* container = Make<PanelContainer>("Panels");
        engine::GameObject* coinsObject =
            engine::GameObject::Create("Coins", container->gameObject()->transform());
        engine::GameObject* gemsObject =
            engine::GameObject::Create("Gems", container->gameObject()->transform());
        container->coins = coinsObject->AddComponent<CoinsPanel>();
        container->gems = gemsObject->AddComponent<GemsPanel>();
        return container;
    }

    // One frame of `dt`, then whatever it started comes back.
    void Run(float dt = 1.0f / 60.0f) {
        harness.Step(dt);
        Settle();
    }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Run(dt);
        }
        return condition();
    }
    // Frames without waiting for worker jobs: a reply held back by the stand-in stays in flight.
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) harness.Step(dt);
    }

    bool LoggedIn() const { return online && online->UserProfile(); }
    bool Configured() const { return online && online->GameConfig(); }

    std::vector<ShownPopup> Popups() const {
        std::vector<ShownPopup> shown;
        engine::Canvas* canvas = factory ? factory->canvas.Get() : nullptr;
        if (canvas == nullptr) return shown;
        for (SimplePopupBehaviour* popup :
             canvas->gameObject()->GetComponentsInChildren<SimplePopupBehaviour>(true)) {
            if (popup->state() == BasePopup::State::Closing || popup->state() == BasePopup::State::Closed)
                continue;
            shown.push_back({popup->gameObject()->name(), popup->title ? popup->title->text() : "",
                             popup->description ? popup->description->text() : "", popup});
        }
        for (BlockingPopupBehaviour* popup :
             canvas->gameObject()->GetComponentsInChildren<BlockingPopupBehaviour>(true)) {
            if (popup->state() == BasePopup::State::Closing || popup->state() == BasePopup::State::Closed)
                continue;
            shown.push_back({popup->gameObject()->name(),
                             popup->title ? popup->title->text() : "",
                             popup->description ? popup->description->text() : "",
                             {}});
        }
        return shown;
    }

    // Taps OK on the popup and lets it close.
    void PressOk(const ShownPopup& popup) {
        ASSERT_TRUE(popup.simple) << popup.kind << " has no OK button";
        popup.simple->okAction->onClick.Invoke();
        for (int i = 0; i < 30; ++i) harness.Step(1.0f / 60.0f);
    }

    bool SpinnerShown() const {
        LoadingPanel* panel = factory ? factory->loadingPanel.Get() : nullptr;
        return panel != nullptr && panel->IsActive();
    }

    int reboots = 0;
    PopupFactory* factory = nullptr;
    AzureOnlineManager* online = nullptr;
    ConsentManager* consent = nullptr;
    TrackingManager* tracking = nullptr;
    SnsManager* sns = nullptr;
    std::shared_ptr<RecordingDestination> destination;
    test_support::MadeObjects made;
    prefs_test::PrefsFolder prefs;
};

}  // namespace session_test
