/*
 * Holds a list of optional ids per trigger and works out from it the count and colour of any
 * bubble. Initialize waits for the profile, tournaments, shop and missions in turn, runs each
 * one's handler once and then subscribes it, while a second routine checks the daily challenges
 * every frame. The handlers compare or rebuild state and edit triggerIds through AddDot and
 * RemoveDot, which neither store nor announce anything. Save and RaiseChangedEvent are therefore
 * separate steps for the callers. The store is kept as JSON in the preferences and read back in
 * OnAwake.
 */
#include "menus/bars/NotificationDotsManager.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "frame/spine/GlobalCallbacks.h"
#include "meta/competition/TournamentManager.h"
#include "meta/economy/InventoryManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/MissionManager.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/MissionRecords.h"

namespace {

using T = NotificationTrigger;

// These names are the keys of the stored JSON, so a changed spelling, even of FootbalUpgrade,
// makes Parse skip what was saved under the old one. The array size must equal the number of rows,
// since a spare element would give Parse a null name to compare with.
constexpr std::array<std::pair<T, const char*>, 24> kNames{{
    {T::NewShoe, "NewShoe"},
    {T::NewFootball, "NewFootball"},
    {T::NewCharacter, "NewCharacter"},
    {T::ShoeUpgrade, "ShoeUpgrade"},
    {T::FootbalUpgrade, "FootbalUpgrade"},
    {T::CharacterUpgrade, "CharacterUpgrade"},
    {T::NewLeague, "NewLeague"},
    {T::TournamentAvailable, "TournamentAvailable"},
    {T::ParticipatingInTournament, "ParticipatingInTournament"},
    {T::NewTournamentPhase, "NewTournamentPhase"},
    {T::NewMessage, "NewMessage"},
    {T::NewSpecialOffers, "NewSpecialOffers"},
    {T::FreeBagAvailable, "FreeBagAvailable"},
    {T::NewCareerLevel, "NewCareerLevel"},
    {T::NewCareerReward, "NewCareerReward"},
    {T::NewMission, "NewMission"},
    {T::MissionToClaim, "MissionToClaim"},
    {T::NewBattlePass, "NewBattlePass"},
    {T::BattlePassClaim, "BattlePassClaim"},
    {T::DailyMissionToClaim, "DailyMissionToClaim"},
    {T::WeeklyMissionToClaim, "WeeklyMissionToClaim"},
    {T::DailyChallengeAccuracy, "DailyChallengeAccuracy"},
    {T::DailyChallengeCurve, "DailyChallengeCurve"},
    {T::DailyChallengePower, "DailyChallengePower"},
}};

std::uint32_t Bits(T t) {
    return static_cast<std::uint32_t>(t);
}

// Every bit of `t` lies inside `mask`.
bool Inside(T t, std::uint32_t mask) {
    // With t = 0b0100 and mask = 0b0110 nothing is left over, so t is inside; t = 0b1100 leaves
    // 0b1000 and is not. A value without bits is inside any mask.
    return (Bits(t) & ~mask) == 0;
}

// Null until both the host and its manager exist, which is what Initialize polls for.
TournamentManager* Tournaments() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->TournamentManager() : nullptr;
}

MissionManager* TheMissions() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->MissionManager() : nullptr;
}

}  // namespace

const char* NotificationDotsManager::Name(NotificationTrigger trigger) {
    // Compares whole values, so a combination of triggers that has no row of its own gets null,
    // and Serialize leaves it out.
    for (const auto& [member, name] : kNames)
        if (member == trigger) return name;
    return nullptr;
}

std::string NotificationDotsManager::Serialize(const std::map<NotificationTrigger, Ids>& store) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [trigger, ids] : store) {
        const char* name = Name(trigger);
        if (!name) continue;
        nlohmann::json list = nlohmann::json::array();
        // An entry without an id is written as null to keep the list's length, which is the count.
        // Two such entries and the id "a" become [null,null,"a"].
        for (const auto& id : ids) list.push_back(id ? nlohmann::json(*id) : nlohmann::json());
        document[name] = std::move(list);
    }
    return document.dump();
}

