/*
 * Turns a bundle id into currency amounts and then into profile changes. Grant runs Open, which
 * walks the bundle's entries and hands them to GiveFromTable, GiveRarity or itself, collecting
 * reward items in one list; Apply then books that list into the profile. Nothing in the profile
 * changes until the whole opening is drawn, so all rarity picks see the same career points.
 */
#include "standin/Rewards.h"

#include <algorithm>
#include <limits>

#include "standin/Wallet.h"

namespace standin {
namespace {

using namespace Online::Server::Models;

constexpr int kMaxDepth = 4;
// Cap on one nested bundle entry: a drawn amount of 25 opens it ten times.
constexpr std::int32_t kMaxNestedOpenings = 10;

// Adds to an existing value of the same id, so an item lists a currency once. The sum is made in
// 64 bits and held at the int32 maximum instead of wrapping round.
void AddValue(CurrencyRewardItem& item, const std::string& id, std::int32_t amount) {
    if (id.empty() || amount <= 0) return;
    for (CurrencyValue& value : item.currencyValues) {
        if (value.id == id) {
            value.value = static_cast<std::int32_t>(std::min<std::int64_t>(
                std::int64_t{value.value} + amount, std::numeric_limits<std::int32_t>::max()));
            return;
        }
    }
    item.currencyValues.push_back(CurrencyValue{id, amount});
}

bool IsShardCurrency(const std::string& id) {
    return !id.empty() && id != "Currency_None";
}

}  // namespace

// Stages are tried by their order field, since the dictionary's own order need not match it, and a
// maxPoints of 0 means no upper end. With stages 0 to 99 and 100 to 0, 250 points fall in the
// second. Points that fit no stage get the last one. The result points into config, so it must not
// outlive it.
const CareerMilestoneDefinition* Rewards::CareerStage(const PublicGameConfig& config,
                                                      std::int64_t careerPoints) {
    if (!config.arenasConfig || config.arenasConfig->careerMilestonesDefinitionsDict.empty()) return nullptr;
    std::vector<const CareerMilestoneDefinition*> stages;
    for (const auto& entry : config.arenasConfig->careerMilestonesDefinitionsDict)
        stages.push_back(&entry.second);
    std::stable_sort(stages.begin(), stages.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (const CareerMilestoneDefinition* stage : stages) {
        if (careerPoints >= stage->minPoints && (stage->maxPoints == 0 || careerPoints <= stage->maxPoints))
            return stage;
    }
    return stages.back();
}

bool Rewards::Knows(const std::string& bundleId) const {
    return config_.bundleConfig && config_.bundleConfig->bundleModelsDict.contains(bundleId);
}

std::optional<std::vector<Rewards::CurrencyRewardItem>> Rewards::Grant(GameProfile& game,
                                                                       const std::string& bundleId) {
    if (!Knows(bundleId)) return std::nullopt;
    std::vector<CurrencyRewardItem> items;
    Open(config_.bundleConfig->bundleModelsDict.at(bundleId), game, 0, items);
    for (const CurrencyRewardItem& item : items) Apply(game, item);
    return items;
}

void Rewards::Append(CurrencyRewards& into, const std::vector<CurrencyRewardItem>& items) {
    into.currencyRewards.insert(into.currencyRewards.end(), items.begin(), items.end());
}

// Both ends can come up, in whichever order they are given: 5 to 3 becomes 3 plus Next(0, 3). No
// range gives 0, which Open skips. A span too wide for the int argument yields its lower end.
std::int32_t Rewards::Draw(const ValueRange* range) {
    if (!range) return 0;
    const std::int64_t low = std::min(range->from, range->to);
    const std::int64_t high = std::max(range->from, range->to);
    if (high == low || high - low >= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(low);
    return static_cast<std::int32_t>(low + random_.Next(0, static_cast<int>(high - low + 1)));
}

void Rewards::Open(const BundleModel& bundle, const GameProfile& game, int depth,
                   std::vector<CurrencyRewardItem>& out) {
    // An index, not a reference: nested openings push to out and may move its elements.
    const std::size_t mine = out.size();
    out.push_back(CurrencyRewardItem{bundle.id, {}});
    // Shared by the table entries of this opening; a nested bundle starts with its own empty list.
    std::vector<std::string> picked;
    for (const BundleItemAmount& entry : bundle.items) {
        const std::int32_t amount = Draw(entry.amount.get());
        if (amount <= 0) continue;
        switch (entry.type) {
            case BundleItemType::Currency:
                AddValue(out[mine], entry.referenceId, amount);
                break;
            case BundleItemType::Rarity:
                GiveRarity(entry.referenceId, amount, game, out[mine]);
                break;
            case BundleItemType::BundleItem:
            case BundleItemType::BundleItemUnique: {
                // Worked on as a copy, since GiveFromTable may open bundles that grow out while it
                // still holds the item. Nested rewards land behind position mine, so the
                // write-back hits the same item.
                CurrencyRewardItem item = out[mine];
                GiveFromTable(entry.referenceId, entry.type == BundleItemType::BundleItemUnique, amount, game,
                              depth, item, picked, out);
                out[mine] = std::move(item);
                break;
            }
            case BundleItemType::Bundle:
                // The bundle opened by Grant is at depth 0, so the deepest that opens is at 4; a
                // bundle that contains itself ends there. Unknown ids give nothing.
                if (depth < kMaxDepth && Knows(entry.referenceId)) {
                    for (std::int32_t i = 0; i < std::min(amount, kMaxNestedOpenings); ++i)
                        Open(config_.bundleConfig->bundleModelsDict.at(entry.referenceId), game, depth + 1,
                             out);
                }
                break;
            case BundleItemType::Unknown:
                break;
        }
    }
}

// Makes one weighted pick and gives it the whole amount. Weights need not add up to 100: with 50,
// 30 and 20, a roll of 65 passes the first, leaving 15, which is below 30, so the second wins.
void Rewards::GiveFromTable(const std::string& tableId, bool unique, std::int32_t amount,
                            const GameProfile& game, int depth, CurrencyRewardItem& item,
                            std::vector<std::string>& picked, std::vector<CurrencyRewardItem>& out) {
    if (!config_.bundleConfig) return;
    auto table = config_.bundleConfig->bundleItemModelsDict.find(tableId);
    if (table == config_.bundleConfig->bundleItemModelsDict.end()) return;
    std::vector<const BundleItemChance*> choices;
    for (const BundleItemChance& chance : table->second.itemChances) {
        const bool seen = std::find(picked.begin(), picked.end(), chance.referenceId) != picked.end();
        if (chance.chance > 0 && !(unique && seen)) choices.push_back(&chance);
    }
    // Once a unique table's choices are used up, repeats are allowed rather than giving nothing.
    if (choices.empty() && unique) {
        for (const BundleItemChance& chance : table->second.itemChances)
            if (chance.chance > 0) choices.push_back(&chance);
    }
    std::int64_t total = 0;
    for (const BundleItemChance* chance : choices) total += chance->chance;
    // Next takes an int, so a larger sum of weights cannot be rolled.
    if (total <= 0 || total > std::numeric_limits<int>::max()) return;
    std::int64_t roll = random_.Next(static_cast<int>(total));
    const BundleItemChance* pick = choices.back();
    for (const BundleItemChance* chance : choices) {
        if (roll < chance->chance) {
            pick = chance;
            break;
        }
        roll -= chance->chance;
    }
    // Picks from plain tables are noted as well, so a later unique table in the same opening
    // avoids them too.
    picked.push_back(pick->referenceId);
    switch (pick->type) {
        case BundleItemType::Currency:
            AddValue(item, pick->referenceId, amount);
            break;
        case BundleItemType::Rarity:
            GiveRarity(pick->referenceId, amount, game, item);
            break;
        case BundleItemType::BundleItem:
        case BundleItemType::BundleItemUnique:
            // A table inside a table spends depth just as a bundle does, which ends tables that
            // point at each other. It goes on filling the same item and picked list.
            if (depth < kMaxDepth)
                GiveFromTable(pick->referenceId, pick->type == BundleItemType::BundleItemUnique, amount, game,
                              depth + 1, item, picked, out);
            break;
        case BundleItemType::Bundle:
            if (depth < kMaxDepth && Knows(pick->referenceId)) {
                for (std::int32_t i = 0; i < std::min(amount, kMaxNestedOpenings); ++i)
                    Open(config_.bundleConfig->bundleModelsDict.at(pick->referenceId), game, depth + 1, out);
            }
            break;
        case BundleItemType::Unknown:
            break;
    }
}

// Gives the whole amount to one candidate, drawn with equal odds per list entry. An unknown
// rarity, a type other than character or gear, or a lack of candidates leaves the item as it was.
void Rewards::GiveRarity(const std::string& rarityId, std::int32_t amount, const GameProfile& game,
                         CurrencyRewardItem& item) {
    if (!config_.rarityConfig) return;
    auto rarity = config_.rarityConfig->dict.find(rarityId);
    if (rarity == config_.rarityConfig->dict.end()) return;
    const bool characters = rarity->second.type == RarityType::Character;
    if (!characters && rarity->second.type != RarityType::Gear) return;

    // The shard currency of every candidate: from the career stage's pool first, else every model.
    std::vector<std::string> currencies;
    auto currencyOf = [&](const std::string& itemId) -> std::string {
        if (characters && config_.charactersConfig) {
            auto model = config_.charactersConfig->characterModelsDict.find(itemId);
            if (model != config_.charactersConfig->characterModelsDict.end()) return model->second.currencyId;
        } else if (!characters && config_.gearConfig) {
            auto model = config_.gearConfig->gearModelsDict.find(itemId);
            if (model != config_.gearConfig->gearModelsDict.end()) return model->second.currencyId;
        }
        // Empty for an id without a model; IsShardCurrency then drops it.
        return {};
    };
    if (const CareerMilestoneDefinition* stage = CareerStage(config_, game.arenaProfile.careerPoints)) {
        const ItemPool* pool = characters ? stage->characterPool : stage->gearPool;
        if (pool) {
            auto ids = pool->idsByRarity.find(rarityId);
            if (ids != pool->idsByRarity.end()) {
                for (const std::string& id : ids->second)
                    if (IsShardCurrency(currencyOf(id))) currencies.push_back(currencyOf(id));
            }
        }
    }
    if (currencies.empty()) {
        if (characters && config_.charactersConfig) {
            for (const auto& [id, model] : config_.charactersConfig->characterModelsDict)
                if (model.rarityId == rarityId && IsShardCurrency(model.currencyId))
                    currencies.push_back(model.currencyId);
        } else if (!characters && config_.gearConfig) {
            for (const auto& [id, model] : config_.gearConfig->gearModelsDict)
                if (model.rarityId == rarityId && IsShardCurrency(model.currencyId))
                    currencies.push_back(model.currencyId);
        }
    }
    if (currencies.empty()) return;
    AddValue(item, currencies[static_cast<std::size_t>(random_.Next(static_cast<int>(currencies.size())))],
             amount);
}

// Amounts reach the wallet whether or not a model uses the currency. The contains checks keep the
// saved level of a model already owned, and if several models share a currency, all the missing
// ones are added.
void Rewards::Apply(GameProfile& game, const CurrencyRewardItem& item) const {
    for (const CurrencyValue& value : item.currencyValues) {
        Wallet::Add(game.inventoryProfile, value.id, value.value);
        if (config_.charactersConfig) {
            for (const auto& [id, model] : config_.charactersConfig->characterModelsDict) {
                if (model.currencyId == value.id && !game.charactersProfile.charactersDict.contains(id))
                    game.charactersProfile.charactersDict[id] = CharacterSave{id, 1};
            }
        }
        if (config_.gearConfig) {
            for (const auto& [id, model] : config_.gearConfig->gearModelsDict) {
                if (model.currencyId == value.id && !game.gearProfile.gearDict.contains(id))
                    game.gearProfile.gearDict[id] = GearSave{id, 1};
            }
        }
    }
}

}  // namespace standin
