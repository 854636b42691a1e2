#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/kits/ISocialKit.h"

// The social platform's glue: once analytics exists and the privacy checks are done it starts the kit (the
// kit stays started for the process) and records app events with it, among them the one-shot events. It
// also holds a complete login with a profile fetch, which nothing in the game calls.
//
// The kit's automatic app-event logging and its advertiser-id collection follow the player's choices (on
// with consent, off after a refusal, and again at every change), and app events are recorded only while
// the choices allow analytics.
class SocialSdkManager : public PersistentSingleton<SocialSdkManager> {
public:
    enum class SocialPermissions { NONE = 0, VIEW_PROFILE = 1, VIEW_EMAIL = 2, VIEW_FRIENDS = 4 };
    enum class LoginStatus { eLoginFailed = 0, eLoginCanceled = 1, eUnkownError = 2, eSuccess = 3 };
    // The raw outcome of a login.
    enum class SocialLoginResult {
        SUCCESS = 0,
        ERROR_NULL = 1,
        ERROR_CANCELED = 2,
        ERROR_PLATFORM = 3,
        ERROR_NOT_ENOUGH_PERMISSIONS = 4,
    };
    struct SocialSdkUser {
        std::string id;
        std::string firstName;
        std::string lastName;
        std::string email;
    };

    static constexpr const char* LoginRequestTimeKey = "social_login_requested_at";

    // The social platform's application id; the settings' unless the scene says otherwise.
    std::string appId;
    // Asked for at login: permission name to permission.
    engine::OrderedMap<std::string, SocialPermissions> requiredPermissions;
    // The required permissions the current login granted.
    std::map<SocialPermissions, std::string> grantedPermissions;

    SocialSdkManager();

    // An app event with this name, when the manager exists, the kit has started and the player's choices
    // allow analytics; otherwise dropped.
    static void TrackEvent(const std::string& name);
    // The kit's two collection switches as the player's choices set them; nothing before the kit started.
    void ApplyChoices();

    // Starts the kit; ignored while a start is in progress (its callback is then never called).
    void Initialize(const std::string& id, std::function<void(bool)> callback);
    bool IsLoggedIn() const;
    std::string GetAuthToken() const;
    std::optional<std::string> GetAuthNonce() const { return std::nullopt; }
    void Login(std::function<void(LoginStatus)> callback);
    void Logout(std::function<void()> callback);

    const std::optional<SocialSdkUser>& User() const { return socialUser_; }
    bool InitInProgress() const { return initInProgress_; }
    bool LoginInProgress() const { return loginInProgress_; }

    static LoginStatus ToLoginStatus(SocialLoginResult result);

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine StartUp();
    void FinishInitialize();
    static void SetCollectionSwitches(ISocialKit& kit);
    void EndLogin(LoginStatus status);
    // Records the granted permissions, then asks for the profile; `done` learns whether one came back.
    void FetchProfile(std::function<void(bool)> done);

    std::function<void(bool)> initCB_;
    std::function<void(LoginStatus)> loginCB_;
    std::optional<SocialSdkUser> socialUser_;
    bool initInProgress_ = false;
    bool loginInProgress_ = false;
};
