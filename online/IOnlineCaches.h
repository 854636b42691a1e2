#pragma once

#include <memory>

namespace Online::Server::Models {
struct UserProfile;
struct PublicGameConfig;
}  // namespace Online::Server::Models

// The cached profile and configuration as the session owner holds them, for the static helpers that answer
// screens without being handed the records. The session owner registers itself once it exists and clears the
// slot when it goes; tests put a fake in. Main thread only.
class IOnlineCaches {
public:
    virtual ~IOnlineCaches() = default;

    // Null before login.
    virtual std::shared_ptr<const Online::Server::Models::UserProfile> UserProfile() const = 0;
    // Null until the configuration has loaded.
    virtual std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameConfig() const = 0;

    // Null when nobody registered; helpers then answer as for an empty profile.
    static IOnlineCaches* Instance();
    // Registers the caches (null clears). The caller keeps ownership and must clear the slot before it dies.
    static void SetInstance(IOnlineCaches* caches);

protected:
    IOnlineCaches() = default;
    IOnlineCaches(const IOnlineCaches&) = default;
    IOnlineCaches& operator=(const IOnlineCaches&) = default;
};
