#pragma once

#include <string_view>

#include "services/IPlatformSns.h"

// The Apple provider, over the platform sign-in kit (Kits::AppleSignIn; none on a desktop, so it never
// starts there and every sign-in answers none). Stored credentials that the kit still reports as authorised
// sign in again without asking; others are forgotten and a new sign-in is asked for. A revoked credential
// restarts the game after telling the player.
class SnsAppleLogin : public IPlatformSns {
public:
    static constexpr std::string_view AppleIdPrefsKey = "apple_id";
    static constexpr const char* RevokedTitle = "Sign Out";
    static constexpr const char* RevokedText =
        "You have revoked sign-in authorization. The game will restart";

    bool IsInitialized() const { return isInitialized_; }
    engine::Task<std::optional<std::string>> SignIn() override;

protected:
    void Start() override;
    void Update() override;

private:
    // Whether "apple_id" holds credentials the kit reports as authorised; clears it otherwise.
    static engine::Task<bool> CheckUserCredentialsValidity();
    static void OnCredentialsRevoked();

    bool isInitialized_ = false;
};
