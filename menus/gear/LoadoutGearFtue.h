#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "meta/progress/FTUEManager.h"

class LoadoutPanelGearTile;

// The gear tutorial on the loadout (step 36): a tappable copy of the pending item's ball or shoe tile, laid
// over it, that opens that tile's gear list.
class LoadoutGearFtue : public engine::Behaviour {
public:
    using GearStatus = FTUEManager::GearStatus;

    // Scene data.
    engine::Ref<engine::GameObject> ballObject;
    engine::Ref<engine::Transform> ballPositionReference;
    engine::Ref<engine::GameObject> shoeObject;
    engine::Ref<engine::Transform> shoePositionReference;
    // The loadout's gear tiles the highlight presses.
    std::vector<engine::Ref<LoadoutPanelGearTile>> gearTiles;

    void Activate();
    void OnHighlightPressed(GearStatus status, const std::string& gearId);

protected:
    // Activated while its screen opens: the placement starts once the screen is on.
    void OnEnable() override;

private:
    void Place(engine::Transform* target, engine::Transform* reference);
    engine::RoutineHandle placement_;
    engine::Ref<engine::Transform> pendingTarget_;
    engine::Ref<engine::Transform> pendingReference_;
};