std::optional<std::map<NotificationTrigger, NotificationDotsManager::Ids>> NotificationDotsManager::Parse(
    const std::string& text) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which is
    // not an object and so ends in nullopt.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    std::map<NotificationTrigger, Ids> store;
    for (const auto& [name, list] : document.items()) {
        const auto it =
            std::find_if(kNames.begin(), kNames.end(), [&](const auto& p) { return name == p.second; });
        if (it == kNames.end() || !list.is_array()) continue;  // unknown names are skipped
        Ids ids;
        for (const auto& id : list) {
            // Elements that are neither a string nor null are dropped without rejecting the rest
            // of the list.
            if (id.is_string())
                ids.emplace_back(id.get<std::string>());
            else if (id.is_null())
                ids.emplace_back(std::nullopt);
        }
        store[it->first] = std::move(ids);
    }
    return store;
}

void NotificationDotsManager::OnAwake() {
    Load();
}

void NotificationDotsManager::Load() {
    // Cleared first, so an empty or unreadable preference leaves an empty store and not the
    // previous contents.
    triggerIds.clear();
    const std::string stored = engine::Preferences::GetString(PreferenceKey);
    if (stored.empty()) return;
    std::optional<std::map<NotificationTrigger, Ids>> parsed = Parse(stored);
    if (!parsed) {
        engine::Log::Warning("[Dots] the stored bubbles could not be read; they start empty");
        // Overwriting the unreadable text keeps the next start from failing on it and warning
        // again.
        engine::Preferences::SetString(PreferenceKey, "");
        engine::Preferences::Save();
        return;
    }
    triggerIds = std::move(*parsed);
}

void NotificationDotsManager::Save() const {
    // An emptied store is written too: cleared bubbles must not come back at the next start.
    engine::Preferences::SetString(PreferenceKey, triggerIds.empty() ? std::string() : Serialize(triggerIds));
}

void NotificationDotsManager::RaiseChangedEvent() {
    GlobalCallbacks::OnNotificationsDotUpdated.NotifyAction();
}

// An empty id counts all entries of the matching triggers; a given id counts at most one per
// trigger. If NewShoe holds a and b and NewFootball holds a, a mask of both gives 3 for an empty
// id, 2 for a and 0 for c.
int NotificationDotsManager::GetTriggerCount(NotificationTrigger mask, const std::string& id,
                                             DotColor& color) const {
    color = DotColor::Green;
    int total = 0;
    for (const auto& [trigger, ids] : triggerIds) {
        if (!Inside(trigger, Bits(mask))) continue;
        int added = 0;
        if (id.empty())
            added = static_cast<int>(ids.size());
        else if (std::find(ids.begin(), ids.end(), std::optional<std::string>(id)) != ids.end())
            added = 1;
        // Relies on the DotColor values rising with strength. A trigger that added nothing lends
        // no colour, so an empty list cannot turn the bubble red.
        if (added > 0) color = std::max(color, GetColor(trigger));
        total += added;
    }
    return total;
}

DotColor NotificationDotsManager::GetColor(NotificationTrigger trigger) {
    // Red is tested first and wins for a trigger that lies in both masks; one outside both is
    // green.
    if (Inside(trigger, RedMask)) return DotColor::Red;
    if (Inside(trigger, YellowMask)) return DotColor::Yellow;
    return DotColor::Green;
}

