#pragma once

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "online/models/CharacterRecords.h"

class AzureSdk;
class GameplayManager;

// One item of the gear list: its name and level, the equipped mark and the lock; a tap opens the gear popup.
// It follows profile updates (levels) and loadout changes (the mark) while enabled.
class CharacterMenuGearItemUI : public engine::Behaviour {
public:
    using GearSave = Online::Server::Models::GearSave;
    using GearModel = Online::Server::Models::GearModel;

    // Scene data.
    engine::Ref<engine::GameObject> selectedContainer;
    engine::Ref<engine::GameObject> lockedContainer;
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Label> levelLabel;

    std::optional<GearSave> gearSave;  // none: the player has no save of the item (shown locked)
    GearModel gearModel;

    void LoadItem(const GearSave* save, const GearModel& model);
    void OnClick();
    void OnProfileUpdated();
    void OnLoadoutUpdate();

    bool IsEquipped() const;
    bool IsLocked() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    std::weak_ptr<AzureSdk> sdk_;
    std::weak_ptr<GameplayManager> hub_;
};
