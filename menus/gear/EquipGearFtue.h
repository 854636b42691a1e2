#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class CharacterMenuGearPopupUIPanel;

// The gear tutorial's last step (38) on the gear popup: its tap target equips the item and ends the step.
class EquipGearFtue : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<CharacterMenuGearPopupUIPanel> popupPanelRef;

    // Shown while step 38 is requested.
    void Refresh();
    // Bound to the overlay's tap target.
    void OnFtueEquipClicked();
};