void NotificationDotsManager::ClearTrigger(NotificationTrigger mask, const std::string& id) {
    // Triggers in clearedAutomatically are taken out of the mask, so this call leaves their dots
    // alone. If the mask holds nothing else, remaining is 0 and the store stays untouched.
    const std::uint32_t remaining = Bits(mask) & ~clearedAutomatically;
    bool changed = false;
    for (auto it = triggerIds.begin(); it != triggerIds.end();) {
        // None is excluded by name because a value without bits would pass Inside for any mask.
        if (!Inside(it->first, remaining) || it->first == NotificationTrigger::None || remaining == 0) {
            ++it;
            continue;
        }
        if (id.empty()) {
            // The iterator returned by erase already points to the next trigger, so the loop must
            // not advance it again.
            it = triggerIds.erase(it);
            changed = true;
            continue;
        }
        Ids& ids = it->second;
        const auto found = std::find(ids.begin(), ids.end(), std::optional<std::string>(id));
        if (found != ids.end()) {
            std::erase(ids, std::optional<std::string>(id));
            changed = true;
        }
        // The list is empty here if its last id was just removed or if it held nothing before; in
        // both cases the trigger itself goes.
        if (ids.empty()) {
            it = triggerIds.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // Without a change nothing is written and no bubble redraws.
    if (!changed) return;
    Save();
    RaiseChangedEvent();
}

void NotificationDotsManager::RemoveDot(NotificationTrigger trigger, const std::string& id) {
    const auto it = triggerIds.find(trigger);
    if (it == triggerIds.end()) return;
    // An empty id removes the trigger with all its entries. A given id removes only its own entry
    // and may leave an empty list behind, which counts as 0.
    if (id.empty())
        triggerIds.erase(it);
    else
        std::erase(it->second, std::optional<std::string>(id));
}

void NotificationDotsManager::AddDot(NotificationTrigger trigger, const std::string& id) {
    Ids& ids = triggerIds[trigger];
    // Each call without an id adds one more entry, so three calls give a count of 3, while a named
    // id is held once however often it is added. Callers that repeat a dot without an id must
    // remove the earlier one first.
    if (id.empty()) {
        ids.emplace_back(std::nullopt);
        return;
    }
    if (std::find(ids.begin(), ids.end(), std::optional<std::string>(id)) == ids.end()) ids.emplace_back(id);
}

std::optional<std::string> NotificationDotsManager::GetFirstNewUnlockedCharacter() const {
    const auto it = triggerIds.find(NotificationTrigger::NewCharacter);
    if (it == triggerIds.end()) return std::nullopt;
    // Entries without an id name no character and are passed over; the first one that has an id is
    // the one added earliest.
    for (const auto& id : it->second)
        if (id) return id;
    return std::nullopt;
}

void NotificationDotsManager::Start() {
    // The daily watch has its own routine because it waits for other conditions and should not be
    // held up by the shop or the missions.
    StartRoutine(Initialize());
    StartRoutine(WatchDailyChallenges());
}

// The waits run strictly in order, so a source is not listened to until all those before it exist.
// Each handler runs once before it is registered, to take in the state that was reached before
// anyone was listening.
engine::Routine NotificationDotsManager::Initialize() {
    const engine::WaitUntil sessionReady{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online && online->GameProfile() && online->GameConfig();
    }};
    // Both the profile and the config must be there, because OnProfileUpdated returns without
    // effect if either is missing.
    co_await sessionReady;
    OnProfileUpdated();
    if (const std::shared_ptr<AzureSdk> sdk = IOnlineSession::Instance()->SDK()) {
        sdk->OnUserProfileCacheUpdated.Register<&NotificationDotsManager::OnProfileUpdated>(this);
        // Remembers which SDK was subscribed to, so that Unsubscribe addresses the same one even
        // if the session later offers another.
        profileSource_ = sdk;
    }
    const engine::WaitUntil tournamentsExist{[] { return Tournaments() != nullptr; }};
    co_await tournamentsExist;
    OnTournamentEventStateUpdated();
    GlobalCallbacks::TournamentStateUpdated.Register<&NotificationDotsManager::OnTournamentEventStateUpdated>(
        this);
    const engine::WaitUntil shopExists{[] {
        const GameplayManagerHost* host = GameplayManagerHost::instance();
        return host && host->ShopManager();
    }};
    co_await shopExists;
    if (ShopManager* shop = GameplayManagerHost::instance()->ShopManager()) {
        OnShopRefreshed();
        shop->OnShopRefreshFinished.Register<&NotificationDotsManager::OnShopRefreshed>(this);
        // Set only after the registration, so Unsubscribe leaves the shop alone if Initialize
        // never got this far.
        subscribedShop_ = true;
    }
    const engine::WaitUntil missionsExist{[] { return TheMissions() != nullptr; }};
    co_await missionsExist;
    OnMissionProgressChanged();
    MissionManager::MissionProgressChanged.Register<&NotificationDotsManager::OnMissionProgressChanged>(this);
}

void NotificationDotsManager::OnProfileUpdated() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    if (!game || !config) return;
    const Online::Server::Models::GameProfile& current = *game;
    // The first profile has nothing to be compared with, so only the checks that can work from the
    // current state run. New gear, new characters and a career rise need an earlier profile and
    // start with the second update.
    if (!gameProfileCache) {
        gameProfileCache = current;
        CheckGearUpgrades(current, *config);
        CheckCharacterUpgrades(current, *config);
        CheckCareerRewards(nullptr, current.arenaProfile, *config);
    } else {
        const Online::Server::Models::GameProfile& cached = *gameProfileCache;
        CheckNewGear(cached, current, *config);
        CheckNewCharacters(cached, current, *config);
        CheckGearUpgrades(current, *config);
        CheckCharacterUpgrades(current, *config);
        CheckCareerProgress(cached.arenaProfile, current.arenaProfile, *config);
        CheckCareerRewards(&cached.arenaProfile, current.arenaProfile, *config);
        Save();
        // Must follow the checks: cached refers to this very object, and an earlier assignment
        // would make both sides equal and hide every change.
        gameProfileCache = current;
        RaiseChangedEvent();
    }
    // The tournament dots depend on the profile's career points, so they are worked out again once
    // the tournament manager exists.
    if (Tournaments()) OnTournamentEventStateUpdated();
}

