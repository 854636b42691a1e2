/*
 * Supplies the online session that code under test finds through IOnlineSession::Instance. The
 * constructor registers the object and the destructor withdraws it, so its scope decides how long
 * the session is there. The getters read the public userProfile, config and sdk fields on each
 * call, so a change by the test shows at once, and a field left unset gives null instead of a
 * crash.
 */
#pragma once

#include <memory>

#include "online/AsyncResponseHandler.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/UserProperties.h"

namespace test_support {

// A session of the test's own: the records it is given, installed while it lives.
class FakeOnlineSession : public IOnlineSession {
public:
    FakeOnlineSession() { IOnlineSession::SetInstance(this); }
    ~FakeOnlineSession() override {
        // Withdraws only itself. If a second session was created later and is now the instance,
        // destroying the first leaves the second installed.
        if (IOnlineSession::Instance() == this) IOnlineSession::SetInstance(nullptr);
    }
    // The instance is registered by address, so a copy would be a session that nobody had
    // installed.
    FakeOnlineSession(const FakeOnlineSession&) = delete;
    FakeOnlineSession& operator=(const FakeOnlineSession&) = delete;

    std::shared_ptr<const Online::Server::Models::UserProfile> UserProfile() const override {
        return userProfile;
    }
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameConfig() const override {
        return config;
    }
    std::shared_ptr<AzureSdk> SDK() const override { return sdk; }
    std::shared_ptr<const Online::Server::Models::GameProfile> GameProfile() const override {
        // Follows the user profile, so it is null until LogIn or the test sets one.
        return userProfile ? userProfile->gameProfile : nullptr;
    }
    std::shared_ptr<const Online::Server::Models::InventoryProfile> Inventory() const override {
        return nullptr;
    }
    std::shared_ptr<const Online::Server::Models::FtueProfile> FtueProfile() const override {
        return nullptr;
    }
    std::shared_ptr<const Online::Server::Models::CharactersConfig> CharacterConfig() const override {
        return config ? config->charactersConfig : nullptr;
    }
    std::shared_ptr<const Online::Server::Models::BundleConfig> BundlesConfig() const override {
        return config ? config->bundleConfig : nullptr;
    }
    // The client's cache when the test gave the session a client.
    std::shared_ptr<const Online::Server::Models::UserProperties> UserPropertiesCache() const override {
        return sdk ? sdk->UserPropertiesCache() : nullptr;
    }
    const AsyncResponseHandler& DefaultErrorHandler() override { return handler; }

    // A logged-in player with an empty game profile, account "player-1", session "session-1".
    std::shared_ptr<Online::Server::Models::UserProfile> LogIn() {
        auto profile = std::make_shared<Online::Server::Models::UserProfile>();
        profile->azure_id = "player-1";
        profile->sessionProfile.sessionId = "session-1";
        profile->gameProfile = std::make_shared<Online::Server::Models::GameProfile>();
        userProfile = profile;
        return profile;
    }

    std::shared_ptr<Online::Server::Models::UserProfile> userProfile;
    std::shared_ptr<Online::Server::Models::PublicGameConfig> config;
    std::shared_ptr<AzureSdk> sdk;
    // DefaultErrorHandler returns a reference to this member, valid only as long as the session
    // lives.
    AsyncResponseHandler handler;
};

}  // namespace test_support
