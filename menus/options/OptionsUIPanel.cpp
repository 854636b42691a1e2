/*
 * Fills the options controls from stored settings and carries out each change the player makes.
 * Init sets the controls without notifying, so opening the screen does not run the change
 * handlers. Handlers then write preferences or call the managers directly, while the language
 * change, the platform sign-in and the permission request finish later. Those later parts reach
 * the panel or its toggle through a Ref, or touch neither, because the screen may close first. The
 * signingIn_ flag keeps a second sign-in from starting.
 */
#include "menus/options/OptionsUIPanel.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/performance/GamePerformanceOptionsManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "meta/progress/FTUEManager.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "online/session/AzureOnlineManager.h"
#include "services/PushNotificationsPermission.h"
#include "services/SnsManager.h"

namespace {

using Permission = PushNotificationsPermission::PermissionStatusWrapper;
using FtueStep = Online::Server::Models::FtueStep;
using SnsType = Online::Server::Models::SnsType;

std::string Text(const std::string& id) {
    return LocalizationManager::Text(id);
}

// With no permission manager this reports NotRequested, so the notification toggles show off and
// switching one on ends in the branch for a missing manager.
Permission CurrentPermission() {
    PushNotificationsPermission* permission = PushNotificationsPermission::instance();
    return permission ? permission->PermissionStatus() : Permission::NotRequested;
}

void StoreBool(const char* key, bool on) {
    PlayerPreferencesManager::SetBoolKey(key, on);
}

// The dropdown index selects from this array and from kQualityTexts, and Init maps the other way
// by hand. All three must keep the same order: index 2 is BestQuality and shows
// OPTIONS_QUALITY_HIGH.
constexpr PerformanceOptionsEnum kQualities[] = {PerformanceOptionsEnum::BestPerformance,
                                                 PerformanceOptionsEnum::Balanced,
                                                 PerformanceOptionsEnum::BestQuality};
constexpr const char* kQualityTexts[] = {"OPTIONS_QUALITY_LOW", "OPTIONS_QUALITY_MEDIUM",
                                         "OPTIONS_QUALITY_HIGH"};

}  // namespace

// OnLanguageChange turns a dropdown index into a code through this order, so moving an entry here
// without moving it in the dropdown would select the wrong language.
const std::vector<std::string> OptionsUIPanel::LanguageCodes = {"EN-US", "EN-UK", "ES-ES", "ES-419",
                                                                "FR",    "DE",    "PT-BR"};

// The match is exact: "DE" gives 5, while an unknown code or one in another letter case gives 0,
// the entry for EN-US.
int OptionsUIPanel::LanguageIndex(const std::string& code) {
    const auto it = std::find(LanguageCodes.begin(), LanguageCodes.end(), code);
    return it == LanguageCodes.end() ? 0 : static_cast<int>(it - LanguageCodes.begin());
}

// The entries are localised strings copied into the dropdown, so they have to be filled again
// after a language change as well as in Init.
void OptionsUIPanel::FillQualityEntries() {
    engine::Dropdown* quality = resolutionDropdown.Get();
    if (!quality) return;
    std::vector<std::string> entries;
    for (const char* id : kQualityTexts) entries.push_back(Text(id));
    quality->SetOptions(std::move(entries));
    quality->RefreshShownValue();
}

void OptionsUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    FillQualityEntries();
    if (engine::Dropdown* quality = resolutionDropdown.Get()) {
        GamePerformanceOptionsManager* performance = GamePerformanceOptionsManager::instance();
        // Without a performance manager the lowest setting is shown, index 0.
        const PerformanceOptionsEnum selected =
            performance ? performance->SelectedPerformance() : PerformanceOptionsEnum::BestPerformance;
        // Set without notifying, so showing the stored quality does not apply it again through
        // OnRenderScaleChange.
        quality->SetValueWithoutNotify(selected == PerformanceOptionsEnum::BestQuality ? 2
                                       : selected == PerformanceOptionsEnum::Balanced  ? 1
                                                                                       : 0);
        quality->RefreshShownValue();
    }
    if (engine::Dropdown* language = languageDropdown.Get()) {
        const LocalizationManager* localization = LocalizationManager::instance();
        // A notification here would run OnLanguageChange and send the language to the backend each
        // time the screen opens.
        language->SetValueWithoutNotify(localization ? LanguageIndex(localization->GetCurrentLanguage()) : 0);
    }
    if (AnimatedToggle* toggle = soundToggle.Get())
        toggle->SetIsOnWithoutNotify(
            PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::SoundOnKey), false);
    if (AnimatedToggle* toggle = musicToggle.Get())
        toggle->SetIsOnWithoutNotify(
            PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::MusicOnKey), false);
    if (AnimatedToggle* toggle = metricToggle.Get())
        toggle->SetIsOnWithoutNotify(
            PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::MetricSystemKey), false);
    RefreshConnectLabel();
    // The id label stays hidden; CopyAzureId takes the id from the profile and does not need it.
    if (engine::Label* id = azureIdTextRef.Get()) id->gameObject()->SetActive(false);
    if (engine::Label* version = versionTextRef.Get())
        version->SetText(engine::RichText::Escape("prod-" + engine::Device::AppVersion()));
    // Asks for the name-change tutorial step as long as it is not completed; OpenChangeNamePopup
    // completes it.
    if (FTUEManager* ftue = FTUEManager::instance())
        if (!ftue->IsStepCompleted(FtueStep::StepChangeName)) ftue->RequestShowStep(FtueStep::StepChangeName);
    // A notification toggle shows on only if the system permission and the stored choice both say
    // so. If permission was withdrawn, the toggle shows off but the stored choice is not
    // overwritten, so it shows again once permission is back.
    const bool allowed = CurrentPermission() == Permission::Allowed;
    if (AnimatedToggle* toggle = bagsNotificationToggle.Get())
        toggle->SetIsOnWithoutNotify(
            allowed && PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::BagNotificationsKey),
            false);
    if (AnimatedToggle* toggle = tournamentsNotificationToggle.Get())
        toggle->SetIsOnWithoutNotify(allowed && PlayerPreferencesManager::GetBoolKey(
                                                    PlayerPreferencesManager::TournamentsNotificationsKey),
                                     false);
    StartRoutine(RebuildLayoutAtEndOfFrame());
}

// Waits for the end of the frame so that the rebuild comes after the label and visibility changes
// Init made in it.
engine::Routine OptionsUIPanel::RebuildLayoutAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    if (engine::LayoutGroup* layout = optionsContainerLayout.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
            engine::RectTransform::Ensure(layout->gameObject()));
}

void OptionsUIPanel::OnRenderScaleChange(int index) {
    // The bounds match the three entries of kQualities; other indices are ignored.
    if (index < 0 || index > 2) return;
    if (GamePerformanceOptionsManager* performance = GamePerformanceOptionsManager::instance())
        performance->SetPerformanceOptions(kQualities[index]);
}

// Works from the dropdown's current value and not from the argument. A missing dropdown gives -1,
// which the range test rejects like an index past the last code.
void OptionsUIPanel::OnLanguageChange(int index) {
    (void)index;
    const engine::Dropdown* language = languageDropdown.Get();
    const int current = language ? language->value() : -1;
    if (current < 0 || current >= static_cast<int>(LanguageCodes.size())) return;
    const std::string& code = LanguageCodes[static_cast<std::size_t>(current)];
    // The locale changes before the quality entries are refilled, because their texts come from
    // LocalizationManager.
    if (LocalizationManager* localization = LocalizationManager::instance()) localization->ChangeLocale(code);
    FillQualityEntries();
    StartRoutine(ChangeLanguageAsync(code));
}

// Only tells the backend; the local language has already changed. The code is a by-value
// parameter, so the routine keeps its own copy across the wait.
engine::Routine OptionsUIPanel::ChangeLanguageAsync(std::string code) {
    AzureOnlineManager* online = AzureOnlineManager::instance();
    if (!online) co_return;
    // The refusal lands in a record of its own: the callback may outlive this routine.
    const auto refusal = std::make_shared<std::optional<std::string>>();
    engine::Task<> sending = online->ChangeLanguageAsync(
        code, nullptr,
        [refusal](const Online::Server::Models::EndpointError& error) { *refusal = error.message; });
    co_await sending;
    // Without a recorded refusal the routine ends quietly. The optional separates no refusal from
    // a refusal with an empty message, which gets the general error text below.
    if (!refusal->has_value()) co_return;
    PopupFactory* factory = PopupFactory::instance();
    if (!factory) co_return;
    const std::string& message = **refusal;
    factory->ShowSimplePopup(
        Text("ERROR_ERROR"),
        message.empty() ? Text("ERROR_CHANGE_LANGUAGE") : engine::RichText::Escape(message), nullptr);
}