namespace {

// The shards of an item's own currency were 0 and are now above 0 while the item stayed at level 1.
template <class Saves>
bool BecameNew(const std::string& id, const std::string& currencyId, const Saves& cachedSaves,
               const Online::Server::Models::GameProfile& cached,
               const Online::Server::Models::GameProfile& current) {
    // An item without a save in the cached profile is not reported as new.
    const auto save = cachedSaves.find(id);
    if (save == cachedSaves.end()) return false;
    // Shards going from 0 to 5 count as new, from 3 to 8 they do not. The level is taken from the
    // cached save, so an item that was already above level 1 does not qualify.
    return InventoryProfileExtensions::GetHeldAmount(&cached.inventoryProfile, currencyId) == 0 &&
           InventoryProfileExtensions::GetHeldAmount(&current.inventoryProfile, currencyId) > 0 &&
           save->second.level == 1;
}

T GearTrigger(Online::Server::Models::GearType type, T ball, T shoe) {
    return type == Online::Server::Models::GearType::Ball ? ball : shoe;
}

}  // namespace

void NotificationDotsManager::CheckNewGear(const Online::Server::Models::GameProfile& cached,
                                           const Online::Server::Models::GameProfile& current,
                                           const Online::Server::Models::PublicGameConfig& config) {
    if (!config.gearConfig) return;
    // AddDot keeps named ids unique, so an item whose dot is still in the store does not raise the
    // count when it qualifies again.
    for (const auto& [key, model] : config.gearConfig->gearModelsDict)
        if (BecameNew(model.gearId, model.currencyId, cached.gearProfile.gearDict, cached, current))
            AddDot(GearTrigger(model.type, T::NewFootball, T::NewShoe), model.gearId);
}

void NotificationDotsManager::CheckNewCharacters(const Online::Server::Models::GameProfile& cached,
                                                 const Online::Server::Models::GameProfile& current,
                                                 const Online::Server::Models::PublicGameConfig& config) {
    if (!config.charactersConfig) return;
    for (const auto& [key, model] : config.charactersConfig->characterModelsDict)
        if (model.activeInBuild && BecameNew(model.charId, model.currencyId,
                                             cached.charactersProfile.charactersDict, cached, current))
            AddDot(T::NewCharacter, model.charId);
}

