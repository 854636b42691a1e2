// Character, gear, loadout, arena-reward and league-reward routes. Rules:
// - an upgrade raises an owned item one level for the gold and shard costs of the next level on its two cost
//   curves; the last level is the shorter curve's count (AlreadyAtMaxLevel), and a character or gear item
//   not in the profile may be upgraded only when it is unlocked (unlocked by default, a starter item, or
//   shards held), else InvalidCharacterLevel; unknown ids are InvalidCharacterId / InvalidGearId;
// - update-loadout sets the models of existing loadout slots by index (InvalidLoadoutIndex), never of a
//   locked slot (LoadoutIsLocked), with owned characters and owned gear of the right type
//   (InvalidCharacterId, InvalidGearId); the selected index must name an unlocked slot; an empty gear id
//   leaves that gear off;
// - claim-arena-reward gives a career reward's bundle once (ArenaRewardAlreadyClaimed) when the highest
// career
//   points reach it (CareerScoreNotHighEnough); unknown rewards are InvalidArenaRewardId;
// - claim-league-completion-reward gives a league's completion bundle once (LeagueRewardAlreadyClaimed) when
//   its highest league points reach the league's maximum (LeagueScoreNotHighEnough); unknown leagues are
//   InvalidLeagueId.
#include <algorithm>

#include "online/models/RequestRecords.h"
#include "standin/Server.h"
#include "standin/Wallet.h"
#include "standin/routes/MissionProgress.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;

// The linked curve wins over the id, which is looked up in the configuration only when there is no
// link. The pointer belongs to the configuration and is null when neither way finds a curve.
const ValueCurveModel* Curve(const Turn& turn, const ValueCurveModel* linked, const std::string& id) {
    if (linked) return linked;
    if (!turn.config.valueCurvesConfig) return nullptr;
    auto curve = turn.config.valueCurvesConfig->dict.find(id);
    return curve == turn.config.valueCurvesConfig->dict.end() ? nullptr : curve->second.get();
}

// The two cost curves of one item, borrowed from the configuration. Either may be null, and the
// item then counts as having a single level.
struct UpgradeCosts {
    const ValueCurveModel* gold = nullptr;
    const ValueCurveModel* shards = nullptr;
    std::int32_t MaxLevel() const {
        if (!gold || !shards) return 1;
        // Both prices are needed for a level, so curves of 10 and 8 entries end at level 8. Counts
        // below 2 give 1, since there is no next level to buy.
        const std::int32_t count = std::min(gold->count, shards->count);
        return count < 2 ? 1 : count;
    }
};

UpgradeCosts CostsOf(const Turn& turn, const GenericUpgradesModel* model) {
    if (!model) return {};
    // The order of the braces matters: the first curve becomes gold and the second shards, and
    // both have the same type, so a swap would compile.
    return {Curve(turn, model->upgradeGoldCost, model->upgradeGoldCostId),
            Curve(turn, model->upgradeShardCost, model->upgradeShardCostId)};
}

// Raises `level` by one, paying gold and shards; a refusal leaves everything as it was.
std::optional<ApiReply> Upgrade(Turn& turn, std::int32_t& level, const UpgradeCosts& costs,
                                const std::string& shardCurrency) {
    // MaxLevel is 1 when a curve is missing, so an item at level 1 or above is turned away here
    // before the curve pointers are read below.
    if (level >= costs.MaxLevel())
        return Refuse(CustomResultCode::AlreadyAtMaxLevel, "The item is at its last level");
    // Prices are keyed by the level being reached: going from 3 to 4 pays the entries under 4. A
    // gap in either curve is treated like the last level.
    const auto gold = costs.gold->valuesDict.find(level + 1);
    const auto shards = costs.shards->valuesDict.find(level + 1);
    if (gold == costs.gold->valuesDict.end() || shards == costs.shards->valuesDict.end())
        return Refuse(CustomResultCode::AlreadyAtMaxLevel, "The item has no cost for its next level");
    InventoryProfile& inventory = turn.player.game().inventoryProfile;
    const CurrencyValue goldCost{Wallet::Gold, gold->second};
    const CurrencyValue shardCost{shardCurrency, shards->second};
    // Both balances are checked before either is spent; otherwise a player with enough gold but
    // too few shards would lose the gold and get nothing.
    if (!Wallet::CanAfford(inventory, goldCost) || !Wallet::CanAfford(inventory, shardCost))
        return Refuse(CustomResultCode::NotEnoughCurrency, "Not enough gold or shards for the upgrade");
    Wallet::Spend(inventory, goldCost);
    Wallet::Spend(inventory, shardCost);
    ++level;
    return std::nullopt;
}