void OptionsUIPanel::OnSoundToggle(bool on) {
    if (PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance()) prefs->SetSoundOn(on);
    // Besides storing the choice, switching off silences what is already playing; switching on
    // starts nothing by itself.
    if (!on)
        if (SoundManager* sound = SoundManager::instance()) sound->StopAllSounds();
}

// The preference is stored first and does not depend on a SoundManager being there; only starting
// or stopping the music does.
void OptionsUIPanel::OnMusicToggle(bool on) {
    if (PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance()) prefs->SetMusicOn(on);
    SoundManager* sound = SoundManager::instance();
    if (!sound) return;
    if (on)
        sound->PlayBgMusic();
    else
        sound->StopMusic(false);
}

void OptionsUIPanel::OnMetricSystemToggle(bool on) {
    if (PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance()) prefs->SetMetricSystemOn(on);
}

void OptionsUIPanel::OnDrawLineToggle(bool on) {
    if (PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance()) prefs->SetDrawInputLine(on);
}

void OptionsUIPanel::OnBagNotificationToggle(bool on) {
    CheckNotificationStatusAndAllowToggle(on, bagsNotificationToggle.Get(),
                                          PlayerPreferencesManager::BagNotificationsKey.data());
}

void OptionsUIPanel::OnTournamentNotificationToggle(bool on) {
    CheckNotificationStatusAndAllowToggle(on, tournamentsNotificationToggle.Get(),
                                          PlayerPreferencesManager::TournamentsNotificationsKey.data());
}

// Decides whether a notification toggle may stay on, and stores the outcome under key. Off is
// stored at once, a blocked permission explains itself and reverts the toggle, an allowed one
// stores on, and anything else asks the system and stores its answer.
void OptionsUIPanel::CheckNotificationStatusAndAllowToggle(bool on, AnimatedToggle* toggle, const char* key) {
    // Switching off needs no permission, so the status is not looked at.
    if (!on) {
        StoreBool(key, false);
        return;
    }
    const Permission status = CurrentPermission();
    PushNotificationsPermission* permission = PushNotificationsPermission::instance();
    // In these states the player is sent to the app's settings by the dialog's button instead of
    // being asked again.
    if (status == Permission::DeniedDontAskAgain || status == Permission::NotificationsBlockedForApp) {
        if (PopupFactory* factory = PopupFactory::instance())
            factory->ShowSimpleErrorPopup(notificationPermissionBlockedError, [] {
                if (PushNotificationsPermission* p = PushNotificationsPermission::instance())
                    p->OpenNativeAppSettingsPopup();
            });
        // Reverted without notifying; otherwise the toggle's handler would run again for a change
        // the player did not make.
        if (toggle) toggle->SetIsOnWithoutNotify(false, false);
        StoreBool(key, false);
        return;
    }
    if (status == Permission::Allowed) {
        StoreBool(key, true);
        return;
    }
    if (!permission) {
        if (toggle) toggle->SetIsOnWithoutNotify(false, false);
        StoreBool(key, false);
        return;
    }
    // The answer may come after this screen has gone: the switch is reached through a weak handle.
    const engine::Ref<AnimatedToggle> weakToggle(toggle);
    // The callback can run long after this call, so it owns a copy of the key and does not rely on
    // the caller's pointer.
    const std::string storedKey = key;
    permission->RequestPushNotificationPermission(
        [weakToggle, storedKey](bool granted) {
            // The answer is stored whether or not the toggle still exists; the handle matters only
            // for turning the switch back after a refusal.
            StoreBool(storedKey.c_str(), granted);
            if (!granted)
                if (AnimatedToggle* shown = weakToggle.Get()) shown->SetIsOnWithoutNotify(false, false);
        },
        true);
}

void OptionsUIPanel::OpenChangeNamePopup() {
    if (FTUEManager* ftue = FTUEManager::instance())
        ftue->RequestHideAndCompleteStep(FtueStep::StepChangeName);
    // Nothing after the close uses this panel's members: the next popup is opened through the
    // container singleton.
    OnCloseButtonClick();
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ShowPanel(UIPanel::ChangeNamePopup);
}

// Run by SignIn and OnConnectButtonPressed after the sign-in state may have changed, so that the
// labels follow it. With no manager they read as not connected.
void OptionsUIPanel::RefreshConnectLabel() {
    const SnsManager* sns = SnsManager::instance();
    const std::string text =
        sns && sns->IsSnsSignedIn() ? Text("STRING_DISCONNECT") : std::string(connectText);
    for (const engine::Ref<engine::Label>& label : connectTextRefsList)
        if (engine::Label* shown = label.Get()) shown->SetText(text);
}

