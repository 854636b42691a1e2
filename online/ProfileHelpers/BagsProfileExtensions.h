#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/models/BagRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/RequestRecords.h"

// Bags in their slots, and the reward lists that opening bags (and other claims) bring.
class BagsProfileExtensions {
public:
    using BagsProfile = Online::Server::Models::BagsProfile;
    using BagModel = Online::Server::Models::BagModel;
    using CurrencyRewards = Online::Server::Models::CurrencyRewards;
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // The first bag (in slot order) with that guid; null when none.
    static const BagModel* GetBagModel(const BagsProfile* bagsProfile, const std::string& bagId);

    // One entry per currency over every reward item, in order of first appearance, with the summed amount
    // (stopping at the ends of int32). Nullopt when there is no reward item.
    static std::optional<std::vector<CurrencyValue>> GetTotalCurrencies(const CurrencyRewards* rewards);
    // The number of entries of GetTotalCurrencies; 0 when there are none.
    static std::int32_t Count(const CurrencyRewards* rewards);
    // Whether every currency of every reward item is generic, that is the shard currency of no character and
    // no gear item of the configuration. False when there is no reward item.
    static bool ContainsOnlyGenericCurrencies(const CurrencyRewards* rewards, const PublicGameConfig* config);
    // The same against the cached configuration.
    static bool ContainsOnlyGenericCurrencies(const CurrencyRewards* rewards);
};
