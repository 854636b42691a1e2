/*
 * Decides whether the player must be asked for consent, asks through a popup and keeps the outcome
 * in the preferences. RequestConsentInfoUpdate writes the status that
 * LoadAndShowConsentFormIfRequired acts on, so it has to run first. Both form entry points lead to
 * ShowForm, whose answer goes through StoreAnswer, as a scripted one does. A completion gets
 * nullopt when there was no error and a message when the form could not be shown.
 */
#include "services/kits/DesktopConsentFormKit.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/text/Ascii.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/PopupFactory.h"
#include "services/kits/KitEventLog.h"

namespace {

const char* StatusName(IConsentFormKit::ConsentStatus status) {
    switch (status) {
        case IConsentFormKit::ConsentStatus::NotRequired:
            return "not_required";
        case IConsentFormKit::ConsentStatus::Required:
            return "required";
        case IConsentFormKit::ConsentStatus::Obtained:
            return "obtained";
        case IConsentFormKit::ConsentStatus::Unknown:
            break;
    }
    return "unknown";
}

// Obtained is stored for a refusal too: the status says that an answer exists, the answer key says
// which. Refusing therefore writes 0 and Obtained, and ConsentAnswer needs both keys.
void StoreAnswer(bool consent) {
    engine::Preferences::SetInt(DesktopConsentFormKit::AnswerKey, consent ? 1 : 0);
    engine::Preferences::SetInt(DesktopConsentFormKit::StatusKey,
                                static_cast<int>(IConsentFormKit::ConsentStatus::Obtained));
    engine::Preferences::Save();
}

}  // namespace

DesktopConsentFormKit::DesktopConsentFormKit(KitSettings::ConsentRequirement requirement,
                                             std::optional<bool> scriptedAnswer,
                                             std::vector<std::string> regions)
    : requirement_(requirement), scriptedAnswer_(scriptedAnswer), regions_(std::move(regions)) {}

bool DesktopConsentFormKit::FormRequired() const {
    // A forced setting decides alone, without looking at the region. Under Auto an empty region
    // list means no form, and a listed "de" matches a device region "DE".
    if (requirement_ != KitSettings::ConsentRequirement::Auto)
        return requirement_ == KitSettings::ConsentRequirement::Yes;
    const std::string region = engine::Device::Region();
    for (const std::string& listed : regions_)
        if (engine::Ascii::EqualsIgnoreCase(listed, region)) return true;
    return false;
}

void DesktopConsentFormKit::RequestConsentInfoUpdate(Completion onUpdated) {
    // An answer the player gave stays until the player changes it, whatever the region says now: a refusal
    // given where no form is required must not turn back into "not required" at the next launch.
    ConsentStatus status = ConsentStatus::NotRequired;
    if (engine::Preferences::HasKey(AnswerKey))
        status = ConsentStatus::Obtained;
    else if (FormRequired())
        status = ConsentStatus::Required;
    // The status lives only in the preferences, so this write is what GetConsentStatus and the
    // form call see afterwards. The answer key is left alone.
    engine::Preferences::SetInt(StatusKey, static_cast<int>(status));
    KitEventLog::Record("consent", "RequestConsentInfoUpdate",
                        {{"region", engine::Device::Region()}, {"status", StatusName(status)}});
    // Runs before this method returns, so the caller must be ready for it at once.
    if (onUpdated) onUpdated(std::nullopt);
}

IConsentFormKit::ConsentStatus DesktopConsentFormKit::GetConsentStatus() const {
    const int stored = engine::Preferences::GetInt(StatusKey, 0);
    // A stored number outside the enumerators reads as Unknown instead of being cast. The check
    // takes Obtained as the highest value, so an enumerator added after it would need a new bound.
    if (stored < 0 || stored > static_cast<int>(ConsentStatus::Obtained)) return ConsentStatus::Unknown;
    return static_cast<ConsentStatus>(stored);
}

// Nullopt means the player has not answered, which callers must keep apart from false, a refusal.
// A stored value other than 1 counts as a refusal.
std::optional<bool> DesktopConsentFormKit::ConsentAnswer() const {
    if (GetConsentStatus() != ConsentStatus::Obtained || !engine::Preferences::HasKey(AnswerKey))
        return std::nullopt;
    return engine::Preferences::GetInt(AnswerKey, 0) == 1;
}