void NotificationDotsManager::CheckGearUpgrades(const Online::Server::Models::GameProfile& current,
                                                const Online::Server::Models::PublicGameConfig& config) {
    // Judged from the current profile alone, so the dot disappears once the currency has been
    // spent elsewhere, without any comparison with the cache.
    for (const auto& [key, save] : current.gearProfile.gearDict) {
        const Online::Server::Models::GearModel* model = GearSaveExtensions::GetGearModel(&save, &config);
        if (!model) continue;
        const T trigger = GearTrigger(model->type, T::FootbalUpgrade, T::ShoeUpgrade);
        // A missing cost is treated like one that cannot be paid: the dot is removed.
        const auto cost = GearSaveExtensions::GetNextUpgradeCost(&save, &config);
        if (cost && InventoryProfileExtensions::CanAffordToSpendCurrencies(&current.inventoryProfile, &*cost))
            AddDot(trigger, save.gearId);
        else
            RemoveDot(trigger, save.gearId);
    }
}

void NotificationDotsManager::CheckCharacterUpgrades(const Online::Server::Models::GameProfile& current,
                                                     const Online::Server::Models::PublicGameConfig& config) {
    for (const auto& [key, save] : current.charactersProfile.charactersDict) {
        const Online::Server::Models::CharacterModel* model =
            CharacterSaveExtensions::GetCharacterModel(&save, &config);
        // Characters that are not active in this build get no upgrade dot, however much currency
        // is held.
        if (!model || !model->activeInBuild) continue;
        const auto cost = CharacterSaveExtensions::GetCharacterUpgradeCost(&save, &config);
        if (cost && InventoryProfileExtensions::CanAffordToSpendCurrencies(&current.inventoryProfile, &*cost))
            AddDot(T::CharacterUpgrade, save.charId);
        else
            RemoveDot(T::CharacterUpgrade, save.charId);
    }
}

void NotificationDotsManager::CheckCareerProgress(const Online::Server::Models::ArenaProfile& cached,
                                                  const Online::Server::Models::ArenaProfile& current,
                                                  const Online::Server::Models::PublicGameConfig& config) {
    if (!config.arenasConfig) return;
    const std::string before = ArenaProfileExtensions::GetCurrentCareerId(&cached, &config);
    const std::string now = ArenaProfileExtensions::GetCurrentCareerId(&current, &config);
    // Most profile updates leave the career id alone, and these end here without a search through
    // the milestones.
    if (before == now) return;
    const Online::Server::Models::CareerMilestoneDefinition* from = nullptr;
    const Online::Server::Models::CareerMilestoneDefinition* to = nullptr;
    for (const auto& [key, definition] : config.arenasConfig->careerMilestonesDefinitionsDict) {
        if (definition.careerId == before) from = &definition;
        if (definition.careerId == now) to = &definition;
    }
    // Only a rise counts: going from order 2 to 3 adds a dot, from 3 to 2 does not. If either id
    // has no milestone in the config, the two cannot be ranked and nothing is added.
    if (from && to && from->order < to->order) AddDot(T::NewCareerLevel, "");
}

void NotificationDotsManager::CheckCareerRewards(const Online::Server::Models::ArenaProfile* cached,
                                                 const Online::Server::Models::ArenaProfile& current,
                                                 const Online::Server::Models::PublicGameConfig& config) {
    const auto* arenas = config.arenasConfig.get();
    if (!arenas) return;
    if (auto it = triggerIds.find(T::NewCareerReward); it != triggerIds.end()) {
        // Entries restored from the preferences may lack an id or name a reward the config no
        // longer has. The loop below visits only configured rewards and would never remove them.
        std::erase_if(it->second, [&](const std::optional<std::string>& id) {
            const Online::Server::Models::CareerReward* reward = nullptr;
            return !id || !ArenaProfileExtensions::TryGetCareerReward(arenas, *id, reward);
        });
        if (it->second.empty()) triggerIds.erase(it);
    }
    for (const auto& [key, definition] : arenas->careerMilestonesDefinitionsDict) {
        for (const auto& reward : definition.rewardsList) {
            // Checked first, so a reward that has been claimed loses its dot even if the cached
            // profile could still claim it.
            if (!ArenaProfileExtensions::CanClaim(&current, &reward)) {
                RemoveDot(T::NewCareerReward, reward.rewardId);
                continue;
            }
            // A reward that stayed claimable is neither added again nor removed.
            if (cached && ArenaProfileExtensions::CanClaim(cached, &reward)) continue;
            // Reached when the reward has just become claimable, or with no cached profile for
            // each claimable one. In the second case ids restored from the preferences are already
            // present and AddDot leaves them single.
            AddDot(T::NewCareerReward, reward.rewardId);
        }
    }
}

