/*
 * Runs the player's session with the backend: it creates the client, waits for the start-up
 * conditions, logs in, and then loads the game configuration and sends the device's properties.
 * Once a login has filled the client's caches, the accessors read from them, giving null for
 * whatever isn't there yet. Single actions follow one pattern: take the client, send, await, then
 * let an AsyncResponseHandler turn an error code into a popup. The login uses a stricter copy of
 * that handler, and many reactions end in a reboot when the player presses OK. The start hook must
 * run before any action, as RequireSdk throws without a client.
 */
#include "online/session/AzureOnlineManager.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/RichText.h"
#include "frame/helpers/StoreURLHelper.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/prefs/DeviceLocaleHelper.h"
#include "frame/services/IAttributionSource.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/services/ISnsSignIn.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/EventType.h"
#include "frame/tracking/FTUEEvent.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/ShowUserId.h"
#include "frame/ui/UIPanel.h"
#include "meta/economy/BagData.h"
#include "meta/economy/BagsManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "services/TrackingManager.h"

namespace {

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
namespace Models = Online::Server::Models;

// Without a localisation manager the id itself is shown in brackets, "[STRING_SERVER_BUSY]" for
// example, so a popup is never blank for want of texts.
std::string Text(const std::string& id) {
    if (const LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

// The localised text as a composite format with one argument; the format is ours, never the server's.
std::string TextF(const std::string& id, const std::string& argument) {
    if (const LocalizationManager* texts = LocalizationManager::instance())
        return texts->GetStringF(id, argument);
    // The argument is dropped in this case, so a server message passed to it isn't shown.
    return "[" + id + "]";
}

// Server texts go into popup markup as plain text, whatever they hold.
std::string Plain(const std::string& serverText) {
    return engine::RichText::Escape(serverText);
}

// Looked up on each use because the factory belongs to the scene and may come and go. A null
// result makes the callers do nothing at all, and then the reboot tied to a popup's OK doesn't
// happen either.
PopupFactory* Factory() {
    PopupFactory* factory = PopupFactory::instance();
    if (factory == nullptr) engine::Log::Error("No popup factory to show the server's answer");
    return factory;
}

// A plain function, so it can serve directly as a popup's OK callback. It only raises the global
// callback; the restart is up to its listeners.
void RaiseReboot() {
    GlobalCallbacks::OnRebootGame.NotifyAction();
}

// The reboot waits for the player's OK. Since nothing happens without a factory, the start-up
// paths first wait until one exists.
void ShowErrorThatReboots(const std::string& textId) {
    if (PopupFactory* factory = Factory()) factory->ShowSimpleErrorPopup(Text(textId), RaiseReboot);
}

void ShowConnectionLost() {
    ShowErrorThatReboots("STRING_SERVER_CONNECTION");
}

// The server's message is the argument of our own format, so it alone is escaped. onOk is null in
// the default handler, which leaves the player where they were, and RaiseReboot in the login's.
void ShowServerError(const EndpointError& error, PopupFactory::Callback onOk) {
    if (PopupFactory* factory = Factory())
        factory->ShowSimpleErrorPopup(TextF("STRING_SERVER_ERROR", Plain(error.message)), std::move(onOk));
}

// Here the localised text comes first and the escaped server message second, each whole, so no
// format is involved. Codes without a reaction of their own end here, and so does a currency
// shortage that finds no panel.
void ShowNotImplemented(const EndpointError& error, PopupFactory::Callback onOk) {
    if (PopupFactory* factory = Factory())
        factory->ShowSimplePopup(Text("STRING_SERVER_NOT_IMPLEMENTED"), Plain(error.message),
                                 std::move(onOk));
}

// The bag whose unlock is being paid for, when the hub has one.
const BagData* BagBeingBought() {
    // Both the host and its bags manager can be absent outside the hub. The result is a borrowed
    // pointer, so use it at once and don't keep it across frames.
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const BagsManager* bags = host ? host->BagsManager() : nullptr;
    return bags ? bags->BagBeingBought() : nullptr;
}

// The bag purchase under way names the amount and the currency. Without one (the request was not a bag
// purchase) the amount is unknown: the gem offers, which cover any shortfall, open for nothing in
// particular. A scene without the panel falls back to the plain error popup.
void ShowNotEnoughCurrency(const EndpointError& error) {
    const BagData* bag = BagBeingBought();
    // Empty in two cases: no bag is being bought, or the bag has no unlock cost. Both lead to the
    // gem panel with 0.
    const std::optional<Models::CurrencyValue> price = bag != nullptr ? bag->unlockCost : std::nullopt;
    BaseUIContainer* container = BaseUIContainer::instance();
    // A gold price of 500 opens the gold panel with 500, a price of 20 in another currency opens
    // the gem panel with 20, and no price opens the gem panel with 0. The number is the whole
    // unlock cost, not the part the player lacks.
    if (price && price->id == CurrenciesConfigExtensions::GoldCurrencyId) {
        auto* panel =
            container ? container->GetPanel<NotEnoughCurrencyBuyUIPanel>(UIPanel::NotEnoughCurrencyBuyPopup)
                      : nullptr;
        if (panel != nullptr) {
            panel->BareInit(price->value);
            return;
        }
    } else {
        auto* panel = container ? container->GetPanel<NotEnoughGemsBuyUIPanel>(UIPanel::NotEnoughGemsBuyPopup)
                                : nullptr;
        if (panel != nullptr) {
            panel->BareInit(price ? price->value : 0);
            return;
        }
    }
    // Reached when the scene has no container or lacks the chosen panel. A gold price doesn't try
    // the gem panel as a second choice.
    engine::Log::Warning("Not enough currency, and no panel to offer more in this scene");
    ShowNotImplemented(error, nullptr);
}

// Maps result codes to reactions. A PlainCallback ignores the error, while an ErrorCallback
// receives it to show its message. A code without an entry, InvalidUserName for instance, goes to
// the default callback at the end, so a new server code still shows something.
AsyncResponseHandler BuildDefaultErrorHandler() {
    AsyncResponseHandler handler;
    handler
        .AssignCallback(CustomResultCode::UpdateRequired, AsyncResponseHandler::PlainCallback([] {
                            // The factory is looked up when the answer arrives, not when the
                            // handler is built, because the handler is built once and kept. OK
                            // opens the store page and doesn't reboot.
                            if (PopupFactory* factory = Factory())
                                factory->ShowVersionUpdatePopup(
                                    Text("STRING_UPDATE_AVAILABLE"), Text("STRING_NEW_VERSION"),
                                    [] { engine::Device::OpenURL(StoreURLHelper::GetStoreUrl()); });
                        }))
        .AssignCallback(CustomResultCode::UserBanned, AsyncResponseHandler::PlainCallback([] {
                            // No callback is passed: unlike the maintenance popup, this one offers
                            // no reboot.
                            if (PopupFactory* factory = Factory())
                                factory->ShowErrorBlockingPopup(Text("STRING_ACCOUNT_FLAGGED"));
                        }))
        .AssignCallback(CustomResultCode::ServerMaintenance, AsyncResponseHandler::PlainCallback([] {
                            ShowErrorThatReboots("STRING_SERVER_MAINTENANCE");
                        }))
        .AssignCallback(CustomResultCode::ConnectionError,
                        AsyncResponseHandler::PlainCallback(ShowConnectionLost))
        .AssignCallback(CustomResultCode::Timeout, AsyncResponseHandler::PlainCallback(ShowConnectionLost))
        .AssignCallback(CustomResultCode::GenericError,
                        AsyncResponseHandler::ErrorCallback(
                            [](const EndpointError& error) { ShowServerError(error, nullptr); }))
        .AssignCallback(
            CustomResultCode::CacheStillLoadingOnServerInstance,
            AsyncResponseHandler::PlainCallback([] { ShowErrorThatReboots("STRING_SERVER_BUSY"); }))
        .AssignCallback(CustomResultCode::UserOutOfSync, AsyncResponseHandler::PlainCallback([] {
                            ShowErrorThatReboots("STRING_SERVER_OUT_OF_SYNC");
                        }))
        .AssignCallback(CustomResultCode::NotEnoughCurrency,
                        AsyncResponseHandler::ErrorCallback(ShowNotEnoughCurrency))
        // Answers the callers deal with themselves: no popup.
        .AssignCallback(CustomResultCode::NoMatchFound, AsyncResponseHandler::PlainCallback([] {}))
        .AssignCallback(CustomResultCode::UserProfileAlreadyLinkedToSns,
                        AsyncResponseHandler::PlainCallback([] {}))
        .AssignCallback(CustomResultCode::SnsLinkedToAnotherUserProfile,
                        AsyncResponseHandler::PlainCallback([] {}))
        .AssignDefaultCallback([](const EndpointError& error) { ShowNotImplemented(error, nullptr); });
    return handler;
}

// The login's handler: the default reactions, except that none may leave the player on the splash screen
// with no way on. Reactions whose OK did nothing reboot instead, and the silent codes show the connection
// popup; the ban and the update demand keep their own popups.
AsyncResponseHandler BuildLoginErrorHandler(const AsyncResponseHandler& defaults) {
    // A copy, so the reassignments below leave the handler of the other calls as it is. Codes not
    // named here keep their default reaction; maintenance, time-out and a lost connection already
    // reboot there.
    AsyncResponseHandler handler(defaults);
    handler
        .AssignCallback(CustomResultCode::GenericError,
                        AsyncResponseHandler::ErrorCallback(
                            [](const EndpointError& error) { ShowServerError(error, RaiseReboot); }))
        .AssignCallback(CustomResultCode::NotEnoughCurrency,
                        AsyncResponseHandler::PlainCallback(ShowConnectionLost))
        .AssignCallback(CustomResultCode::NoMatchFound,
                        AsyncResponseHandler::PlainCallback(ShowConnectionLost))
        .AssignCallback(CustomResultCode::UserProfileAlreadyLinkedToSns,
                        AsyncResponseHandler::PlainCallback(ShowConnectionLost))
        .AssignCallback(CustomResultCode::SnsLinkedToAnotherUserProfile,
                        AsyncResponseHandler::PlainCallback(ShowConnectionLost))
        .AssignDefaultCallback([](const EndpointError& error) { ShowNotImplemented(error, RaiseReboot); });
    return handler;
}

// Profile changes whose one expected refusal has a callback of its own: that callback first, then default
// handling; onSuccess when a profile came back.
engine::Task<> RunProfileChange(std::function<engine::Task<AsyncResponse<Models::UserProfile>>()> send,
                                AsyncResponseHandler handler, CustomResultCode refusal,
                                AzureOnlineManager::Callback onSuccess,
                                AzureOnlineManager::ErrorCallback onRefusal) {
    // Put up before send() starts the request and hidden before the callbacks run, so that
    // whatever they open isn't covered by it.
    ServerCallSpinner spinner(true);
    engine::Task<AsyncResponse<Models::UserProfile>> call = send();
    co_await call;
    spinner.Hide();
    const AsyncResponse<Models::UserProfile>& response = call.Result();
    // Only the one expected code reaches onRefusal. A time-out, say, skips it and is left to the
    // handler on the next line.
    if (response.error && response.error->code == refusal && onRefusal) onRefusal(*response.error);
    // For the refusal too the handler still runs, so its reaction comes on top of the caller's
    // callback. A null profile stands for any answer without a payload, and onSuccess then isn't
    // called.
    std::shared_ptr<Models::UserProfile> profile = handler.GetPayloadWithErrorHandling(call);
    if (profile && onSuccess) onSuccess();
}

}  // namespace

// ---- Life cycle ----

void AzureOnlineManager::OnAwake() {
    // The client comes first: once this object is published through the two interfaces below,
    // other code may ask it for caches or send requests.
    azureSdk = AzureSdk::Create();
    IOnlineCaches::SetInstance(this);
    IOnlineSession::SetInstance(this);
    // The support label shows the account id, never the device id (which logs into the account).
    ShowUserId::SetTextSource([] {
        // The lambda captures nothing and finds the manager at each call, so it can't hold a dead
        // pointer. Before the login there is no profile and the label text is empty.
        const AzureOnlineManager* online = AzureOnlineManager::instance();
        const auto profile = online ? online->UserProfile() : nullptr;
        return profile ? profile->azure_id : std::string();
    });
    StartRoutine(InitializeWithDeviceId());
}

// Does nothing without a client, so it may be called before the start hook or after destruction.
void AzureOnlineManager::ResetInstance() {
    if (azureSdk) azureSdk->Reset();
}

void AzureOnlineManager::ResetAzureSdk() {
    ResetInstance();
}

void AzureOnlineManager::OnSingletonDestroy() {
    // Unregisters only itself. If another manager has already taken the slot, clearing it here
    // would cut off the new one.
    if (IOnlineCaches::Instance() == this) IOnlineCaches::SetInstance(nullptr);
    if (IOnlineSession::Instance() == this) IOnlineSession::SetInstance(nullptr);
    ShowUserId::SetTextSource(nullptr);
    // Requests still in flight keep the client alive until they end; the reset makes them end soon.
    if (azureSdk) azureSdk->Reset();
    // Drops the manager's own reference, which is different from the client's Reset above. From
    // here on the accessors return null and RequireSdk throws.
    azureSdk.reset();
}

// Returns a shared pointer by value so that a coroutine can hold the client across its waits, even
// if this manager is destroyed meanwhile. Actions use this and throw without a client, while the
// accessors treat the same state as "nothing there" and return null.
std::shared_ptr<AzureSdk> AzureOnlineManager::RequireSdk() const {
    if (!azureSdk)
        throw std::logic_error("AzureOnlineManager: no backend client before the start hook has run");
    return azureSdk;
}

// ---- Accessors ----

std::shared_ptr<const Online::Server::Models::UserProfile> AzureOnlineManager::UserProfile() const {
    return azureSdk ? azureSdk->userProfileCache() : nullptr;
}

// Null when there is no client, no cached profile or no game profile in it, so callers need just
// one test. Inventory and FtueProfile build on this.
std::shared_ptr<const Online::Server::Models::GameProfile> AzureOnlineManager::GameProfile() const {
    const auto profile = UserProfile();
    return profile ? profile->gameProfile : nullptr;
}

std::shared_ptr<const AzureOnlineManager::InventoryProfile> AzureOnlineManager::Inventory() const {
    const auto game = GameProfile();
    // Shares the game profile's ownership, so the part stays valid however long the caller keeps it.
    return game ? std::shared_ptr<const InventoryProfile>(game, &game->inventoryProfile) : nullptr;
}

// Like the inventory, ftueProfile is a value inside the game profile, so the result points at the
// part but keeps the whole alive. Holding it also means holding that state of the profile.
std::shared_ptr<const Online::Server::Models::FtueProfile> AzureOnlineManager::FtueProfile() const {
    const auto game = GameProfile();
    return game ? std::shared_ptr<const Models::FtueProfile>(game, &game->ftueProfile) : nullptr;
}

std::shared_ptr<const AzureOnlineManager::PublicGameConfig> AzureOnlineManager::GameConfig() const {
    return azureSdk ? azureSdk->GameConfigCache() : nullptr;
}

// charactersConfig is a shared pointer of its own, so it can be returned directly, without sharing
// the ownership of the whole configuration. Null means either no configuration yet or one without
// this part.
std::shared_ptr<const AzureOnlineManager::CharactersConfig> AzureOnlineManager::CharacterConfig() const {
    const auto config = GameConfig();
    return config ? config->charactersConfig : nullptr;
}

std::shared_ptr<const AzureOnlineManager::BundleConfig> AzureOnlineManager::BundlesConfig() const {
    const auto config = GameConfig();
    return config ? config->bundleConfig : nullptr;
}

std::shared_ptr<const AzureOnlineManager::UserProperties> AzureOnlineManager::UserPropertiesCache() const {
    return azureSdk ? azureSdk->UserPropertiesCache() : nullptr;
}

// Built on first use and then kept. The actions below copy it into a local before they wait,
// because this reference is only good as long as the manager lives.
const AsyncResponseHandler& AzureOnlineManager::DefaultErrorHandler() {
    if (!defaultErrorHandler) defaultErrorHandler = BuildDefaultErrorHandler();
    return *defaultErrorHandler;
}

// ---- Login ----

engine::Routine AzureOnlineManager::WaitForStartupStep(std::string step, std::function<bool()> done,
                                                       std::function<bool()> counting, bool& timedOut) {
    // Only the frames in which the step counts add to its time.
    double waited = 0.0;
    // Empty on the first pass, so that pass adds no time; it only sets the starting point.
    std::optional<double> last;
    // Completion is tested before the time, so a step that finishes in the very frame its time
    // runs out still counts as done. A step that is done at the outset takes no frame at all.
    while (!done()) {
        const double now = engine::Time::unscaledTimeAsDouble();
        // With passes at 10.0, 10.5 and 11.0 seconds, waited goes 0, 0.5, 1.0. If counting() is
        // false at 11.0, it stays at 0.5, yet last still moves to 11.0; without that, the paused
        // stretch would be added once counting resumes. Unscaled time keeps the bound independent
        // of the game's time scale.
        if (last && (!counting || counting())) waited += now - *last;
        last = now;
        if (waited >= static_cast<double>(startupStepTimeoutSeconds)) {
            engine::Log::Error("Start-up gave up waiting for " + step);
            // Refers to a variable in the awaiting coroutine, which must stay alive until this one
            // ends. It is only ever set to true, so the caller has to start it as false.
            timedOut = true;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine AzureOnlineManager::GiveUpStartup() {
    // This wait has no bound, since the popup is the only way to offer the player the restart.
    co_await engine::WaitUntil{[] { return PopupFactory::exists(); }};
    ShowConnectionLost();
}

// Goes through the conditions one after another, each with a time allowance of its own, and starts
// the login when all hold. The first to run out ends the routine, and no login is tried in this
// run.
engine::Routine AzureOnlineManager::InitializeWithDeviceId() {
    struct Step {
        const char* name;
        std::function<bool()> done;
        std::function<bool()> counting;  // empty: the bound counts from the start
    };
    // The privacy checks wait for the player to accept the terms and to answer the consent form, which
    // takes as long as it takes; only the rest is bounded.
    const std::vector<Step> steps{
        {"the privacy checks", [] { return IPrivacyGate::IsOpen(); },
         [] {
             const IPrivacyGate* gate = IPrivacyGate::Instance();
             // Time runs only when the terms are already accepted and the gate isn't waiting for
             // an answer. While the terms key is missing the clock stands still, however long the
             // player reads. With no gate object, the key alone decides.
             return engine::Preferences::HasKey(IPrivacyGate::TosKey) &&
                    !(gate != nullptr && gate->IsWaitingForPlayer());
         }},
        {"the device id",
         [] {
             // The tracking user id serves as the device id of the login request, so DoLogin can't
             // go ahead while it is empty.
             const TrackingManager* tracking = TrackingManager::instance();
             return tracking != nullptr && !tracking->userId.empty();
         },
         nullptr},
        {"the sign-in manager",
         [] {
             const ISnsSignIn* sns = ISnsSignIn::Instance();
             return sns != nullptr && sns->IsInitialized();
         },
         nullptr},
    };
    for (const Step& step : steps) {
        // Declared inside the loop so that each step starts with a fresh false.
        bool timedOut = false;
        engine::Routine waiting = WaitForStartupStep(step.name, step.done, step.counting, timedOut);
        co_await std::move(waiting);
        if (timedOut) {
            engine::Routine givingUp = GiveUpStartup();
            co_await std::move(givingUp);
            co_return;
        }
    }

    // Keeps the login out of the frame in which this routine began, even when every condition was
    // met at once.
    co_await engine::NextFrame{};
    engine::Routine login = DoLogin();
    co_await std::move(login);
}

// Builds the request, sends it and ends in one of three ways: success starts the follow-up
// routines, an error code gets the login handler's reaction, and anything else shows the
// connection popup. All three leave the splash screen with either a profile or a popup.
engine::Routine AzureOnlineManager::DoLogin() {
    auto request = std::make_shared<Models::LoginRequest>();
    if (const TrackingManager* tracking = TrackingManager::instance()) request->device_id = tracking->userId;
    if (request->device_id.empty()) {
        // Only a reboot between the wait and now takes the id away; the next start logs in.
        engine::Log::Warning("Login skipped: the device id went away");
        co_return;
    }
    // The sign-in is an addition to the device id, not a replacement. A signed-in manager that
    // gives an empty id is treated as not signed in, and the login goes by device alone.
    if (ISnsSignIn* sns = ISnsSignIn::Instance(); sns != nullptr && sns->IsSnsSignedIn()) {
        std::string snsId = sns->GetSnsId();
        if (!snsId.empty()) {
            request->snsLoginRequest = std::make_shared<LoginSnsRequest>();
            request->snsLoginRequest->sns_id = std::move(snsId);
            request->snsLoginRequest->sns_type = sns->GetSnsType();
        }
    }
    request->deviceLocation = std::make_shared<Models::DeviceLocation>();
    request->deviceLocation->locale = DeviceLocaleHelper::GetLocale();
    request->deviceLocation->location = DeviceLocaleHelper::GetLocation();

    // The popups of a failed login need the factory; it is a scene object of the first scene, not a backend
    // wait, and nothing could be shown without it.
    co_await engine::WaitUntil{[] { return PopupFactory::exists(); }};

    auto spinner = std::make_unique<ServerCallSpinner>(true);
    // Sent only now that a factory exists, so each reaction to the reply can show its popup.
    // RequireSdk gives a temporary reference that lasts until the call has returned its task.
    engine::Task<AsyncResponse<LoginResponse>> login = RequireSdk()->Login(request);
    bool timedOut = false;
    // The task is captured by copy, so the test stays usable for as long as the wait holds it.
    std::function<bool()> answered = [login] { return login.IsCompleted(); };
    engine::Routine waiting = WaitForStartupStep("the login reply", answered, nullptr, timedOut);
    co_await std::move(waiting);

    // After a time-out the result isn't read, since the task may still be running. A reply that
    // arrives later no longer gets to OnLoginSuccess.
    if (timedOut) {
        ShowConnectionLost();
    } else {
        // Made from the default handler for this one login; the stored default isn't touched.
        const AsyncResponseHandler handler = BuildLoginErrorHandler(DefaultErrorHandler());
        std::shared_ptr<LoginResponse> response = handler.GetPayloadWithErrorHandling(login);
        if (response) {
            OnLoginSuccess(*response);
        } else if (!login.IsCompletedSuccessfully() || !login.Result().error) {
            // A faulted request or an unreadable reply: no code chose a reaction, and without one the splash
            // would wait for a profile for ever.
            ShowConnectionLost();
        }
    }

    spinner.reset();
    // Tracked after a failed or timed-out login as well. Only the early return for a missing
    // device id skips it.
    if (TrackingManager* tracking = TrackingManager::instance())
        tracking->AddEvent("session_start", EventType::stats, nullptr);
    IUniqueEvents::Track(Models::AttributionProfile::Events::first_launch_android);
}

// The account id goes to the tracking before the first-login event is added and before DoLogin
// adds the session start. The two routines started at the end run on their own, and the login
// doesn't wait for them.
void AzureOnlineManager::OnLoginSuccess(const LoginResponse& response) {
    TrackingManager* tracking = TrackingManager::instance();
    if (tracking != nullptr) tracking->SetUserIdOnLogin(response.azure_id);
    // A reply without a profile or without a game profile counts as an existing user, so no
    // first-login event is added for it.
    const bool isNewUser = response.userProfile && response.userProfile->gameProfile &&
                           response.userProfile->gameProfile->isNewUser;
    if (isNewUser && tracking != nullptr) {
        auto event = std::make_shared<FTUEEvent>();
        event->ftue_step_id = "first_login";
        event->state = "completed";
        tracking->AddEvent("ftue_event", EventType::ftue, event);
    }
    StartRoutine(LoadGameConfigRoutine());
    // Separate from the configuration load because it waits without limit for the attribution
    // check; run in sequence before the load, it could hold up the menus.
    StartRoutine(SetUserProperties());
}

engine::Routine AzureOnlineManager::LoadGameConfigRoutine() {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    // The bool this task yields isn't read. What decides below is whether the cache holds a
    // configuration afterwards, so a failed load that leaves one in place passes.
    engine::Task<bool> loading = sdk->LoadGameConfigAsync();
    bool timedOut = false;
    std::function<bool()> loaded = [loading] { return loading.IsCompleted(); };
    engine::Routine waiting = WaitForStartupStep("the game configuration", loaded, nullptr, timedOut);
    co_await std::move(waiting);
    // The menus cannot start without a configuration, and nothing loads it again in this run: a failed
    // download, a damaged cache file or a load that never ends offer the restart that loads it afresh.
    if (timedOut || !sdk->GameConfigCache()) {
        engine::Log::Error("The game configuration could not be loaded");
        ShowConnectionLost();
    }
}

// Collects the device's facts first and sends them in a single request once the attribution source
// has been checked. Until then nothing is sent, not even the version or the locale.
engine::Routine AzureOnlineManager::SetUserProperties() {
    AzureSdk::PropertyMap properties;
    properties.insert_or_assign("Client_Version", AzureSdk::PropertyValue(engine::Device::AppVersion()));
    properties.insert_or_assign("Device_Location",
                                AzureSdk::PropertyValue(DeviceLocaleHelper::GetLocation()));
    properties.insert_or_assign("Device_Locale", AzureSdk::PropertyValue(DeviceLocaleHelper::GetLocale()));
    properties.insert_or_assign("Device_Platform", AzureSdk::PropertyValue("Android"));

    co_await engine::WaitUntil{[] {
        const IAttributionSource* attribution = IAttributionSource::Instance();
        return attribution != nullptr && attribution->HasCheckedConversionData();
    }};
    if (const IAttributionSource* attribution = IAttributionSource::Instance()) {
        // No source or an empty one leaves "Attribution" out of the map altogether instead of
        // sending an empty value.
        std::optional<std::string> source = attribution->GetAttributionSource();
        if (source && !source->empty())
            properties.insert_or_assign("Attribution", AzureSdk::PropertyValue(std::move(*source)));
    }

    engine::Task<AsyncResponse<UserProperties>> sending = RequireSdk()->SetUserPropertiesAsync(properties);
    // The answer is awaited but not examined, so a failure shows no popup and the session goes on.
    co_await sending;
}

// ---- Single backend actions ----

engine::Task<bool> AzureOnlineManager::UpgradeCharacterAsync(std::string characterId) {
    // The client and the handler are taken as locals before the wait, and the id arrives by value,
    // so after the co_await nothing here touches the manager. Keep it that way: it may have been
    // destroyed by then.
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    const AsyncResponseHandler handler = DefaultErrorHandler();
    auto request = std::make_shared<AzureSdk::UpgradeCharacterRequest>();
    request->character_id = std::move(characterId);
    engine::Task<AsyncResponse<AzureSdk::UpgradeCharacterResponse>> call =
        sdk->UpgradeCharacterAsync(request);
    co_await call;
    // True only when a reply with a payload came back. On false the handler has already reacted to
    // the error code, so the caller needn't show the error again. There is no spinner here; the
    // caller sees to that.
    co_return handler.GetPayloadWithErrorHandling(call) != nullptr;
}

// Works exactly as UpgradeCharacterAsync, including the meaning of its result.
engine::Task<bool> AzureOnlineManager::UpgradeGearAsync(std::string gearId) {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    const AsyncResponseHandler handler = DefaultErrorHandler();
    auto request = std::make_shared<AzureSdk::UpgradeGearRequest>();
    request->gear_id = std::move(gearId);
    engine::Task<AsyncResponse<AzureSdk::UpgradeGearResponse>> call = sdk->UpgradeGearAsync(request);
    co_await call;
    co_return handler.GetPayloadWithErrorHandling(call) != nullptr;
}

engine::Task<std::shared_ptr<AzureOnlineManager::CurrencyRewards>> AzureOnlineManager::ClaimArenaRewardAsync(
    std::string rewardId) {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    const AsyncResponseHandler handler = DefaultErrorHandler();
    auto request = std::make_shared<AzureSdk::ClaimArenaRewardRequest>();
    request->arenaRewardId = std::move(rewardId);
    engine::Task<AsyncResponse<AzureSdk::ClaimArenaRewardResponse>> call = sdk->ClaimArenaReward(request);
    co_await call;
    std::shared_ptr<AzureSdk::ClaimArenaRewardResponse> reply = handler.GetPayloadWithErrorHandling(call);
    // Null covers both a failed claim and a reply that lists no rewards, so callers can't tell the
    // two apart from the result.
    co_return reply ? reply->rewards : nullptr;
}

engine::Task<std::shared_ptr<AzureOnlineManager::CurrencyRewards>>
AzureOnlineManager::ClaimLeagueCompletionReward(std::string leagueId) {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    const AsyncResponseHandler handler = DefaultErrorHandler();
    // Comes after RequireSdk, so a missing client throws before any spinner shows. It is hidden
    // ahead of the error handling, which may open a popup.
    ServerCallSpinner spinner(true);
    engine::Task<AsyncResponse<AzureSdk::ClaimLeagueCompletionRewardResult>> call =
        sdk->ClaimLeagueCompletionReward(std::move(leagueId));
    co_await call;
    spinner.Hide();
    std::shared_ptr<AzureSdk::ClaimLeagueCompletionRewardResult> result =
        handler.GetPayloadWithErrorHandling(call);
    co_return result ? result->currencyRewards : nullptr;
}

engine::Task<> AzureOnlineManager::ChangeNameAsync(std::string newName, Callback onSuccess,
                                                   ErrorCallback onInvalidUserName) {
    // This function isn't a coroutine: without a client it throws at the call itself, before there
    // is a task. Everything the request needs is moved or copied into RunProfileChange, whose own
    // frame keeps it through the wait.
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    auto request = std::make_shared<AzureSdk::ChangeNameRequest>();
    request->name = std::move(newName);
    // The request leaves inside, once the spinner is up.
    return RunProfileChange([sdk, request] { return sdk->ChangeNameAsync(request); }, DefaultErrorHandler(),
                            CustomResultCode::InvalidUserName, std::move(onSuccess),
                            std::move(onInvalidUserName));
}

// Same path as ChangeNameAsync with another request and another refusal code. Errors other than
// InvalidLanguage don't reach onInvalidLanguage; the default handler alone deals with them.
engine::Task<> AzureOnlineManager::ChangeLanguageAsync(std::string newLanguage, Callback onSuccess,
                                                       ErrorCallback onInvalidLanguage) {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    auto request = std::make_shared<AzureSdk::ChangeLanguageRequest>();
    request->language = std::move(newLanguage);
    return RunProfileChange([sdk, request] { return sdk->ChangeLanguageAsync(request); },
                            DefaultErrorHandler(), CustomResultCode::InvalidLanguage, std::move(onSuccess),
                            std::move(onInvalidLanguage));
}

engine::Task<> AzureOnlineManager::GetCoinsGemsConversionAsync(std::int32_t coins, IntCallback onSuccess,
                                                               ErrorCallback onError) {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    const AsyncResponseHandler handler = DefaultErrorHandler();
    auto request = std::make_shared<AzureSdk::CoinsGemsConversionRequest>();
    request->coins = coins;
    ServerCallSpinner spinner(true);
    engine::Task<AsyncResponse<AzureSdk::CoinsGemsConversionResponse>> call =
        sdk->GetCoinsGemsConversionAsync(request);
    co_await call;
    spinner.Hide();
    const AsyncResponse<AzureSdk::CoinsGemsConversionResponse>& response = call.Result();
    // Called for every error code, unlike the refusal callback of the profile changes, and before
    // the default reaction. On a time-out, for example, the caller's callback runs first and then
    // the connection popup appears. Without an error, onSuccess gets the gem amount for the coins
    // asked about.
    if (response.error && onError) onError(*response.error);
    std::shared_ptr<AzureSdk::CoinsGemsConversionResponse> reply = handler.GetPayloadWithErrorHandling(call);
    if (reply && onSuccess) onSuccess(reply->gems);
}

engine::Task<> AzureOnlineManager::GetItemBoughtLastAsync(std::string shopItemId, PurchasesCallback onSuccess,
                                                          ErrorCallback onError) {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    const AsyncResponseHandler handler = DefaultErrorHandler();
    auto request = std::make_shared<AzureSdk::ShopItemGenericRequest>();
    request->shopItemId = std::move(shopItemId);
    ServerCallSpinner spinner(true);
    engine::Task<AsyncResponse<AzureSdk::ItemBoughtLastResponse>> call = sdk->GetItemBoughtLastAsync(request);
    co_await call;
    spinner.Hide();
    const AsyncResponse<AzureSdk::ItemBoughtLastResponse>& response = call.Result();
    // Same order as in the conversion above: the caller's callback for any error, then the default
    // reaction. Either callback may be empty, so both are tested.
    if (response.error && onError) onError(*response.error);
    std::shared_ptr<AzureSdk::ItemBoughtLastResponse> reply = handler.GetPayloadWithErrorHandling(call);
    if (reply && onSuccess) onSuccess(reply->purchases);
}

// Awaits the reply without examining it, so the caller learns that the call has ended but not how.
engine::Task<> AzureOnlineManager::DeleteProfile() {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    ServerCallSpinner spinner(true);
    engine::Task<AsyncResponse<EmptyResultCommon>> call = sdk->DeleteProfile();
    co_await call;
}

// Doesn't use the default handler: every error gets one of the two popups below. True means that
// the id was linked or that the player is being sent to the account which already has it; false
// means that nothing was linked.
engine::Task<bool> AzureOnlineManager::LinkToSnsWithId(std::shared_ptr<LoginSnsRequest> request) {
    const std::shared_ptr<AzureSdk> sdk = RequireSdk();
    engine::Task<AsyncResponse<Models::UserProfile>> call = sdk->LinkSnsIdAsync(std::move(request));
    co_await call;
    const AsyncResponse<Models::UserProfile>& response = call.Result();
    if (!response.error) co_return true;
    PopupFactory* factory = Factory();
    if (response.error->code == CustomResultCode::SnsLinkedToAnotherUserProfile) {
        // The other account's name, highlighted; the name itself is never markup.
        const std::string name =
            "<color=yellow><size=110>" + Plain(response.error->message) + "</color></size>";
        if (factory != nullptr)
            factory->ShowBlockingSimplePopup(Text("STRING_USER_FOUND"),
                                             TextF("STRING_LOGIN_TO_EXISTING_USER", name), RaiseReboot);
        // Counts as handled because OK on the popup reboots, and the next login carries the
        // sign-in id.
        co_return true;
    }
    // All other errors end here, a lost connection included, with the same text. OK has no
    // callback, so the player carries on in the current account.
    if (factory != nullptr) factory->ShowSimpleErrorPopup(Text("STRING_CANNOT_LOGIN_MULTIPLE_SNS"), nullptr);
    co_return false;
}