ApiReply UpgradeCharacter(Turn& turn, const UpgradeCharacterRequest& body) {
    const CharactersConfig* characters = turn.config.charactersConfig.get();
    if (!characters) return Refuse(CustomResultCode::InvalidCharacterId, "No character has that id");
    auto model = characters->characterModelsDict.find(body.character_id);
    if (model == characters->characterModelsDict.end())
        return Refuse(CustomResultCode::InvalidCharacterId, "No character has that id");
    GameProfile& game = turn.player.game();
    // Works on a copy that starts at level 1 for a character not yet in the profile, so a first
    // upgrade stores level 2. The profile is written only after Upgrade has succeeded, and a
    // refused upgrade therefore adds no character.
    CharacterSave save{body.character_id, 1};
    if (auto owned = game.charactersProfile.charactersDict.find(body.character_id);
        owned != game.charactersProfile.charactersDict.end()) {
        // An owned character skips the lock test: having no shards left does not lock it again,
        // though Upgrade may still refuse for lack of shards.
        save = owned->second;
    } else if (!model->second.unlockedByDefault &&
               Wallet::Balance(game.inventoryProfile, model->second.currencyId) < 1) {
        return Refuse(CustomResultCode::InvalidCharacterLevel, "The character is locked");
    }
    if (auto refused = Upgrade(turn, save.level, CostsOf(turn, model->second.characterUpgradesModel.get()),
                               model->second.currencyId))
        return *refused;
    game.charactersProfile.charactersDict[body.character_id] = save;
    MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Upgrade_X_Characters, 1);
    // One upgrade counts towards two kinds of mission, the one for characters alone and the one
    // for characters and items together. UpgradeGear does the same with its own pair.
    MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Upgrade_X_Characters_Items, 1);
    UpgradeCharacterResponse response;
    // The copy is taken last, so that the reply shows the new level, the spent currencies and the
    // advanced missions.
    response.userProfile = ProfileCopy(turn.player);
    return Reply(response);
}

ApiReply UpgradeGear(Turn& turn, const UpgradeGearRequest& body) {
    const GearConfig* gear = turn.config.gearConfig.get();
    if (!gear) return Refuse(CustomResultCode::InvalidGearId, "No gear has that id");
    auto model = gear->gearModelsDict.find(body.gear_id);
    if (model == gear->gearModelsDict.end())
        return Refuse(CustomResultCode::InvalidGearId, "No gear has that id");
    GameProfile& game = turn.player.game();
    // The costs are worked out before the ownership test because the starter rule below needs the
    // last level.
    const UpgradeCosts costs = CostsOf(turn, model->second.gearUpgradesModel.get());
    GearSave save{body.gear_id, 1};
    if (auto owned = game.gearProfile.gearDict.find(body.gear_id); owned != game.gearProfile.gearDict.end()) {
        save = owned->second;
    } else {
        // A starter item has no shard currency and a single level. It passes the lock test but
        // goes no further than Upgrade, where level 1 already equals the last level, so the answer
        // is AlreadyAtMaxLevel and not that the gear is locked.
        const bool starter = model->second.currencyId == "Currency_None" && costs.MaxLevel() == 1;
        if (!starter && Wallet::Balance(game.inventoryProfile, model->second.currencyId) < 1)
            return Refuse(CustomResultCode::InvalidCharacterLevel, "The gear is locked");
    }
    if (auto refused = Upgrade(turn, save.level, costs, model->second.currencyId)) return *refused;
    game.gearProfile.gearDict[body.gear_id] = save;
    MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Upgrade_X_Items, 1);
    MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Upgrade_X_Characters_Items, 1);
    UpgradeGearResponse response;
    response.userProfile = ProfileCopy(turn.player);
    return Reply(response);
}

// Tells whether a gear id may go into a loadout place of the given type. An empty id passes
// because it means no gear there, and gear with the currency "Currency_None" counts as owned
// without an entry in the profile. The type test keeps a shoe from being put in the ball's place.
bool OwnsGearOfType(const Turn& turn, const std::string& gearId, GearType type) {
    if (gearId.empty()) return true;
    if (!turn.config.gearConfig) return false;
    auto model = turn.config.gearConfig->gearModelsDict.find(gearId);
    if (model == turn.config.gearConfig->gearModelsDict.end() || model->second.type != type) return false;
    return turn.player.game().gearProfile.gearDict.contains(gearId) ||
           model->second.currencyId == "Currency_None";
}

