/*
 * Opens the legal pages, reopens the consent form and runs the account deletion. LoadSites fills
 * two strings owned by its caller, and Open joins a site with a fixed path. A deletion goes from
 * OnDeleteClick through a confirmation dialog to DeleteAndWait, which waits for the server call
 * and then leads to Reboot, directly or from the error dialog. The flag deleting_ is up during
 * that call and turns further delete clicks away.
 */
#include "menus/options/LegalPopup.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/ContentPaths.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/GenericButtonSpriteVariants.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/PopupFactory.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "services/ConsentManager.h"

namespace {

constexpr const char* kSitesFile = "services/web_sites.json";

std::string Text(const std::string& id) {
    return LocalizationManager::Text(id);
}

// A free function that needs no popup, so the error dialog can still call it after LegalPopup has
// been destroyed.
void Reboot() {
    GlobalCallbacks::OnRebootGame.NotifyAction();
}

}  // namespace

void LegalPopup::LoadSites(std::string& maker, std::string& game) {
    const std::string path = ContentPaths::Resolve(kSitesFile);
    std::ifstream in(path);
    // With exceptions off, a missing or malformed file yields a discarded value, which is not an
    // object and so falls to the warning below.
    const nlohmann::json sites = nlohmann::json::parse(in, nullptr, false);
    if (sites.is_object()) {
        // The current value is the default, so a key absent from the file leaves the caller's
        // string as it was.
        maker = sites.value("makerSite", maker);
        game = sites.value("gameSite", game);
    } else {
        engine::Log::Warning("[Legal] no readable sites file at " + path);
    }
    // Read after the file so that the environment wins; a variable set to an empty string is
    // ignored.
    if (const char* value = std::getenv("GAME_MAKER_SITE"); value && *value) maker = value;
    if (const char* value = std::getenv("GAME_SITE"); value && *value) game = value;
}

void LegalPopup::Show() {
    if (engine::GameObject* go = container.Get()) go->SetActive(true);
}

void LegalPopup::Hide() {
    if (engine::GameObject* go = container.Get()) go->SetActive(false);
}

void LegalPopup::Open(const std::string& site, const char* path) {
    if (site.empty()) {
        engine::Log::Warning(std::string("[Legal] no site set for ") + path);
        return;
    }
    // Plain joining: the paths begin with a slash, so a site stored with a trailing slash would
    // produce two in a row.
    engine::Device::OpenURL(site + path);
}

void LegalPopup::OnTosClick() {
    Open(makerSite, TermsPath);
}

void LegalPopup::OnPpClick() {
    Open(makerSite, PrivacyPath);
}

void LegalPopup::OnFAQ() {
    Open(gameSite, FaqPath);
}

void LegalPopup::OnCmpClick() {
    if (ConsentManager* consent = ConsentManager::instance()) consent->ShowConsentForm();
}

void LegalPopup::OnDeleteClick() {
    PopupFactory* factory = PopupFactory::instance();
    if (!factory || deleting_) return;
    const engine::Ref<LegalPopup> self(this);
    GenericPopupBehavior* question = factory->ShowGenericPopup(
        Text("BUTTON_DELETE_PROFILE"), Text("DELETE_PROFILE_CONFIRMATION"),
        [self] {
            // The dialog may be answered after this popup has gone, in which case no deletion
            // starts.
            if (LegalPopup* popup = self.Get()) popup->StartRoutine(popup->DeleteAndWait());
        },
        nullptr);
    // The red button is only decoration, so a missing dialog, button or variants component just
    // skips it.
    engine::Button* yes = question ? question->yesAction.Get() : nullptr;
    if (auto* variants = yes ? yes->gameObject()->GetComponent<GenericButtonSpriteVariants>() : nullptr)
        variants->SetButtonVariant(GenericButtonVariantTypes::Generic_Red);
}

engine::Routine LegalPopup::DeleteAndWait() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    if (!sdk) co_return;
    // Raised only once an SDK is at hand, so the early exit above cannot leave it set.
    deleting_ = true;
    const engine::Ref<LegalPopup> self(this);
    bool deleted = false;
    {
        // The inner block ends the spinner's life before the error dialog or the reboot.
        const ServerCallSpinner spinner(true);
        auto call = sdk->DeleteProfile();
        co_await call;
        // The result is read only from a call that completed; a failed call and a reply carrying
        // an error both count as not deleted.
        deleted = call.IsCompletedSuccessfully() && !call.Result().error;
    }
    if (self) deleting_ = false;
    PopupFactory* factory = PopupFactory::instance();
    // Without a factory there is no dialog whose button could reboot, so a failure reboots at once
    // too.
    if (deleted || !factory) {
        Reboot();
        co_return;
    }
    // Said before the reboot, so the player knows the account is still there.
    factory->ShowSimpleErrorPopup(Text(DeleteFailedText), Reboot);
}
