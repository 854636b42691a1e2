/*
 * Decides when a shop bundle's offer popup appears, and shows it. Entering the main menu and
 * upgrading a character each start a routine that walks the shop cache and hands items to
 * TryToTriggerOffer, stopping at the first popup shown. A separate routine loads the popup designs
 * in the background; the main-menu routine waits for it through assetsLoaded, while the upgrade
 * routine does not and finds no design until the load has ended. Both paths share the per-item
 * cooldown kept in the preferences.
 */
#include "meta/economy/BundlePromotionManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/tasks/Task.h"
#include "frame/boot/AssetReferenceDataHolder.h"
#include "frame/boot/AssetReferenceLoaderUtils.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/PopupFactory.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/SessionCaches.h"

namespace {

using Online::Server::Models::BaseShopItemModel;
using Online::Server::Models::ShopScheduledItemModel;
using Online::Server::Models::ShopTriggeredItemModel;

// Checks each pointer before the next is read. DelayShowAnyPromotions relies on this when it
// dereferences the profile and the configuration without checks of its own.
bool SessionReady() {
    const std::shared_ptr<AzureSdk> sdk = session_caches::Sdk();
    return sdk && sdk->userProfileCache() && sdk->userProfileCache()->gameProfile && sdk->GameConfigCache();
}

// The offers are the menu's: once a match or minigame scene has taken over, none is shown.
bool AtTheMenu() {
    // Without a transition manager the current scene counts as the menu.
    const SceneTransitionManager* transitions = SceneTransitionManager::instance();
    return transitions == nullptr ||
           engine::SceneManager::GetActiveScene().name() == transitions->menuSceneName;
}

// Null while there is no hub host, so a routine asks again after a wait instead of keeping the
// pointer.
ShopManager* Shop() {
    GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->ShopManager() : nullptr;
}

}  // namespace

void BundlePromotionManager::OnAwake() {
    GlobalCallbacks::OnEnterMainMenuNavUI.Register<&BundlePromotionManager::OnEnterMainMenu>(this);
    GlobalCallbacks::OnCharacterUpgraded.Register<&BundlePromotionManager::OnCharacterUpgraded>(this);
    listening_ = true;
}

void BundlePromotionManager::Start() {
    StartRoutine(LoadAssetsSilently());
}

// Also runs from OnSingletonDestroy; the flag turns a second call into a no-op.
void BundlePromotionManager::ResetInstance() {
    if (!listening_) return;
    GlobalCallbacks::OnEnterMainMenuNavUI.Unregister<&BundlePromotionManager::OnEnterMainMenu>(this);
    GlobalCallbacks::OnCharacterUpgraded.Unregister<&BundlePromotionManager::OnCharacterUpgraded>(this);
    listening_ = false;
}

engine::Routine BundlePromotionManager::LoadAssetsSilently() {
    const engine::WaitUntil sessionReady{[] { return SessionReady(); }};
    co_await sessionReady;
    const engine::WaitUntil contentReady{
        [] { return DLCManager::exists() && DLCManager::instance()->IsInitialized(); }};
    co_await contentReady;
    // The task is kept in a local so that its outcome can still be read after the wait; a failed
    // load or a null result leaves the map empty.
    engine::Task<std::shared_ptr<LoadAssetObject<AssetReferenceDataHolder>>> loading =
        AssetReferenceLoaderUtils::LoadAssetsFromDataHolder<AssetReferenceDataHolder>(
            bundlePromotionAssetData);
    co_await loading;
    loadedAssets.clear();
    // Without designs nothing is offered, yet the main-menu promotion does not wait for ever.
    if (const auto result = loading.IsCompletedSuccessfully() ? loading.Result() : nullptr)
        for (const auto& [design, templateName] : result->loadedTemplates)
            loadedAssets.insert_or_assign(design, templateName);
    // Set last, since the main-menu routine reads loadedAssets as soon as this is true.
    assetsLoaded = true;
}

void BundlePromotionManager::OnEnterMainMenu() {
    // The earlier routine may still be waiting for designs, session or shop; a second one would
    // walk the same items and could add a second popup.
    if (showRandomOfferRoutine.IsRunning()) return;
    showRandomOfferRoutine = StartRoutine(DelayShowAnyPromotions());
}

void BundlePromotionManager::OnCharacterUpgraded(std::string charId) {
    // An upgrade that arrives while the main-menu routine runs is dropped, not queued. The handle
    // is not kept, so PromotionRunning does not report this routine.
    if (showRandomOfferRoutine.IsRunning()) return;
    StartRoutine(OnCharacterUpgradedRoutine(std::move(charId)));
}

