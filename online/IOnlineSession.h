#pragma once

#include <memory>

#include "online/IOnlineCaches.h"

class AzureSdk;
class AsyncResponseHandler;

namespace Online::Server::Models {
struct GameProfile;
struct InventoryProfile;
struct FtueProfile;
struct CharactersConfig;
struct BundleConfig;
struct UserProperties;
}  // namespace Online::Server::Models

// The session as the managers, services and the match see it. The session owner sits above them (it drives
// them at sign-in), so they reach it through this interface, which it installs while it lives; tests put a
// fake in. Main thread only.
class IOnlineSession : public IOnlineCaches {
public:
    // Null before the session owner has made its client.
    virtual std::shared_ptr<AzureSdk> SDK() const = 0;
    // The parts of the cached profile and configuration; null while absent.
    virtual std::shared_ptr<const Online::Server::Models::GameProfile> GameProfile() const = 0;
    virtual std::shared_ptr<const Online::Server::Models::InventoryProfile> Inventory() const = 0;
    virtual std::shared_ptr<const Online::Server::Models::FtueProfile> FtueProfile() const = 0;
    virtual std::shared_ptr<const Online::Server::Models::CharactersConfig> CharacterConfig() const = 0;
    virtual std::shared_ptr<const Online::Server::Models::BundleConfig> BundlesConfig() const = 0;
    virtual std::shared_ptr<const Online::Server::Models::UserProperties> UserPropertiesCache() const = 0;
    // The shared default handler (popups, reboots, store visits per result code).
    virtual const AsyncResponseHandler& DefaultErrorHandler() = 0;

    // Null when no session owner lives.
    static IOnlineSession* Instance();
    // Installs the session (null clears). The caller keeps ownership and must clear the slot before it dies.
    static void SetInstance(IOnlineSession* session);

protected:
    IOnlineSession() = default;
    IOnlineSession(const IOnlineSession&) = default;
    IOnlineSession& operator=(const IOnlineSession&) = default;
};
