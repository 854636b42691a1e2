#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/character/CharacterMenuMainScreenStats.h"
#include "menus/character/LoadoutPanelCelebrationTile.h"
#include "menus/character/LoadoutPanelCharacterTile.h"
#include "menus/character/LoadoutPanelGearTile.h"
#include "menus/character/LoadoutPanelSkinTile.h"
#include "menus/gear/LoadoutGearFtue.h"

class GameplayManager;

// The character menu's home: the loadout's character, ball and shoes as tiles and its total stats. It keeps
// itself current on loadout changes (tiles, stats and the 3D character) and on upgrades (stats).
class CharacterMenuMainScreenUIPanel : public BaseUIPanel {
public:
    // Scene data: the loadout block.
    engine::Ref<LoadoutPanelCharacterTile> characterTile;
    engine::Ref<LoadoutPanelCharacterTile> ftueCharacterTile;  // may be absent
    engine::Ref<LoadoutGearFtue> loadoutGearFtue;              // may be absent
    engine::Ref<LoadoutPanelGearTile> ballTile;
    engine::Ref<LoadoutPanelGearTile> shoesTile;
    engine::Ref<LoadoutPanelSkinTile> skinTile;
    engine::Ref<LoadoutPanelCelebrationTile> celebrationTile;
    engine::Ref<CharacterMenuMainScreenStats> stats;

    void InAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;
    void OnPanelAboveClosed(BaseUIPanel* previousPanel) override;

    void LoadTiles();
    void OnLoadoutChanged();
    void OnItemUpgraded(std::string itemId);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowAdditionalPanels();
    void Unsubscribe();
    std::weak_ptr<GameplayManager> hub_;
    bool subscribed_ = false;
};
