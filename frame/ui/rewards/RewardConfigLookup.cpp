/*
 * Finds reward models in the configuration, by key for bundles and bundle items and by a scan for
 * the owner of a shard currency. Results point into the configuration's tables, so they must not
 * be used after it is gone.
 */
#include "frame/ui/rewards/RewardConfigLookup.h"

namespace Models = Online::Server::Models;

const Models::BundleModel* RewardConfigLookup::FindBundle(const PublicGameConfig* config,
                                                          const std::string& bundleId) {
    if (config == nullptr || !config->bundleConfig) return nullptr;
    const auto& table = config->bundleConfig->bundleModelsDict;
    auto it = table.find(bundleId);
    // Uses find rather than operator[], which would insert an entry for an unknown id and does not
    // work on a const table.
    return it == table.end() ? nullptr : &it->second;
}

const Models::BundleItemModel* RewardConfigLookup::FindBundleItemModel(const PublicGameConfig* config,
                                                                       const std::string& id) {
    if (config == nullptr || !config->bundleConfig) return nullptr;
    const auto& table = config->bundleConfig->bundleItemModelsDict;
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

const Models::CharacterModel* RewardConfigLookup::FindCharacterByCurrency(const PublicGameConfig* config,
                                                                          const std::string& currencyId) {
    if (config == nullptr || !config->charactersConfig) return nullptr;
    // The currency is a field of the entry, not the key, so the table is walked; if two characters
    // share a currency, its iteration order decides.
    for (const auto& [id, character] : config->charactersConfig->characterModelsDict)
        if (character.currencyId == currencyId) return &character;
    return nullptr;
}

const Models::GearModel* RewardConfigLookup::FindGearByCurrency(const PublicGameConfig* config,
                                                                const std::string& currencyId) {
    if (config == nullptr || !config->gearConfig) return nullptr;
    for (const auto& [id, gear] : config->gearConfig->gearModelsDict)
        if (gear.currencyId == currencyId) return &gear;
    return nullptr;
}