ApiReply UpdateLoadout(Turn& turn, const UpdateLoadoutRequest& body) {
    LoadoutProfile& profile = turn.player.game().loadoutProfile;
    // A profile without loadouts gets one unlocked slot with index 0 and no model. This happens
    // before the checks, so the slot stays even when the request is then refused.
    if (profile.loadouts.empty()) profile.loadouts.push_back(LoadoutSave{0, true, nullptr});
    // Finds a slot by its index field, not by its position in the vector. The pointer leads into
    // the vector, so no slot may be added or removed while one is in use; the only push comes
    // before the first call.
    auto slotOf = [&](std::int32_t index) -> LoadoutSave* {
        for (LoadoutSave& save : profile.loadouts)
            if (save.index == index) return &save;
        return nullptr;
    };
    // First pass: checks the sent loadouts and changes nothing, so that one bad entry does not
    // leave the earlier ones applied. The selected index is checked before the second pass for the
    // same reason.
    for (const LoadoutSave& sent : body.loadouts) {
        LoadoutSave* slot = slotOf(sent.index);
        if (!slot) return Refuse(CustomResultCode::InvalidLoadoutIndex, "No loadout slot has that index");
        if (!slot->unlocked) return Refuse(CustomResultCode::LoadoutIsLocked, "The loadout slot is locked");
        if (!sent.loadoutModel) return Refuse(CustomResultCode::InvalidPayload, "A loadout needs its model");
        const LoadoutModel& model = *sent.loadoutModel;
        if (!turn.player.game().charactersProfile.charactersDict.contains(model.characterId))
            return Refuse(CustomResultCode::InvalidCharacterId, "The player does not own that character");
        if (!OwnsGearOfType(turn, model.ballId, GearType::Ball) ||
            !OwnsGearOfType(turn, model.shoeId, GearType::Shoe))
            return Refuse(CustomResultCode::InvalidGearId, "The player does not own that ball or shoe");
    }
    LoadoutSave* selected = slotOf(body.selectedLoadoutIndex);
    if (!selected)
        return Refuse(CustomResultCode::InvalidLoadoutIndex, "No loadout slot has the selected index");
    if (!selected->unlocked)
        return Refuse(CustomResultCode::LoadoutIsLocked, "The selected loadout slot is locked");
    // Second pass: the slot and the sent model are used without null checks because the first pass
    // has already refused requests lacking either.
    for (const LoadoutSave& sent : body.loadouts) {
        LoadoutSave* slot = slotOf(sent.index);
        // The old model must be compared before the slot is given its new one below, since that
        // assignment may free it. A slot without a model counts as changed.
        const LoadoutModel* before = slot->loadoutModel.get();
        // Changing both ball and shoe in one loadout advances the mission by 1, not 2, and sending
        // the same gear again advances nothing. Characters are compared separately, so one loadout
        // can advance both missions.
        if (!before || before->ballId != sent.loadoutModel->ballId ||
            before->shoeId != sent.loadoutModel->shoeId)
            MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Equip_X_Items, 1);
        if (!before || before->characterId != sent.loadoutModel->characterId)
            MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Equip_X_Characters, 1);
        // The slot gets its own copy of the model and does not share the request's. If a request
        // names the same slot twice, the later entry is compared with the earlier one and replaces
        // it.
        slot->loadoutModel = std::make_shared<LoadoutModel>(*sent.loadoutModel);
    }
    profile.selectedIndex = body.selectedLoadoutIndex;
    return Reply(turn.player.profile);
}