void NotificationDotsManager::OnTournamentEventStateUpdated() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    const TournamentManager* tournaments = Tournaments();
    if (!game || !config || !tournaments) return;
    // Below the required rating there must be no tournament dots, including any that an earlier
    // session stored.
    if (game->arenaProfile.maxCareerPoints < config->generalConfig.tournamentRequiredCareerRating) {
        // The number of triggers before and after tells whether anything was removed, so repeated
        // updates below the limit neither write nor notify.
        const std::size_t before = triggerIds.size();
        Drop(T::TournamentAvailable);
        Drop(T::ParticipatingInTournament);
        // Bubbles of the dropped triggers must go too.
        if (triggerIds.size() != before) {
            Save();
            RaiseChangedEvent();
        }
        return;
    }
    // Removed before the state is looked at, so that several updates within one round do not pile
    // up entries without an id.
    Drop(T::ParticipatingInTournament);
    using State = TournamentManager::EventState;
    const InventoryManager* inventory = InventoryManager::instance();
    if (tournaments->CurrentState() == State::StateInRound) {
        AddDot(T::ParticipatingInTournament, "");
    } else if (tournaments->CurrentState() == State::StateCanJoin && tournamentDotOncePerSession &&
               inventory && inventory->GetCurrentAmount("Currency_Tournament_Ticket") > 0) {
        // Added on the first update that finds the tournament open and a ticket in the inventory.
        // The flag then goes down, so later updates do not bring back a dot the player has
        // cleared.
        AddDot(T::TournamentAvailable, "");
        tournamentDotOncePerSession = false;
    }
    Save();
    RaiseChangedEvent();
}

// Adds no dot of its own; it stores the current ones and lets the bubbles redraw.
void NotificationDotsManager::OnShopRefreshed() {
    Save();
    RaiseChangedEvent();
}

void NotificationDotsManager::OnMissionProgressChanged() {
    const MissionManager* missions = TheMissions();
    if (!missions) return;
    // These six triggers are rebuilt from the active missions on each call. Their dots carry no
    // id, so without this step the counts would grow with every progress event.
    for (T t : {T::NewMission, T::MissionToClaim, T::NewBattlePass, T::BattlePassClaim,
                T::DailyMissionToClaim, T::WeeklyMissionToClaim})
        Drop(t);
    using Missions::MissionGroup;
    using Missions::MissionSuperGroup;
    // A mission without a model gets the unknown group and so never enters the Activities branch
    // below, which reads mission.model without a check.
    const auto superGroup = [](const auto& mission) {
        return mission.model ? Missions::MissionGroupExtensions::GetSuperGroup(mission.model->group)
                             : MissionSuperGroup::SuperGroup_Unknown;
    };
    const auto& active = missions->ActiveMissions();
    const auto firstNew = std::find_if(active.begin(), active.end(), [](const auto& m) { return m.isNew; });
    // Only the first new mission in the list decides, so one dot is added however many are new,
    // and its group picks the trigger.
    if (firstNew != active.end())
        AddDot(superGroup(*firstNew) == MissionSuperGroup::SuperGroup_Activities ? T::NewMission
                                                                                 : T::NewBattlePass,
               "");
    for (const auto& mission : active) {
        if (superGroup(mission) == MissionSuperGroup::SuperGroup_Activities) {
            // An activity outside the daily group counts as weekly.
            const T byGroup = mission.model->group == MissionGroup::Group_Daily ? T::DailyMissionToClaim
                                                                                : T::WeeklyMissionToClaim;
            // Unclaimed tasks and unclaimed rewards count once each, whatever their number. A
            // mission with three open tasks and no reward adds 1 to both triggers; with a reward
            // as well it adds 2.
            for (bool pending :
                 {!mission.GetNotClaimedTasks().empty(), !mission.GetNotClaimedRewards().empty()}) {
                if (!pending) continue;
                AddDot(T::MissionToClaim, "");
                AddDot(byGroup, "");
            }
        } else if (!mission.GetNotClaimedRewards().empty()) {
            // Outside the activities only rewards count; unclaimed tasks there add nothing.
            AddDot(T::BattlePassClaim, "");
        }
    }
    // Raised on each call, because the rebuild does not track whether the dots differ from before.
    RaiseChangedEvent();
}