// Runs every check before the popup and writes the cooldown only after it, so a false answer
// leaves the preference untouched and the item can be tried again at the next event.
bool BundlePromotionManager::TryToTriggerOffer(const std::shared_ptr<BaseShopItemModel>& item) {
    const std::shared_ptr<AzureSdk> sdk = session_caches::Sdk();
    const auto& config = sdk ? sdk->GameConfigCache() : nullptr;
    ShopManager* shop = Shop();
    const auto cache = shop ? shop->GetShopDataCache() : nullptr;
    if (!item || !config || !config->bundleConfig || !cache) return false;
    if (item->purchaseType != BaseShopItemModel::PurchaseType::Iap) return false;
    if (!AtTheMenu()) return false;
    auto& table = config->bundleConfig->bundlePromotionPopupDataDict;
    auto entry = table.find(item->id);
    if (entry == table.end()) return false;
    if (!dynamic_cast<ShopScheduledItemModel*>(item.get()) &&
        !dynamic_cast<ShopTriggeredItemModel*>(item.get()))
        return false;

    const std::int64_t now = TimerUtility::CurrentTs();
    std::int64_t cooldown = 0;
    // A configured cooldown of 24 hours gives 86400 seconds. Zero or less falls back to the time
    // the item has left in the shop, so it is not offered again during that run; an item without a
    // timer is then not offered at all.
    if (entry->second.cooldownHours > 0) {
        cooldown = static_cast<std::int64_t>(entry->second.cooldownHours) * 3600;
    } else {
        auto timer = cache->individualItemsTimers.find(item->id);
        if (timer == cache->individualItemsTimers.end() || !timer->second) return false;
        cooldown = timer->second->SecondsRemaining();
    }
    const std::string key = PreferencePrefix + item->id;
    // The stored second itself still blocks: with 1000 stored, the item is refused at 1000 and
    // allowed from 1001.
    if (engine::Preferences::HasKey(key) && engine::Preferences::GetInt(key) >= now) return false;
    auto design = loadedAssets.find(entry->second.templateVariantId);
    if (design == loadedAssets.end()) return false;
    PopupFactory* factory = PopupFactory::instance();
    if (!factory || !factory->ShowMainMenuTriggeredPopup(item.get(), &entry->second, design->second))
        return false;
    // The cap keeps the cast below from wrapping: 2147480000 + 86400 is 2147566400, which is
    // stored as 2147483647.
    const std::int64_t until =
        std::min<std::int64_t>(now + cooldown, std::numeric_limits<std::int32_t>::max());
    engine::Preferences::SetInt(key, static_cast<std::int32_t>(until));
    return true;
}

engine::Routine BundlePromotionManager::DelayShowAnyPromotions() {
    const engine::WaitUntil designsLoaded{[this] { return assetsLoaded; }};
    co_await designsLoaded;
    const engine::WaitUntil sessionReady{[] { return SessionReady(); }};
    co_await sessionReady;
    const std::shared_ptr<AzureSdk> sdk = session_caches::Sdk();
    // A player below the required rating leaves before the shop wait; one exactly at it goes on.
    if (sdk->userProfileCache()->gameProfile->arenaProfile.maxCareerPoints <
        sdk->GameConfigCache()->generalConfig.bundlePromotionRequiredRating)
        co_return;
    const engine::WaitUntil shopLoaded{[] {
        ShopManager* shop = Shop();
        return shop && shop->GetShopDataCache() && shop->GetShopDataCache()->HasData();
    }};
    co_await shopLoaded;
    // Fetched again because the wait for the shop can last many frames, during which the cached
    // configuration may have been replaced.
    const auto& config = session_caches::Sdk()->GameConfigCache();
    if (!config || !config->bundleConfig) co_return;
    const auto cache = Shop()->GetShopDataCache();
    for (const auto& [section, items] : cache->categories)
        for (const auto& item : items)
            if (TryToTriggerOffer(item)) co_return;
}

engine::Routine BundlePromotionManager::OnCharacterUpgradedRoutine(std::string charId) {
    const std::shared_ptr<AzureSdk> sdk = session_caches::Sdk();
    const auto config = sdk ? sdk->GameConfigCache() : nullptr;
    if (!config || !config->charactersConfig || !config->bundleConfig) co_return;
    auto character = config->charactersConfig->characterModelsDict.find(charId);
    if (character == config->charactersConfig->characterModelsDict.end()) co_return;
    const std::string rarity = character->second.rarityId;
    // Any other rarity ends here, before a shop refresh is requested.
    if (rarity != "Rarity_Epic_Character" && rarity != "Rarity_Legendary_Character") co_return;
    const std::string shards = character->second.currencyId;
    ShopManager* shop = Shop();
    if (!shop) co_return;
    // The walk below must see the shop as it stands after the upgrade, so the refresh has to end
    // first.
    engine::Task<> refreshing = shop->RefreshShopAsync();
    co_await refreshing;
    // The hub, and its shop manager with it, may have gone while the refresh ran.
    shop = Shop();
    const auto cache = shop ? shop->GetShopDataCache() : nullptr;
    if (!cache) co_return;
    for (const auto& [section, items] : cache->categories) {
        for (const auto& item : items) {
            // Shop items carry only a bundle id; the contents are in the configuration, and an
            // item whose bundle is not there is skipped.
            auto bundle = config->bundleConfig->bundleModelsDict.find(item->bundleId);
            if (bundle == config->bundleConfig->bundleModelsDict.end()) continue;
            for (const auto& content : bundle->second.items) {
                if (content.type != Online::Server::Models::BundleItemType::Currency ||
                    content.referenceId != shards)
                    continue;
                // A refusal, for example by a running cooldown, does not end the search: later
                // items holding the same shards still get their turn.
                if (TryToTriggerOffer(item)) co_return;
            }
        }
    }
}
