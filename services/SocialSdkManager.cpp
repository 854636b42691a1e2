/*
 * Starts the social kit, keeps its data collection in line with the player's choices, and offers
 * event recording and login on top of it. StartUp waits for the tracking manager and the privacy
 * gate, then Initialize and FinishInitialize bring the kit up and apply the choices. A login runs
 * from Login through the kit's dialog and FetchProfile to EndLogin, which reports the status. Kit
 * callbacks hold a reference to the manager that yields null once it is gone, so a late answer is
 * dropped.
 */
#include "services/SocialSdkManager.h"

#include <utility>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/text/DateTime.h"
#include "frame/services/IPrivacyGate.h"
#include "services/TrackingManager.h"
#include "services/kits/Kits.h"

namespace {

// The text under a key when it is present and a text; otherwise empty.
std::string ResultAs(const nlohmann::json& result, const char* key) {
    // A value of another type counts as missing: an "id" of 42 gives the empty text, where
    // converting it to a string would throw.
    auto it = result.find(key);
    return it != result.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

SocialSdkManager::SocialSdkManager() {
    requiredPermissions.insert_or_assign("public_profile", SocialPermissions::VIEW_PROFILE);
    requiredPermissions.insert_or_assign("email", SocialPermissions::VIEW_EMAIL);
}

void SocialSdkManager::OnAwake() {
    if (appId.empty()) appId = Kits::Settings().socialAppId;
    IPrivacyGate::OnChoicesChanged.Register<&SocialSdkManager::ApplyChoices>(this);
    StartRoutine(StartUp());
}

void SocialSdkManager::ResetInstance() {
    IPrivacyGate::OnChoicesChanged.Unregister<&SocialSdkManager::ApplyChoices>(this);
}

void SocialSdkManager::OnSingletonDestroy() {
    IPrivacyGate::OnChoicesChanged.Unregister<&SocialSdkManager::ApplyChoices>(this);
}

void SocialSdkManager::ApplyChoices() {
    ISocialKit& kit = Kits::Social();
    // A change made before the kit has started is not lost, because FinishInitialize reads the
    // current choices itself.
    if (kit.IsInitialized()) SetCollectionSwitches(kit);
}

// Switched on only with the player's consent: after a refusal both stay off.
void SocialSdkManager::SetCollectionSwitches(ISocialKit& kit) {
    // The switches follow separate choices: with analytics allowed and ad user data refused,
    // events are logged automatically but no advertiser id is collected.
    const PrivacyChoices choices = IPrivacyGate::CurrentChoices();
    kit.SetAutoLogAppEventsEnabled(choices.analyticsStorage);
    kit.SetAdvertiserIDCollectionEnabled(choices.adUserData);
}

engine::Routine SocialSdkManager::StartUp() {
    // Neither wait has a time limit, so the kit is not started from here until a tracking manager
    // exists and the gate is open.
    co_await engine::WaitUntil{[] { return TrackingManager::exists(); }};
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
    Initialize(appId, [](bool) {});
}

void SocialSdkManager::TrackEvent(const std::string& name) {
    // The choices are read anew for each event, so a refusal takes effect with the next one.
    if (!exists() || !IPrivacyGate::CurrentChoices().analyticsStorage) return;
    ISocialKit& kit = Kits::Social();
    if (kit.IsInitialized()) kit.LogAppEvent(name);
}

void SocialSdkManager::Initialize(const std::string& id, std::function<void(bool)> callback) {
    if (initInProgress_) return;
    initCB_ = std::move(callback);
    initInProgress_ = true;
    ISocialKit& kit = Kits::Social();
    // The kit can already be running when a new manager arrives. The start then completes at once,
    // and the callback runs before this call returns.
    if (kit.IsInitialized()) {
        FinishInitialize();
        return;
    }
    const engine::Ref<SocialSdkManager> self(this);
    kit.Init(id, [self] {
        if (SocialSdkManager* manager = self.Get()) manager->FinishInitialize();
    });
}

void SocialSdkManager::FinishInitialize() {
    ISocialKit& kit = Kits::Social();
    const bool initialized = kit.IsInitialized();
    if (initialized) kit.ActivateApp();
    // The flag is cleared and the callback moved out before it runs, so the callback may call
    // Initialize again without being ignored or having its new callback wiped.
    initInProgress_ = false;
    if (std::function<void(bool)> callback = std::exchange(initCB_, nullptr)) callback(initialized);
    SetCollectionSwitches(kit);
}

bool SocialSdkManager::IsLoggedIn() const {
    return Kits::Social().IsLoggedIn();
}

std::string SocialSdkManager::GetAuthToken() const {
    const std::optional<ISocialKit::AccessToken> token = Kits::Social().CurrentAccessToken();
    return token ? token->tokenString : std::string();
}

// Folds the raw outcomes into what callers see. Missing permissions count as a cancel, while a
// null result and a platform error both leave the switch and become eLoginFailed. eUnkownError
// never comes from here; Login passes it directly.
SocialSdkManager::LoginStatus SocialSdkManager::ToLoginStatus(SocialLoginResult result) {
    switch (result) {
        case SocialLoginResult::SUCCESS:
            return LoginStatus::eSuccess;
        case SocialLoginResult::ERROR_CANCELED:
        case SocialLoginResult::ERROR_NOT_ENOUGH_PERMISSIONS:
            return LoginStatus::eLoginCanceled;
        case SocialLoginResult::ERROR_NULL:
        case SocialLoginResult::ERROR_PLATFORM:
            break;
    }
    return LoginStatus::eLoginFailed;
}

void SocialSdkManager::Login(std::function<void(LoginStatus)> callback) {
    loginCB_ = std::move(callback);
    ISocialKit& kit = Kits::Social();
    if (!kit.IsInitialized()) {
        EndLogin(LoginStatus::eLoginFailed);
        return;
    }
    if (loginInProgress_) return;
    loginInProgress_ = true;
    const engine::Ref<SocialSdkManager> self(this);
    // A session the kit still holds needs no dialog, only the profile. A missing profile ends as
    // eUnkownError on this path, but as eLoginFailed after a new login, where it goes through
    // ERROR_NULL.
    if (kit.IsLoggedIn() && kit.CurrentAccessToken()) {
        FetchProfile([self](bool found) {
            if (SocialSdkManager* manager = self.Get())
                manager->EndLogin(found ? LoginStatus::eSuccess : LoginStatus::eUnkownError);
        });
        return;
    }
    std::vector<std::string> permissions;
    for (const auto& [name, permission] : requiredPermissions) permissions.push_back(name);
    // Written before the dialog opens, so the time is recorded whatever the login's outcome.
    engine::Preferences::SetString(LoginRequestTimeKey, engine::DateTime::Now().ToIso8601());
    kit.LogInWithReadPermissions(permissions, [self](std::optional<ISocialKit::LoginResult> result) {
        SocialSdkManager* manager = self.Get();
        if (manager == nullptr) return;
        // The order decides mixed results: one carrying both an error and a cancel is reported as
        // failed. Only a result with neither goes on to the profile, so success always means that
        // a profile is held.
        if (!result) {
            manager->EndLogin(LoginStatus::eLoginFailed);
        } else if (result->error) {
            manager->EndLogin(ToLoginStatus(SocialLoginResult::ERROR_PLATFORM));
        } else if (result->cancelled) {
            manager->EndLogin(ToLoginStatus(SocialLoginResult::ERROR_CANCELED));
        } else {
            manager->FetchProfile([self](bool found) {
                if (SocialSdkManager* again = self.Get())
                    again->EndLogin(
                        ToLoginStatus(found ? SocialLoginResult::SUCCESS : SocialLoginResult::ERROR_NULL));
            });
        }
    });
}

void SocialSdkManager::EndLogin(LoginStatus status) {
    if (std::function<void(LoginStatus)> callback = std::exchange(loginCB_, nullptr)) callback(status);
    loginInProgress_ = false;
    ISocialKit& kit = Kits::Social();
    // A login that did not succeed also ends the kit's session, so one without a profile is not
    // left open.
    if (status != LoginStatus::eSuccess && kit.IsLoggedIn()) kit.LogOut();
}

void SocialSdkManager::FetchProfile(std::function<void(bool)> done) {
    ISocialKit& kit = Kits::Social();
    if (const std::optional<ISocialKit::AccessToken> token = kit.CurrentAccessToken()) {
        // Only names found in requiredPermissions are recorded, under their permission value;
        // anything else the token lists is ignored.
        for (const std::string& granted : token->permissions) {
            auto it = requiredPermissions.find(granted);
            if (it != requiredPermissions.end()) grantedPermissions[it->second] = granted;
        }
    }
    std::string fields = "id,first_name,last_name";
    // The email is requested only once it has been granted. Without it the fields stay
    // "id,first_name,last_name" and the user's email ends up empty unless the answer holds one
    // anyway.
    if (grantedPermissions.count(SocialPermissions::VIEW_EMAIL) != 0) fields += ",email";
    const engine::Ref<SocialSdkManager> self(this);
    kit.RequestProfile(fields, [self, done = std::move(done)](ISocialKit::ProfileResult result) {
        SocialSdkManager* manager = self.Get();
        // With the manager gone there is nowhere to keep the profile, and `done` is not called
        // either.
        if (manager == nullptr) return;
        if (!result.error && result.profile.is_object()) {
            manager->socialUser_ =
                SocialSdkUser{ResultAs(result.profile, "id"), ResultAs(result.profile, "first_name"),
                              ResultAs(result.profile, "last_name"), ResultAs(result.profile, "email")};
        }
        if (done) done(manager->socialUser_.has_value());
    });
}

void SocialSdkManager::Logout(std::function<void()> callback) {
    Kits::Social().LogOut();
    requiredPermissions.clear();
    grantedPermissions.clear();
    if (callback) callback();
}