engine::Routine NotificationDotsManager::WatchDailyChallenges() {
    const engine::WaitUntil ready{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        const DailyChallengesManager* challenges = DailyChallengesManager::instance();
        return online && online->GameProfile() && challenges && challenges->HasEnoughCareerRating();
    }};
    co_await ready;
    // Runs at the end of every frame for as long as the routine lives, so the check has to stay
    // cheap and silent while nothing changes.
    for (;;) {
        co_await engine::EndOfFrame{};
        CheckDailyChallenges();
    }
}

void NotificationDotsManager::CheckDailyChallenges() {
    const DailyChallengesManager* challenges = DailyChallengesManager::instance();
    if (!challenges) return;
    using DailyChallenges::DailyChallengeType;
    // Indexed by the value of DailyChallengeType, which must therefore lie between 0 and 2; a type
    // beyond that needs a larger array.
    bool marked[3] = {false, false, false};
    for (const auto& challenge : challenges->GetActiveChallenges()) {
        if (!challenge || !challenge->model) continue;
        // One challenge with a FreeCount of 0 is enough to mark its type, and several of the same
        // type still give one dot.
        if (challenges->GetPlays(challenge->model->id).FreeCount == 0)
            marked[static_cast<int>(challenge->model->DailyChallengeType)] = true;
    }
    bool changed = false;
    const std::pair<DailyChallengeType, T> kinds[] = {
        {DailyChallengeType::Power, T::DailyChallengePower},
        {DailyChallengeType::Accuracy, T::DailyChallengeAccuracy},
        {DailyChallengeType::Curve, T::DailyChallengeCurve}};
    for (const auto& [type, trigger] : kinds) {
        const auto it = triggerIds.find(trigger);
        if (marked[static_cast<int>(type)]) {
            // A single entry without an id is the wanted state already, so changed stays false and
            // no event goes out in this frame.
            if (it != triggerIds.end() && it->second.size() == 1 && !it->second.front()) continue;
            // Replaces the whole list, since AddDot would append another entry without an id and
            // stored leftovers would stay in the count.
            triggerIds[trigger] = Ids{std::nullopt};
            changed = true;
        } else if (it != triggerIds.end()) {
            triggerIds.erase(it);
            changed = true;
        }
    }
    // Bubbles follow the watch only when told; nothing is said while nothing changed.
    if (changed) RaiseChangedEvent();
}

void NotificationDotsManager::Unsubscribe() {
    // The SDK is held weakly; if it no longer exists, its event went with it and there is nothing
    // to leave.
    if (const std::shared_ptr<AzureSdk> sdk = profileSource_.lock())
        sdk->OnUserProfileCacheUpdated.Unregister<&NotificationDotsManager::OnProfileUpdated>(this);
    profileSource_.reset();
    GlobalCallbacks::TournamentStateUpdated
        .Unregister<&NotificationDotsManager::OnTournamentEventStateUpdated>(this);
    MissionManager::MissionProgressChanged.Unregister<&NotificationDotsManager::OnMissionProgressChanged>(
        this);
    if (subscribedShop_) {
        // The host and the shop are looked up again because either may have been destroyed since
        // the registration.
        const GameplayManagerHost* host = GameplayManagerHost::instance();
        if (ShopManager* shop = host ? host->ShopManager() : nullptr)
            shop->OnShopRefreshFinished.Unregister<&NotificationDotsManager::OnShopRefreshed>(this);
        subscribedShop_ = false;
    }
}

void NotificationDotsManager::ResetInstance() {
    Unsubscribe();
    // Must come before the clearing, or an empty store would be written and the player's dots
    // would be lost.
    Save();
    triggerIds.clear();
    // Without a cache the next profile is treated as a first one and is not compared with the
    // profile from before the reset.
    gameProfileCache.reset();
}

void NotificationDotsManager::OnSingletonDestroy() {
    Unsubscribe();
}
