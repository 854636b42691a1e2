/*
 * Changes the equipped character, ball and shoe, saves them to the server and adds up their stats.
 * The select methods edit the first loadout of the cached profile in place and raise
 * OnLoadoutChange, so screens can follow before the server answers. SaveLoadoutChangesAsync then
 * compares that loadout with originalLoadout_, the ids of the last known saved state, and sends a
 * request if they differ. A successful save moves originalLoadout_ forward and reports the change
 * to tracking.
 */
#include "meta/progress/LoadoutManager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "frame/tracking/EventType.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/tracking/LoadoutChangedEvent.h"
#include "frame/ui/PopupFactory.h"
#include "online/AzureSdk.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"

namespace {

using Online::Server::Models::CharacterSave;
using Online::Server::Models::GameProfile;
using Online::Server::Models::GearSave;

// Returns a pointer into the dictionary, valid while the entry stays there, or null for an empty
// or unknown id.
template <class Dict>
auto Find(const Dict& dict, const std::string& id) -> decltype(&dict.begin()->second) {
    if (id.empty()) return nullptr;
    auto it = dict.find(id);
    return it == dict.end() ? nullptr : &it->second;
}

}  // namespace

// The snapshot is taken here so that the first save has something to compare with; it reads
// azureSdk, which the base constructor has to set first.
LoadoutManager::LoadoutManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {
    RefreshOriginalLoadout();
}

// The pointer leads into the cached profile and does not keep it alive, so fetch it anew after a
// wait.
LoadoutManager::LoadoutProfile* LoadoutManager::loadoutProfile() const {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    return profile && profile->gameProfile ? &profile->gameProfile->loadoutProfile : nullptr;
}

// Hands out the profile's own model, not a copy: writing to it changes the cached profile at once.
std::shared_ptr<LoadoutManager::LoadoutModel> LoadoutManager::CurrentLoadout() const {
    LoadoutProfile* loadouts = loadoutProfile();
    if (!loadouts || loadouts->loadouts.empty()) return nullptr;
    return loadouts->loadouts.front().loadoutModel;
}

// Copies the ids, so later edits to the model do not move the baseline. If there is no loadout,
// the old baseline stays.
void LoadoutManager::RefreshOriginalLoadout() {
    const std::shared_ptr<LoadoutModel> current = CurrentLoadout();
    if (!current) {
        engine::Log::Warning("The profile holds no loadout");
        return;
    }
    originalLoadout_.ballId = current->ballId;
    originalLoadout_.shoeId = current->shoeId;
    originalLoadout_.charId = current->characterId;
}

engine::Task<> LoadoutManager::SelectCharacter(std::string characterId) {
    // Holds the component until the coroutine ends, even if its owner lets go of it during the
    // save. The component must therefore be owned by a shared_ptr.
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    const std::shared_ptr<LoadoutModel> current = CurrentLoadout();
    if (!current) {
        engine::Log::Warning("No loadout to equip the character in");
        co_return;
    }
    // Choosing the character already equipped ends here, with no event and no save.
    if (current->characterId == characterId) co_return;
    current->characterId = std::move(characterId);
    OnLoadoutChange.NotifyAction();
    co_await SaveLoadoutChangesAsync();
}

engine::Task<> LoadoutManager::SelectGear(GearType type, std::string gearId) {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    switch (type) {
        case GearType::Shoe:
            SelectShoe(gearId);
            break;
        case GearType::Ball:
            SelectBall(gearId);
            break;
        // Any other gear type is refused before the loadout is touched or a save begins.
        default:
            throw std::invalid_argument("GearType " + std::to_string(static_cast<std::int32_t>(type)) +
                                        " not implemented!");
    }
    // Reached even when the gear was already equipped. The save compares with the baseline, so a
    // change left over from an earlier failed save goes out again.
    co_await SaveLoadoutChangesAsync();
}

// Changes the local loadout and raises the event, without saving; SelectGear does that afterwards.
void LoadoutManager::SelectBall(const std::string& gearId) {
    const std::shared_ptr<LoadoutModel> current = CurrentLoadout();
    if (!current || current->ballId == gearId) return;
    current->ballId = gearId;
    OnLoadoutChange.NotifyAction();
}

void LoadoutManager::SelectShoe(const std::string& gearId) {
    const std::shared_ptr<LoadoutModel> current = CurrentLoadout();
    if (!current || current->shoeId == gearId) return;
    current->shoeId = gearId;
    OnLoadoutChange.NotifyAction();
}