ApiReply ClaimArenaReward(Turn& turn, const ClaimArenaRewardRequest& body) {
    const CareerReward* reward = nullptr;
    if (turn.config.arenasConfig) {
        for (const auto& [id, stage] : turn.config.arenasConfig->careerMilestonesDefinitionsDict) {
            // Rewards sit inside the career stages, so the stages are searched one by one. The
            // test on `reward` keeps the first match if an id occurs twice. The pointer leads into
            // the configuration, which must stay unchanged while it is used.
            for (const CareerReward& candidate : stage.rewardsList)
                if (!reward && candidate.rewardId == body.arenaRewardId) reward = &candidate;
        }
    }
    if (!reward) return Refuse(CustomResultCode::InvalidArenaRewardId, "No career reward has that id");
    ArenaProfile& arena = turn.player.game().arenaProfile;
    if (std::find(arena.claimedRewards.begin(), arena.claimedRewards.end(), reward->rewardId) !=
        arena.claimedRewards.end())
        return Refuse(CustomResultCode::ArenaRewardAlreadyClaimed, "The career reward was claimed already");
    // The highest points ever reached are compared, so a player who reached 500 and fell back to
    // 450 can still claim a reward at 500.
    if (arena.maxCareerPoints < reward->points)
        return Refuse(CustomResultCode::CareerScoreNotHighEnough,
                      "The career points do not reach the reward");
    // The bundle is granted before the claim is recorded: when Grant returns nothing, the reward
    // stays unclaimed and can be asked for again.
    std::optional<std::vector<CurrencyRewardItem>> items =
        turn.rewards.Grant(turn.player.game(), reward->bundleId);
    if (!items)
        return Refuse(CustomResultCode::InvalidBundleId, "The reward's bundle is not in the configuration");
    arena.claimedRewards.push_back(reward->rewardId);
    MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Claim_X_Career_Rewards, 1);
    ClaimArenaRewardResponse response;
    response.rewards = std::make_shared<CurrencyRewards>();
    Rewards::Append(*response.rewards, *items);
    response.userProfile = ProfileCopy(turn.player);
    return Reply(response);
}

ApiReply ClaimLeagueReward(Turn& turn, const ClaimLeagueCompletionRewardRequest& body) {
    const NewLeaguesDefinition* league = nullptr;
    if (turn.config.arenasConfig) {
        auto found = turn.config.arenasConfig->newLeaguesDefinitionsDict.find(body.leagueId);
        if (found != turn.config.arenasConfig->newLeaguesDefinitionsDict.end()) league = &found->second;
    }
    if (!league) return Refuse(CustomResultCode::InvalidLeagueId, "No league has that id");
    GameProfile& game = turn.player.game();
    auto progress = game.leagueProfile.leagueProgressDict.find(body.leagueId);
    // A league without a progress entry is treated as one with too few points. This test comes
    // before the claimed test, which reads the same entry and needs it to exist.
    if (progress == game.leagueProfile.leagueProgressDict.end() ||
        progress->second.maxLeaguePoints < league->maxPoints)
        return Refuse(CustomResultCode::LeagueScoreNotHighEnough,
                      "The league points do not reach the league's end");
    if (progress->second.completionRewardClaimed)
        return Refuse(CustomResultCode::LeagueRewardAlreadyClaimed, "The league reward was claimed already");
    std::optional<std::vector<CurrencyRewardItem>> items =
        turn.rewards.Grant(game, league->completionRewardId);
    if (!items)
        return Refuse(CustomResultCode::InvalidBundleId, "The league's bundle is not in the configuration");
    // The entry is known to exist from the search above, so indexing does not create one. The flag
    // is set only after a successful grant and before the profile goes into the result, so the
    // reply shows the league as claimed.
    game.leagueProfile.leagueProgressDict[body.leagueId].completionRewardClaimed = true;
    ClaimLeagueCompletionRewardResult result;
    result.gameProfile = turn.player.profile.gameProfile;
    result.currencyRewards = std::make_shared<CurrencyRewards>();
    Rewards::Append(*result.currencyRewards, *items);
    return Reply(result);
}

}  // namespace

// Ties the five paths to their functions; the template argument names the record the request body
// is read as, and must match the function's second parameter. The handlers hold a reference to the
// server, so it must outlive them.
void RegisterCharacters(Server& server) {
    server.Handle("POST", "/game/upgrade-character", [&server](const ApiRequest& request) {
        return WithPlayer<UpgradeCharacterRequest>(server, request, UpgradeCharacter);
    });
    server.Handle("POST", "/game/upgrade-gear", [&server](const ApiRequest& request) {
        return WithPlayer<UpgradeGearRequest>(server, request, UpgradeGear);
    });
    server.Handle("POST", "/game/update-loadout", [&server](const ApiRequest& request) {
        return WithPlayer<UpdateLoadoutRequest>(server, request, UpdateLoadout);
    });
    server.Handle("POST", "/game/claim-arena-reward", [&server](const ApiRequest& request) {
        return WithPlayer<ClaimArenaRewardRequest>(server, request, ClaimArenaReward);
    });
    server.Handle("POST", "/game/claim-league-completion-reward", [&server](const ApiRequest& request) {
        return WithPlayer<ClaimLeagueCompletionRewardRequest>(server, request, ClaimLeagueReward);
    });
}

}  // namespace standin::routes
