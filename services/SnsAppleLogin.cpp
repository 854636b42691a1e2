/*
 * Signs the player in through the platform kit and remembers the user id in the preferences.
 * SignIn first asks the kit about the stored id and opens a new login only when that id is missing
 * or no longer authorized. The kit answers through callbacks, which completion sources turn into
 * awaitable tasks. Start must have found a kit before Update forwards frames to it.
 */
#include "services/SnsAppleLogin.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/text/Ascii.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "services/kits/Kits.h"

void SnsAppleLogin::Start() {
    IAppleSignInKit* kit = Kits::AppleSignIn();
    if (kit == nullptr) return;
    kit->SetCredentialsRevokedCallback([](const std::string&) { OnCredentialsRevoked(); });
    isInitialized_ = true;
}

void SnsAppleLogin::Update() {
    if (!isInitialized_) return;
    if (IAppleSignInKit* kit = Kits::AppleSignIn()) kit->Update();
}

void SnsAppleLogin::OnCredentialsRevoked() {
    PopupFactory* factory = PopupFactory::instance();
    // Without a popup factory the player cannot be told, so the reboot comes at once; otherwise it
    // waits for the popup's action.
    if (factory == nullptr) {
        GlobalCallbacks::OnRebootGame.NotifyAction();
        return;
    }
    factory->ShowSimplePopup(RevokedTitle, RevokedText, [] { GlobalCallbacks::OnRebootGame.NotifyAction(); });
}

engine::Task<bool> SnsAppleLogin::CheckUserCredentialsValidity() {
    const std::string stored = engine::Preferences::GetString(AppleIdPrefsKey);
    IAppleSignInKit* kit = Kits::AppleSignIn();
    if (stored.empty() || kit == nullptr) co_return false;
    // Both callbacks hold a copy of this source and complete the same task, so success and error
    // alike resume the coroutine.
    engine::TaskCompletionSource<bool> answer;
    kit->GetCredentialState(
        stored,
        [answer](IAppleSignInKit::CredentialState state) {
            answer.TrySetResult(state == IAppleSignInKit::CredentialState::Authorized);
        },
        [answer](const std::string& error) {
            engine::Log::Warning("Sign-in: the credential state could not be read: " +
                                 engine::Ascii::Printable(error, 200));
            answer.TrySetResult(false);
        });
    const bool valid = co_await answer.GetTask();
    // A failed query counts as not authorized, so it clears the stored id too and SignIn goes on
    // to ask for a new login.
    if (!valid) engine::Preferences::SetString(AppleIdPrefsKey, "");
    co_return valid;
}

engine::Task<std::optional<std::string>> SnsAppleLogin::SignIn() {
    if (Kits::AppleSignIn() == nullptr) co_return std::nullopt;
    if (co_await CheckUserCredentialsValidity()) co_return engine::Preferences::GetString(AppleIdPrefsKey);
    IAppleSignInKit* kit = Kits::AppleSignIn();
    if (kit == nullptr) co_return std::nullopt;
    engine::TaskCompletionSource<std::optional<std::string>> answer;
    kit->LoginWithAppleId(
        [answer](const std::string& userId) {
            // An empty id is not stored but is still returned as a present value. SnsManager
            // treats it like no id, since both become the empty text there.
            if (!userId.empty()) engine::Preferences::SetString(AppleIdPrefsKey, userId);
            answer.TrySetResult(std::optional<std::string>(userId));
        },
        [answer](const std::string& error) {
            engine::Log::Warning("Sign-in: the sign-in failed: " + engine::Ascii::Printable(error, 200));
            answer.TrySetResult(std::optional<std::string>());
        });
    co_return co_await answer.GetTask();
}