engine::Task<> LoadoutManager::SaveLoadoutChangesAsync() {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    const std::shared_ptr<LoadoutModel> current = CurrentLoadout();
    if (!current) co_return;
    // All three ids are compared with the last saved state, not with the previous choice: going
    // from ball A to B and back to A before a save sends nothing.
    if (current->shoeId == originalLoadout_.shoeId && current->ballId == originalLoadout_.ballId &&
        current->characterId == originalLoadout_.charId)
        co_return;
    // Hidden on every path, also when the request faults.
    ServerCallSpinner spinner(true);
    auto request = std::make_shared<Online::Server::Models::UpdateLoadoutRequest>();
    request->selectedLoadoutIndex = 0;
    Online::Server::Models::LoadoutSave save;
    save.index = 0;
    // The request carries its own copy, so a choice made while it is under way does not alter what
    // is being sent.
    save.loadoutModel = std::make_shared<LoadoutModel>(*current);
    request->loadouts.push_back(std::move(save));
    engine::Task<AsyncResponse<Online::Server::Models::UserProfile>> saving =
        azureSdk->UpdateLoadoutAsync(request);
    auto saved = engine::WhenCompleted(saving);
    co_await saved;
    // On success the baseline is read again from the cached profile as it stands after the reply.
    // On failure the new choice stays in the profile and the baseline stays old, so the next save
    // still sees a difference and tries again.
    if (errorHandler.GetPayloadWithErrorHandling(saving)) {
        RefreshOriginalLoadout();
        TrackLoadoutChange();
    } else {
        engine::Log::Warning("Failed to change loadout");
    }
}

// Runs after a successful save. A level is filled in for an item found in the profile; otherwise
// the event keeps its default for that field.
void LoadoutManager::TrackLoadoutChange() {
    const std::shared_ptr<LoadoutModel> current = CurrentLoadout();
    if (!current) return;
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    const GameProfile* game = profile ? profile->gameProfile.get() : nullptr;
    auto event = std::make_shared<LoadoutChangedEvent>();
    event->character_id = current->characterId;
    event->football_id = current->ballId;
    event->shoe_id = current->shoeId;
    if (game) {
        if (const CharacterSave* character =
                Find(game->charactersProfile.charactersDict, current->characterId))
            event->character_level = character->level;
        if (const GearSave* ball = Find(game->gearProfile.gearDict, current->ballId))
            event->football_level = ball->level;
        if (const GearSave* shoe = Find(game->gearProfile.gearDict, current->shoeId))
            event->shoe_level = shoe->level;
    }
    ITrackingSink::Send("loadout_changed", EventType::character, std::move(event));
}

// Adds character, ball and shoe for each stat: a Power of 10, 3 and 2 gives 15. Without a loadout
// or a profile the map is empty, which differs from three zeros, so callers should not expect the
// keys to exist.
std::map<LoadoutManager::CharacterStatEnum, std::int32_t> LoadoutManager::GetTotalStats() const {
    std::map<CharacterStatEnum, std::int32_t> stats;
    const std::shared_ptr<LoadoutModel> current = CurrentLoadout();
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    if (!current || !profile || !profile->gameProfile) return stats;
    const GameProfile& game = *profile->gameProfile;
    const Online::Server::Models::PublicGameConfig* config = azureSdk->GameConfigCache().get();
    stats[CharacterStatEnum::Power] = 0;
    stats[CharacterStatEnum::Accuracy] = 0;
    stats[CharacterStatEnum::Curvature] = 0;
    // The character's values are assigned and the gear's are added below, so this step has to come
    // first. If the character is not owned, the zeros stay and the gear still counts.
    if (const CharacterSave* character = Find(game.charactersProfile.charactersDict, current->characterId)) {
        stats[CharacterStatEnum::Power] = CharacterSaveExtensions::Power(character, config);
        stats[CharacterStatEnum::Accuracy] = CharacterSaveExtensions::Accuracy(character, config);
        stats[CharacterStatEnum::Curvature] = CharacterSaveExtensions::Curvature(character, config);
    } else {
        engine::Log::Warning("The equipped character \"" + current->characterId + "\" is not owned");
    }
    for (const std::string* gearId : {&current->ballId, &current->shoeId}) {
        const GearSave* gear = Find(game.gearProfile.gearDict, *gearId);
        // An empty slot or gear that is not owned adds nothing.
        if (!gear) continue;
        stats[CharacterStatEnum::Power] += GearSaveExtensions::Power(gear, config);
        stats[CharacterStatEnum::Accuracy] += GearSaveExtensions::Accuracy(gear, config);
        stats[CharacterStatEnum::Curvature] += GearSaveExtensions::Curvature(gear, config);
    }
    return stats;
}
