#pragma once

#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/rewards/GearCardUI.h"
#include "menus/character/CharacterMenuCharacterUIPanelPopups.h"
#include "menus/character/CharacterMenuMainScreenStats.h"
#include "menus/gear/CharacterMenuGearPopupUIPanelOptions.h"
#include "menus/gear/EquipGearFtue.h"
#include "menus/gear/GenericItemAndStatsUI.h"

// The gear popup: one item's name, level and stats, with upgrade and equip. One upgrade at a time: the
// upgrade button and its overlay are off from the tap until the reply. An item the player has no save of
// shows its level-1 stats, locked, with equip off.
class CharacterMenuGearPopupUIPanel : public BaseUIPanel {
public:
    using GearSave = Online::Server::Models::GearSave;
    using GearModel = Online::Server::Models::GearModel;

    // Scene data.
    engine::Ref<engine::Label> nameLabel;
    engine::Ref<engine::Label> levelLabel;
    engine::Ref<CharacterMenuMainScreenStats> stats;
    engine::Ref<engine::GameObject> maxLevelLabel;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Label> upgradeButtonCost;
    engine::Ref<engine::Button> upgradeOvelayButton;
    engine::Ref<engine::Button> equipButton;
    engine::Ref<CharacterMenuCharacterUIPanelPopups> popups;
    engine::Ref<EquipGearFtue> equipGearFtue;           // may be absent
    engine::Ref<GenericItemAndStatsUI> itemAndStatsUI;  // name, description, rarity, max level, stats, card

    std::optional<GearSave> gearSave;
    GearModel gearModel;
    engine::Ref<GearCardUI> cardUI;

    CharacterMenuGearPopupUIPanel() { isMainScreenPanel = false; }

    void Init(UIPanelOptionsPtr options) override;
    // The tutorial's equip step is asked for right after the popup opens: its tap target shows from here.
    void InAnimationFinished() override;
    void LoadGearDetails();
    void LoadUpgradeCost();
    void LoadGearCard();
    // Bound to pressing and releasing the max-stats control.
    void ShowMaxStats();
    void HideMaxStats();

    // Bound to the buttons.
    void UpgradeItem();
    void EquipItem();
    void OnUpgradeOverlayClick();

    bool IsBusy() const { return busy_; }
    bool IsEquipped() const;
    bool IsLocked() const;

private:
    engine::Routine UpgradeRoutine();
    engine::Routine EquipRoutine();
    void SetBusy(bool busy);
    bool busy_ = false;
};
