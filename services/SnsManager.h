#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/services/ISnsSignIn.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/IPlatformSns.h"

// The player's platform sign-in: whether the player is signed in, with which id and type. The backend
// account is found by device id; a sign-in id linked to it reaches the same account from another device.
// The sign-in itself is a provider's (IPlatformSns); the start hook attaches none, so a sign-in never
// succeeds here. "SnsAutoSignIn" carries the signed-in state across restarts. The login reaches the
// manager through ISnsSignIn.
class SnsManager : public PersistentSingleton<SnsManager>, public ISnsSignIn {
public:
    using SnsType = Online::Server::Models::SnsType;

    static constexpr std::string_view AutoSignInKey = "SnsAutoSignIn";

    // The provider; the start hook clears it.
    engine::Ref<IPlatformSns> platformSns;

    bool autoSignIn() const;
    void SetAutoSignIn(bool value);

    bool IsInitialized() const override { return isInitialized_; }
    bool IsSnsSignedIn() const override { return isSnsSignedIn_; }
    // The sign-in id while signed in; otherwise it signs out and answers the empty text.
    std::string GetSnsId() override;
    SnsType GetSnsType() const override { return SnsType::GoogleId; }

    // The running sign-in, or an empty handle without a provider or when signed in already. While one runs
    // the call returns it and starts nothing.
    engine::RoutineHandle SignInSns();
    // Signed out; when the account in use belongs to another device (it was reached through the sign-in),
    // the game reboots to log in with this device's id alone.
    void SignOut();

protected:
    void OnAwake() override;
    void ResetInstance() override { isInitialized_ = false; }
    void OnSingletonDestroy() override { ISnsSignIn::ClearInstance(this); }

private:
    engine::Routine InitSnsManager();
    engine::Routine SignInSnsInternal();

    bool isInitialized_ = false;
    bool isSnsSignedIn_ = false;
    std::string _snsId;
    engine::RoutineHandle signInRoutineRunning_;
};
