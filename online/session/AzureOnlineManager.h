#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tasks/Task.h"
#include "frame/spine/PersistentSingleton.h"
#include "online/AsyncResponseHandler.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"

// The game's one connection to its backend. Its start hook creates the backend client and logs the player in
// with the device id once the privacy checks, the tracking manager, the sign-in manager and the popup factory
// are ready; a successful login then loads the game configuration and sends the user properties. Afterwards
// it is the door to the cached profile and configuration, the shared default error handler (popups, reboots,
// store visits per result code) and a few single backend actions that screens call directly.
//
// Start-up never waits for ever on a dead backend: each wait of the login is bounded (from the acceptance of
// the terms on, for the privacy checks, so a player reading them is never hurried), and a login or
// configuration load that cannot finish ends in the connection popup, whose OK restarts the game.
//
// Main thread only. The actions keep what they need in their own frames, so one that is still waiting for
// the backend when this object goes on a soft reboot ends safely.
class AzureOnlineManager : public PersistentSingleton<AzureOnlineManager>, public IOnlineSession {
public:
    using EndpointError = Online::Server::Models::EndpointError;
    using CustomResultCode = Online::Server::CustomResultCode;
    using LoginResponse = Online::Server::Models::LoginResponse;
    using LoginSnsRequest = Online::Server::Models::LoginSnsRequest;
    using CurrencyRewards = Online::Server::Models::CurrencyRewards;
    using InventoryProfile = Online::Server::Models::InventoryProfile;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;
    using CharactersConfig = Online::Server::Models::CharactersConfig;
    using BundleConfig = Online::Server::Models::BundleConfig;
    using UserProperties = Online::Server::Models::UserProperties;
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const EndpointError&)>;
    using IntCallback = std::function<void(std::int32_t)>;
    // The purchases of one item, newest first; nullopt when the server keeps no list.
    using PurchasesCallback =
        std::function<void(const std::optional<std::vector<Online::Server::Models::ItemPurchase>>&)>;

    // Scene data: the unscaled seconds one start-up step (privacy checks once the terms are accepted, device
    // id, sign-in manager, login reply, configuration load) may take before the connection popup offers a
    // restart. Long enough for the client's own retries of a time-out.
    float startupStepTimeoutSeconds = 120.0f;

    // ---- Accessors: the client's caches at the moment of the call; null while absent ----

    std::shared_ptr<AzureSdk> SDK() const override { return azureSdk; }
    std::shared_ptr<const Online::Server::Models::UserProfile> UserProfile() const override;
    std::shared_ptr<const Online::Server::Models::GameProfile> GameProfile() const override;
    std::shared_ptr<const InventoryProfile> Inventory() const override;
    std::shared_ptr<const Online::Server::Models::FtueProfile> FtueProfile() const override;
    std::shared_ptr<const PublicGameConfig> GameConfig() const override;
    std::shared_ptr<const CharactersConfig> CharacterConfig() const override;
    std::shared_ptr<const BundleConfig> BundlesConfig() const override;
    std::shared_ptr<const UserProperties> UserPropertiesCache() const override;

    // The shared default handler, built on the first read and kept for the life of this object. Its
    // callbacks hold nothing of this object, so a copy stays usable after it has gone.
    const AsyncResponseHandler& DefaultErrorHandler() override;

    // As ResetInstance.
    void ResetAzureSdk();

    // ---- Single backend actions ----
    // Default handling: the payload without an error, else the code's reaction of DefaultErrorHandler. A
    // request task that faults makes the action's task fault, without a popup. The spinner, where an action
    // shows one, is hidden after the reply and before any callback, also when the request faults.

    // "/game/upgrade-character"; true when a payload came back.
    engine::Task<bool> UpgradeCharacterAsync(std::string characterId);
    // "/game/upgrade-gear"; true when a payload came back.
    engine::Task<bool> UpgradeGearAsync(std::string gearId);
    // "/game/claim-arena-reward"; the reply's rewards, null when none came back.
    engine::Task<std::shared_ptr<CurrencyRewards>> ClaimArenaRewardAsync(std::string rewardId);
    // "/game/claim-league-completion-reward", with the spinner; the result's rewards or null.
    engine::Task<std::shared_ptr<CurrencyRewards>> ClaimLeagueCompletionReward(std::string leagueId);
    // "/core/change-name", with the spinner. An InvalidUserName error goes to onInvalidUserName first, then
    // every reply gets default handling; onSuccess runs when a profile came back. Null callbacks are skipped.
    engine::Task<> ChangeNameAsync(std::string newName, Callback onSuccess, ErrorCallback onInvalidUserName);
    // "/core/change-language", as ChangeNameAsync with InvalidLanguage.
    engine::Task<> ChangeLanguageAsync(std::string newLanguage, Callback onSuccess,
                                       ErrorCallback onInvalidLanguage);
    // "/game/coins-gems-conversion", with the spinner. Any error goes to onError first, then default
    // handling; onSuccess gets the gem price.
    engine::Task<> GetCoinsGemsConversionAsync(std::int32_t coins, IntCallback onSuccess,
                                               ErrorCallback onError);
    // "/game/get-last-purchase-item", with the spinner. Any error goes to onError first, then default
    // handling; onSuccess gets the item's purchases.
    engine::Task<> GetItemBoughtLastAsync(std::string shopItemId, PurchasesCallback onSuccess,
                                          ErrorCallback onError);
    // "/game/delete-user", with the spinner; the reply is not examined.
    engine::Task<> DeleteProfile();
    // "/core/link-sns-id", handled here: true on success, and on SnsLinkedToAnotherUserProfile after the
    // popup that offers to load that account (its OK reboots); false, after an error popup, otherwise.
    engine::Task<bool> LinkToSnsWithId(std::shared_ptr<LoginSnsRequest> request);

protected:
    void OnAwake() override;
    // On the reboot event: the client drops its profile and configuration listeners and cancels every retry
    // wait; the caches stay.
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine InitializeWithDeviceId();
    engine::Routine DoLogin();
    void OnLoginSuccess(const LoginResponse& response);
    engine::Routine LoadGameConfigRoutine();
    engine::Routine SetUserProperties();

    // Frame by frame until `done` holds. The bound counts unscaled time from the first frame on which
    // `counting` holds (from the start when it is empty); past it, `timedOut` is set and the wait ends.
    engine::Routine WaitForStartupStep(std::string step, std::function<bool()> done,
                                       std::function<bool()> counting, bool& timedOut);
    // The start-up cannot go on: the connection popup, whose OK reboots, once a popup factory exists.
    engine::Routine GiveUpStartup();

    std::shared_ptr<AzureSdk> RequireSdk() const;

    std::shared_ptr<AzureSdk> azureSdk;
    std::optional<AsyncResponseHandler> defaultErrorHandler;
};