void DesktopConsentFormKit::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    // Obtained ends here as well, which is why a player who has answered is not asked again.
    if (GetConsentStatus() != ConsentStatus::Required) {
        KitEventLog::Record("consent", "LoadAndShowConsentFormIfRequired", {{"shown", false}});
        if (onDismissed) onDismissed(std::nullopt);
        return;
    }
    // Stored exactly as a popup answer would be, so later reads cannot tell the two apart.
    if (scriptedAnswer_) {
        StoreAnswer(*scriptedAnswer_);
        KitEventLog::Record("consent", "FormAnswered",
                            {{"answer", *scriptedAnswer_ ? "consent" : "refusal"}, {"scripted", true}});
        if (onDismissed) onDismissed(std::nullopt);
        return;
    }
    // On false ShowForm has already passed the error to the completion, so nothing is left to do
    // here.
    if (!ShowForm("LoadAndShowConsentFormIfRequired", std::move(onDismissed))) return;
}

// Tests neither the status nor the scripted answer: the form opens even after an earlier answer,
// and the new one overwrites it.
void DesktopConsentFormKit::ShowPrivacyOptionsForm(Completion onDismissed) {
    ShowForm("ShowPrivacyOptionsForm", std::move(onDismissed));
}

// True means the form is on screen or waiting for the texts, not that it was answered.
bool DesktopConsentFormKit::ShowForm(const char* call, Completion onDismissed) {
    // The form speaks the game's texts: until they are loaded it would ask in raw text ids, and a player
    // cannot answer what they cannot read. It waits for them (a frame at start-up), counted as on screen.
    LocalizationManager* texts = LocalizationManager::instance();
    if (texts != nullptr && !texts->localizationManagerLoaded()) {
        *formShowing_ = true;
        const engine::Ref<LocalizationManager> waitedOn(texts);
        // Held by pointer because the callback has to empty it. Its address also serves as the
        // registration key, and since the callback owns a share, the address stays taken while it
        // is registered.
        auto pending = std::make_shared<Completion>(std::move(onDismissed));
        const void* key = pending.get();
        texts->OnLocalizationLoaded.Register(EmptyVoidDelegate::Callback::Keyed(
            key, [this, call, pending, key, waitedOn, alive = std::weak_ptr<bool>(formShowing_)] {
                // Unregistering needs only the key, hence the empty function. It comes before the
                // form is shown, so a later load does not ask again.
                if (LocalizationManager* loaded = waitedOn.Get())
                    loaded->OnLocalizationLoaded.Unregister(EmptyVoidDelegate::Callback::Keyed(key, [] {}));
                if (alive.expired() || !*pending) return;  // the kit was replaced meanwhile
                ShowForm(call, std::exchange(*pending, nullptr));
            }));
        return true;
    }
    PopupFactory* factory = PopupFactory::instance();
    if (factory == nullptr) {
        KitEventLog::Record("consent", call, {{"shown", false}, {"error", "no popup factory"}});
        if (onDismissed) onDismissed(std::string("the consent form cannot be shown: no popup factory"));
        return false;
    }
    KitEventLog::Record("consent", call, {{"shown", true}});
    engine::Log::Info("Consent: the consent form waits for the player's answer");
    *formShowing_ = true;
    // The factory's no-action also runs when the popup is dismissed; the first answer counts.
    auto pending = std::make_shared<Completion>(std::move(onDismissed));
    std::shared_ptr<bool> showing = formShowing_;
    // Both buttons share one completion. If accepting is followed by the no-action on dismissal,
    // the first call empties it and stores 1; the second finds it empty and returns, so the
    // consent is not overwritten with 0.
    auto answer = [pending, showing](bool consent) {
        if (!*pending) return;
        Completion done = std::exchange(*pending, nullptr);
        *showing = false;
        // The flag is lowered and the answer stored before the completion runs, so code called
        // from it already sees the form closed and the new answer.
        StoreAnswer(consent);
        KitEventLog::Record("consent", "FormAnswered", {{"answer", consent ? "consent" : "refusal"}});
        done(std::nullopt);
    };
    GenericPopupBehavior* popup = factory->ShowGenericPopup(
        LocalizationManager::Text("STRING_CONSENT_TITLE"), LocalizationManager::Text("STRING_CONSENT_TEXT"),
        [answer] { answer(true); }, [answer] { answer(false); });
    if (popup == nullptr) {
        *formShowing_ = false;
        // No answer is stored on this path, so a status of Required stays and a later call can ask
        // again.
        Completion done = std::exchange(*pending, nullptr);
        KitEventLog::Record("consent", "FormFailed", {{"error", "the popup could not be built"}});
        if (done) done(std::string("the consent form could not be built"));
        return false;
    }
    popup->OverrideButtonTexts(LocalizationManager::Text("STRING_CONSENT_ACCEPT"),
                               LocalizationManager::Text("STRING_CONSENT_REFUSE"));
    return true;
}

std::optional<std::string> DesktopConsentFormKit::ReadAdvertisingId() {
    KitEventLog::Record("consent", "ReadAdvertisingId", {{"available", false}});
    return std::nullopt;
}
