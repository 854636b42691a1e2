#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "frame/spine/CallbackGenerics.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/CharacterRecords.h"

// The equipped character, ball and shoe: the first loadout of the cached profile, changed in place by the
// menus, saved to the server only when it differs from the last saved state, and reported to analytics
// after each successful save. A failed save keeps the local change, so the next selection saves the whole
// loadout again. Main thread only.
class LoadoutManager : public GameplayManagerComponent {
public:
    using LoadoutModel = Online::Server::Models::LoadoutModel;
    using LoadoutProfile = Online::Server::Models::LoadoutProfile;
    using GearType = Online::Server::Models::GearType;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;

    // The loadout as last saved.
    struct OriginalLoadout {
        std::string charId;
        std::string shoeId;
        std::string ballId;
    };

    // Takes the snapshot of the cached loadout.
    LoadoutManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    // Raised after every local change of the loadout.
    EmptyVoidDelegate OnLoadoutChange;

    // The loadout profile of the cached game profile, read anew each time; null without a profile.
    LoadoutProfile* loadoutProfile() const;
    // The model of the first loadout; null when the profile has none.
    std::shared_ptr<LoadoutModel> CurrentLoadout() const;
    std::int32_t CurrentLoadoutIndex() const { return 0; }
    const OriginalLoadout& originalLoadout() const { return originalLoadout_; }

    // Equips the character and saves; nothing when it is equipped already.
    engine::Task<> SelectCharacter(std::string characterId);
    // Equips a ball or a shoe and saves (the save does nothing when the loadout is as saved). Another gear
    // type fails the task with "GearType {0} not implemented!" and changes nothing.
    engine::Task<> SelectGear(GearType type, std::string gearId);
    // Local changes only.
    void SelectBall(const std::string& gearId);
    void SelectShoe(const std::string& gearId);

    void RefreshOriginalLoadout();
    // Sends the loadout when it differs from the snapshot, with the server-call spinner up until the reply.
    engine::Task<> SaveLoadoutChangesAsync();
    // "loadout_changed" with the ids and levels of the current loadout.
    void TrackLoadoutChange();

    // The character's stats plus those of the equipped ball and shoe. A ball or shoe that is not set or not
    // owned adds nothing; so does a character that is not owned (logged). Empty without a loadout.
    std::map<CharacterStatEnum, std::int32_t> GetTotalStats() const;

private:
    OriginalLoadout originalLoadout_;
};
