/*
 * Runs the platform sign-in and keeps its result. On awake a routine repeats the sign-in if the
 * stored switch is on, then marks the manager initialized whatever the outcome. SignInSns starts
 * at most one attempt at a time, and a non-empty id from the provider sets both the signed-in flag
 * and the switch.
 */
#include "services/SnsManager.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/spine/GlobalCallbacks.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

void SnsManager::OnAwake() {
    ISnsSignIn::SetInstance(this);
    platformSns.Reset();
    StartRoutine(InitSnsManager());
}

bool SnsManager::autoSignIn() const {
    return engine::Preferences::GetInt(AutoSignInKey, 0) > 0;
}

void SnsManager::SetAutoSignIn(bool value) {
    engine::Preferences::SetInt(AutoSignInKey, value ? 1 : 0);
}

engine::Routine SnsManager::InitSnsManager() {
    // OnAwake has just cleared the provider; waiting for the end of the frame lets one attached
    // later in that frame take part.
    co_await engine::EndOfFrame{};
    if (autoSignIn()) {
        const engine::RoutineHandle signIn = SignInSns();
        // Without a provider there is nothing to wait for but the frame.
        if (signIn)
            co_await signIn;
        else
            co_await engine::NextFrame{};
    }
    isInitialized_ = true;
    co_await engine::NextFrame{};
}

engine::RoutineHandle SnsManager::SignInSns() {
    // Tested first because the signed-in flag is set only when the attempt ends; until then it
    // could not stop a second one.
    if (signInRoutineRunning_.IsRunning()) return signInRoutineRunning_;
    if (!platformSns || isSnsSignedIn_) return {};
    signInRoutineRunning_ = StartRoutine(SignInSnsInternal());
    return signInRoutineRunning_;
}

engine::Routine SnsManager::SignInSnsInternal() {
    IPlatformSns* provider = platformSns.Get();
    if (provider == nullptr) co_return;
    const engine::Task<std::optional<std::string>> signIn = provider->SignIn();
    co_await signIn;
    if (!signIn.IsCompletedSuccessfully()) {
        // The player stays signed out.
        engine::Log::Warning("Sign-in: the provider failed: " + signIn.ErrorMessage());
        co_return;
    }
    // A missing id and an empty one both end as the empty text, which leaves the player signed out
    // and the stored switch unchanged.
    _snsId = signIn.Result().value_or(std::string());
    if (!_snsId.empty()) {
        isSnsSignedIn_ = true;
        SetAutoSignIn(true);
    }
}

std::string SnsManager::GetSnsId() {
    if (isSnsSignedIn_) return _snsId;
    SignOut();
    return {};
}

void SnsManager::SignOut() {
    isSnsSignedIn_ = false;
    SetAutoSignIn(false);
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto profile = online ? online->UserProfile() : nullptr;
    // The switch is already off here, so the restarted game does not sign in by itself. A profile
    // for device "A" used on device "B" reboots; on "A" it does not, nor without a loaded profile.
    if (profile && profile->device_id != DeviceIdHelper::GetDeviceId())
        GlobalCallbacks::OnRebootGame.NotifyAction();
}
