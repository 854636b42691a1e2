#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"

namespace standin {

// Opens bundles. Every reward of the game (bags, shop items, arena, league, mission, inbox and challenge
// rewards) is a bundle of the configuration:
// - a currency item gives an amount drawn from its range;
// - a rarity item gives that many shards of one character or gear item of the rarity, picked from the item
//   pools of the player's career stage (any model of the rarity when the pools have none);
// - an item table gives the whole amount to one weighted pick; a unique table avoids picks already made in
//   the same opening while others are left;
// - a bundle item opens that bundle as many times (nested at most four deep), each with a reward item of its
//   own after its parent's.
// Shards of a character or gear item the player does not own yet bring it into the profile at level 1.
class Rewards {
public:
    using CurrencyRewardItem = Online::Server::Models::CurrencyRewardItem;

    Rewards(const Online::Server::Models::PublicGameConfig& config, engine::RandomSource& random)
        : config_(config), random_(random) {}

    bool Knows(const std::string& bundleId) const;
    // Opens the bundle and gives its contents to the player. Nullopt, changing nothing, for an unknown id.
    std::optional<std::vector<CurrencyRewardItem>> Grant(Online::Server::Models::GameProfile& game,
                                                         const std::string& bundleId);
    static void Append(Online::Server::Models::CurrencyRewards& into,
                       const std::vector<CurrencyRewardItem>& items);

    // The career stage of these career points, as the client works it out; null without stages.
    static const Online::Server::Models::CareerMilestoneDefinition* CareerStage(
        const Online::Server::Models::PublicGameConfig& config, std::int64_t careerPoints);

private:
    void Open(const Online::Server::Models::BundleModel& bundle,
              const Online::Server::Models::GameProfile& game, int depth,
              std::vector<CurrencyRewardItem>& out);
    void GiveFromTable(const std::string& tableId, bool unique, std::int32_t amount,
                       const Online::Server::Models::GameProfile& game, int depth, CurrencyRewardItem& item,
                       std::vector<std::string>& picked, std::vector<CurrencyRewardItem>& out);
    void GiveRarity(const std::string& rarityId, std::int32_t amount,
                    const Online::Server::Models::GameProfile& game, CurrencyRewardItem& item);
    std::int32_t Draw(const Online::Server::Models::ValueRange* range);
    void Apply(Online::Server::Models::GameProfile& game, const CurrencyRewardItem& item) const;

    const Online::Server::Models::PublicGameConfig& config_;
    engine::RandomSource& random_;
};

}  // namespace standin
