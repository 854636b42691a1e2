#pragma once

#include <string>

#include "online/models/BagRecords.h"
#include "online/models/CharacterRecords.h"
#include "online/models/GameConfigRecords.h"

// Exact-id lookups in the configuration's tables for the reward widgets; each answers none for a missing
// configuration, section or entry.
class RewardConfigLookup {
public:
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    static const Online::Server::Models::BundleModel* FindBundle(const PublicGameConfig* config,
                                                                 const std::string& bundleId);
    static const Online::Server::Models::BundleItemModel* FindBundleItemModel(const PublicGameConfig* config,
                                                                              const std::string& id);
    // The first character (gear item) whose shard currency is the id.
    static const Online::Server::Models::CharacterModel* FindCharacterByCurrency(
        const PublicGameConfig* config, const std::string& currencyId);
    static const Online::Server::Models::GearModel* FindGearByCurrency(const PublicGameConfig* config,
                                                                       const std::string& currencyId);
};
