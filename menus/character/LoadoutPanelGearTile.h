#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/UIPanel.h"
#include "online/models/CharacterRecords.h"

class AzureSdk;

// The loadout's ball or shoes: the item's name and level; a tap opens the gear list of that type.
class LoadoutPanelGearTile : public engine::Behaviour {
public:
    using GearType = Online::Server::Models::GearType;
    using GearSave = Online::Server::Models::GearSave;

    // Scene data.
    GearType gearType = GearType::Ball;
    engine::Ref<engine::Transform> cardContainer;
    engine::Ref<engine::Label> nameLabel;
    float cardScale = 0.8f;

    std::optional<GearSave> gearSave;
    std::function<void(UIPanel)> clickCallback;

    // A save missing from the profile empties the tile (logged).
    void LoadGear(const GearSave* save, bool showFullItem);
    void OnClick();
    void OnProfileUpdated();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show();
    void Unsubscribe();
    std::weak_ptr<AzureSdk> sdk_;
};