void OptionsUIPanel::OnConnectButtonPressed() {
    SnsManager* sns = SnsManager::instance();
    if (!sns || !sns->IsSnsSignedIn()) {
        // Further presses during a running sign-in are ignored.
        if (!signingIn_) StartRoutine(SignIn());
        return;
    }
    // An Apple sign-in is not undone here: the player gets a message, stays signed in, and the
    // labels do not change.
    if (sns->GetSnsType() == SnsType::AppleId) {
        if (PopupFactory* factory = PopupFactory::instance())
            factory->ShowSimpleErrorPopup(Text("STRING_APPLE_DISCONNECT_ERROR"), nullptr);
        return;
    }
    sns->SignOut();
    RefreshConnectLabel();
}

// Signs in on the platform, then links the resulting id to the account. A timeout or a failed link
// signs the platform out again, so the button does not offer to disconnect an account that was not
// linked.
engine::Routine OptionsUIPanel::SignIn() {
    // Lowers signingIn_ on whichever path the routine ends, including its destruction during a
    // wait. Without this the connect button would stay dead after a failure.
    struct SigningIn {
        engine::Ref<OptionsUIPanel> panel;
        ~SigningIn() {
            if (OptionsUIPanel* p = panel.Get()) p->signingIn_ = false;
        }
    } const signingIn{engine::Ref<OptionsUIPanel>(this)};
    signingIn_ = true;
    const engine::Ref<OptionsUIPanel> self(this);
    {
        // Lives for the inner block, so it covers both the platform sign-in and the link request
        // and is gone before the labels are refreshed.
        const ServerCallSpinner spinner(true);
        SnsManager* sns = SnsManager::instance();
        const engine::RoutineHandle signing = sns ? sns->SignInSns() : engine::RoutineHandle();
        // Unscaled time keeps the limit the same when the game is paused or slowed. A sign-in
        // begun at 100.0 with the default of 30 seconds is given up at 130.0.
        const double deadline = engine::Time::unscaledTimeAsDouble() + signInTimeoutSeconds;
        // The handle and deadline are captured by value, and the wait ends on whichever comes
        // first, the end of the sign-in or the deadline.
        const engine::WaitUntil done{[signing, deadline] {
            return !signing.IsRunning() || engine::Time::unscaledTimeAsDouble() >= deadline;
        }};
        co_await done;
        // Looked up again because the manager may have gone during the wait.
        sns = SnsManager::instance();
        // Still running here means the deadline ended the wait.
        if (signing.IsRunning()) {
            engine::Log::Warning("[Options] the sign-in took too long; it counts as failed");
            if (sns) sns->SignOut();
        } else if (sns) {
            const std::string id = sns->GetSnsId();
            // An empty id means the sign-in produced no account, so there is nothing to link.
            if (!id.empty()) {
                auto request = std::make_shared<Online::Server::Models::LoginSnsRequest>();
                request->sns_id = id;
                request->sns_type = sns->GetSnsType();
                AzureOnlineManager* online = AzureOnlineManager::instance();
                if (online) {
                    engine::Task<bool> linking = online->LinkToSnsWithId(request);
                    co_await linking;
                    // Completion is tested before Result is read; a link that failed and one that
                    // returned false are treated alike.
                    const bool linked = linking.IsCompletedSuccessfully() && linking.Result();
                    if (!linked)
                        if (SnsManager* again = SnsManager::instance()) again->SignOut();
                }
            }
        }
    }
    // The panel may have closed during the waits, and then there are no labels left to update.
    if (self) RefreshConnectLabel();
}

void OptionsUIPanel::CopyAzureId() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto user = online ? online->UserProfile() : nullptr;
    // Without a session or user profile the clipboard keeps what it had.
    if (user) engine::Device::SetClipboardText(user->azure_id);
}

void OptionsUIPanel::ShowLegalPopup() {
    if (LegalPopup* popup = legalPopup.Get()) popup->Show();
}

void OptionsUIPanel::ShowAboutPopup() {
    if (AboutPopup* popup = aboutPopup.Get()) popup->Show();
}

void ConnectButtonEnableRule::Start() {
    const SnsManager* sns = SnsManager::instance();
    // The null test comes first, so the manager is not asked for its type when there is none. A
    // button set to GoogleId is switched off when the manager reports AppleId.
    gameObject()->SetActive(sns != nullptr && snsType == sns->GetSnsType());
}
