#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/rewards/CharacterMenuLoadoutProgresBar.h"

class CharacterMenuGearUIPanel;
class CharacterMenuGearItemUI;

// The gear tutorial in the gear list (step 37): scrolls to the pending item and lays a tappable copy of it
// over its tile; the tap opens the item's popup and moves on to the equip step.
class SelectGearFtue : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Image> iconRef;
    engine::Ref<engine::Label> titleRef;
    engine::Ref<engine::RectTransform> ftueItemRectTransform;                          // with a button
    engine::Ref<UI::CharacterMenu::CharacterMenuLoadoutProgresBar> loadoutProgresBar;  // nothing fills it

    void Activate(CharacterMenuGearUIPanel* gearList,
                  const std::map<std::string, CharacterMenuGearItemUI*>& items);

private:
    engine::RoutineHandle placement_;
};
