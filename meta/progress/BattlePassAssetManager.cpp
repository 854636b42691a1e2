/*
 * Loads five sets of battle pass templates in the background and looks them up by mission group.
 * Start launches a routine that waits for the session caches and the content manager, then loads
 * the sets one after another. The TryGet methods share Lookup, which gives nothing until the
 * routine has gone through all five sets.
 */
#include "meta/progress/BattlePassAssetManager.h"

#include <memory>

#include "engine/tasks/Task.h"
#include "frame/boot/AssetReferenceDataHolder.h"
#include "frame/boot/AssetReferenceLoaderUtils.h"
#include "frame/boot/DLCManager.h"
#include "meta/progress/SessionCaches.h"
#include "online/json/JsonSchema.h"

void BattlePassAssetManager::Start() {
    StartRoutine(LoadAssetsSilently());
}

engine::Routine BattlePassAssetManager::LoadAssetsSilently() {
    const engine::WaitUntil sessionReady{[] {
        const std::shared_ptr<AzureSdk> sdk = session_caches::Sdk();
        return sdk && sdk->userProfileCache() && sdk->GameConfigCache();
    }};
    co_await sessionReady;
    // exists() is tested first, so instance() is not dereferenced before there is a manager.
    const engine::WaitUntil contentReady{
        [] { return DLCManager::exists() && DLCManager::instance()->IsInitialized(); }};
    co_await contentReady;

    // The two arrays run in parallel: index 1, for example, loads battlePassWidgetData into
    // loadedWidgets. A new set needs an entry at the same position in both, and a higher loop
    // bound.
    engine::OrderedMap<std::string, std::string>* sets[] = {&loadedMenus, &loadedWidgets, &loadedRules,
                                                            &loadedPurchases, &loadedRewards};
    const std::string holders[] = {battlePassMenuData, battlePassWidgetData, battlePassRulesData,
                                   battlePassPurchasesData, battlePassRewardData};
    for (std::size_t i = 0; i < 5; ++i) {
        engine::Task<std::shared_ptr<LoadAssetObject<AssetReferenceDataHolder>>> loading =
            AssetReferenceLoaderUtils::LoadAssetsFromDataHolder<AssetReferenceDataHolder>(holders[i]);
        co_await loading;
        sets[i]->clear();
        // The result is read only after a successful load; a failed one is treated like a null
        // result.
        const auto result = loading.IsCompletedSuccessfully() ? loading.Result() : nullptr;
        // A set that did not load stays empty; the others still load.
        if (!result) continue;
        for (const auto& [key, templateName] : result->loadedTemplates)
            sets[i]->insert_or_assign(key, templateName);
    }
    // Set after the last set, even if some did not load, so it means that loading has ended and
    // not that each set has content.
    assetsLoaded = true;
}

std::optional<std::string> BattlePassAssetManager::Lookup(
    const engine::OrderedMap<std::string, std::string>& set, MissionGroup group) const {
    if (!assetsLoaded) return std::nullopt;
    // The keys in the loaded data must equal the enum's JSON name for the group, or the lookup
    // finds nothing.
    auto found = set.find(std::string(json::detail::EnumName(group)));
    if (found == set.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> BattlePassAssetManager::TryGetBattlePassDetails(MissionGroup group) const {
    return Lookup(loadedMenus, group);
}
std::optional<std::string> BattlePassAssetManager::TryGetBattlePassRules(MissionGroup group) const {
    return Lookup(loadedRules, group);
}
std::optional<std::string> BattlePassAssetManager::TryGetBattlePassPurchase(MissionGroup group) const {
    return Lookup(loadedPurchases, group);
}
std::optional<std::string> BattlePassAssetManager::TryGetBattlePassWidget(MissionGroup group) const {
    return Lookup(loadedWidgets, group);
}
std::optional<std::string> BattlePassAssetManager::TryGetBattlePassReward(MissionGroup group) const {
    return Lookup(loadedRewards, group);
}

// Lists the keys of the widget set alone, so a group without a widget is left out even if another
// set has it.
std::vector<std::string> BattlePassAssetManager::GetAllBattlePassKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, templateName] : loadedWidgets) keys.push_back(key);
    return keys;
}
