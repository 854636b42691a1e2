#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/UIPanel.h"
#include "menus/character/LoadoutPanelGearTile.h"
#include "menus/dailychallenges/DailyChallengeLoadoutListener.h"
#include "online/models/CharacterRecords.h"

// The loadout summary of the single-challenge screen: shoes, ball and the three total stats, drawn again on
// every loadout change while shown. The screen sets clickCallback to learn which panel a tap opens.
class GearSelectorButton : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<LoadoutPanelGearTile> shoeSelector;
    engine::Ref<LoadoutPanelGearTile> ballSelector;
    engine::Ref<engine::Transform> portraitContainer;
    std::string portraitItemPrefab;  // the character portrait tile
    engine::Ref<engine::Label> accuracyText;
    engine::Ref<engine::Label> curveText;
    engine::Ref<engine::Label> powerText;

    std::function<void(UIPanel)> clickCallback;

    // Fills the summary at the end of the current frame.
    engine::Routine Setup();
    // The portrait's tap.
    void OnItemClick();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using CharacterSave = Online::Server::Models::CharacterSave;

    void ShowPortrait(const engine::OrderedMap<std::string, CharacterSave>* saves,
                      const std::string& characterId);
    void OnLoadoutChange();

    DailyChallengeLoadoutListener loadoutListener_;
};
