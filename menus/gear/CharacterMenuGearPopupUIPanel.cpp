/*
 * Shows one gear item and runs its upgrade and equip actions. Init copies the save and model from
 * the options, and the Load methods draw from these copies together with the current profile and
 * config. LoadGearDetails decides the state of the buttons, with busy_ blocking them while a
 * server call is running. Upgrading refreshes the popup in place, while equipping closes it. When
 * an upgrade isn't possible, an overlay takes the clicks and tells the player which currency is
 * short.
 */
#include "menus/gear/CharacterMenuGearPopupUIPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/services/IUniqueEvents.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/ProfileHelpers/InventoryProfileExtensions.h"
#include "online/session/AzureOnlineManager.h"

using Online::Server::Models::AttributionProfile;
using Online::Server::Models::GearType;

namespace {

// Switches the object that owns the component, so the whole button appears or disappears, not just
// its behaviour.
void Show(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}

struct Costs {
    std::int32_t shards = 0, shardCost = 0, gold = 0, goldCost = 0;
};

// Collects what the player holds and what the next upgrade takes, in shards and in gold. The save
// is a parameter so that an item the player doesn't own can be priced with a fresh one.
Costs CostsOf(const Online::Server::Models::GearSave& save, const Online::Server::Models::GearModel& model) {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    const auto* inventory = profile ? &profile->inventoryProfile : nullptr;
    Costs costs;
    costs.shards = InventoryProfileExtensions::GetHeldAmount(inventory, model.currencyId);
    costs.shardCost = GearSaveExtensions::GetNextUpgradeShardCost(&save, config.get());
    costs.gold = InventoryProfileExtensions::GetHeldAmount(
        inventory, std::string(CurrenciesConfigExtensions::GoldCurrencyId));
    costs.goldCost = GearSaveExtensions::GetNextUpgradeGoldCost(&save, config.get());
    return costs;
}

LoadoutManager* Loadouts() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->LoadoutManager() : nullptr;
}

}  // namespace

// Missing options or options of another type both make the cast return null; the panel then logs
// an error and closes without loading. Otherwise the save and model must be stored before the Load
// calls, which read them.
void CharacterMenuGearPopupUIPanel::Init(UIPanelOptionsPtr options) {
    auto popup = std::dynamic_pointer_cast<CharacterMenuGearPopupUIPanelOptions>(options);
    busy_ = false;
    if (popup == nullptr) {
        engine::Log::Error("Invalid options passed to CharacterMenuGearPopupUIPanel");
        OnCloseButtonClick();
        return;
    }
    gearSave = popup->gearSave;
    gearModel = popup->gearModel;
    LoadGearDetails();
    LoadGearCard();
    LoadUpgradeCost();
    if (EquipGearFtue* ftue = equipGearFtue.Get()) ftue->Refresh();
}

// Init's refresh ran before the animation, so the tutorial is refreshed again once the panel has
// arrived.
void CharacterMenuGearPopupUIPanel::InAnimationFinished() {
    BaseUIPanel::InAnimationFinished();
    if (EquipGearFtue* ftue = equipGearFtue.Get()) ftue->Refresh();
}

void CharacterMenuGearPopupUIPanel::LoadGearCard() {
    GenericItemAndStatsUI* block = itemAndStatsUI.Get();
    if (block == nullptr) return;
    cardUI = block->LoadItemCard<GearCardUI>(CardType::Gear, true);
    BaseCardUI::Options options;
    options.showTitle = false;
    if (GearCardUI* card = cardUI.Get())
        card->LoadGearSave(gearSave ? &*gearSave : nullptr, gearModel, options);
}

void CharacterMenuGearPopupUIPanel::ShowMaxStats() {
    if (GenericItemAndStatsUI* block = itemAndStatsUI.Get()) block->ShowMaxStats(gearModel, true, false);
}

// Undoes ShowMaxStats by drawing the stats of the current save again, or those of the bare model
// when there is no save.
void CharacterMenuGearPopupUIPanel::HideMaxStats() {
    if (GenericItemAndStatsUI* block = itemAndStatsUI.Get())
        block->ShowGearStats(gearSave ? &*gearSave : nullptr, gearModel);
}

bool CharacterMenuGearPopupUIPanel::IsEquipped() const {
    const LoadoutManager* loadouts = Loadouts();
    const auto loadout = loadouts ? loadouts->CurrentLoadout() : nullptr;
    return loadout && (loadout->ballId == gearModel.gearId || loadout->shoeId == gearModel.gearId);
}

bool CharacterMenuGearPopupUIPanel::IsLocked() const {
    if (!gearSave) return true;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    return !GearSaveExtensions::IsUnlocked(&*gearSave, config.get(),
                                           profile ? &profile->inventoryProfile : nullptr);
}

// Works everything out from gearSave, the profile and busy_, so it can be called again after any
// change to them. The item ends in one of three states: not owned, at its highest level, or
// upgradable.
void CharacterMenuGearPopupUIPanel::LoadGearDetails() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    if (engine::Label* label = levelLabel.Get())
        label->SetText("Lv " + std::to_string(gearSave ? gearSave->level : 1));
    if (GenericItemAndStatsUI* details = itemAndStatsUI.Get()) {
        details->LoadGearDetails(gearSave ? &*gearSave : nullptr, gearModel);
    } else {
        if (engine::Label* label = nameLabel.Get())
            label->SetText(LocalizationManager::Text(gearModel.gearId + "_NAME"));
        if (CharacterMenuMainScreenStats* block = stats.Get()) {
            if (gearSave)
                block->LoadGearStats(*gearSave);
            else
                block->LoadGearStats(gearModel);
        }
    }
    const bool locked = IsLocked();
    // Also off for an item that is already equipped, which matches the guard in EquipItem.
    if (engine::Button* equip = equipButton.Get()) equip->SetInteractable(!locked && !IsEquipped() && !busy_);
    if (!gearSave) {
        // Not owned at all: nothing to upgrade yet; the overlay says how many shards it takes.
        Show(maxLevelLabel.Get() ? maxLevelLabel.Get()->transform() : nullptr, false);
        Show(upgradeButton.Get(), true);
        if (engine::Button* button = upgradeButton.Get()) button->SetInteractable(false);
        Show(upgradeOvelayButton.Get(), true);
        return;
    }
    if (GearSaveExtensions::IsAtMaxLevel(&*gearSave, config.get())) {
        if (maxLevelLabel) maxLevelLabel.Get()->SetActive(true);
        Show(upgradeButton.Get(), false);
        Show(upgradeOvelayButton.Get(), false);
        return;
    }
    if (maxLevelLabel) maxLevelLabel.Get()->SetActive(false);
    Show(upgradeButton.Get(), true);
    // No cost counts as not affordable, so the button stays off when there is no price to check.
    const auto cost = GearSaveExtensions::GetNextUpgradeCost(&*gearSave, config.get());
    const bool affordable = cost && InventoryProfileExtensions::CanAffordToSpendCurrencies(
                                        profile ? &profile->inventoryProfile : nullptr, &*cost);
    // The overlay appears exactly when the upgrade is out of reach. With 8 of 10 shards held, the
    // button is disabled and the overlay takes the click to explain why. A running call disables
    // the button too, but doesn't bring up the overlay.
    const bool canUpgrade = !locked && affordable;
    if (engine::Button* button = upgradeButton.Get()) button->SetInteractable(canUpgrade && !busy_);
    Show(upgradeOvelayButton.Get(), !canUpgrade);
    if (engine::Button* overlay = upgradeOvelayButton.Get()) overlay->SetInteractable(!busy_);
}

// Only the gold part of the price goes on the button; the shard part shows up in the overlay's
// messages. Without a save the label reads 0.
void CharacterMenuGearPopupUIPanel::LoadUpgradeCost() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto config = online ? online->GameConfig() : nullptr;
    const std::int32_t gold =
        gearSave ? GearSaveExtensions::GetNextUpgradeGoldCost(&*gearSave, config.get()) : 0;
    if (engine::Label* label = upgradeButtonCost.Get()) label->SetText(std::to_string(gold));
}

// The flag is set first because LoadGearDetails reads it to enable or disable the buttons.
void CharacterMenuGearPopupUIPanel::SetBusy(bool busy) {
    busy_ = busy;
    LoadGearDetails();
}

void CharacterMenuGearPopupUIPanel::UpgradeItem() {
    if (busy_ || !gearSave) return;
    StartRoutine(UpgradeRoutine());
}

// Sends the upgrade to the server, waits for it and then redraws from the updated profile. A
// failed call leaves the shown level and card as they were.
engine::Routine CharacterMenuGearPopupUIPanel::UpgradeRoutine() {
    // Ties the busy state to the routine's lifetime, so each early co_return also releases the
    // buttons. The destructor's refresh runs last, with the new save in place, and so brings the
    // buttons or the highest-level label up to date. The panel is held as a Ref because it may be
    // gone by then.
    struct Busy {
        engine::Ref<CharacterMenuGearPopupUIPanel> panel;
        explicit Busy(CharacterMenuGearPopupUIPanel* p) : panel(p) { p->SetBusy(true); }
        ~Busy() {
            if (auto* p = panel.Get()) p->SetBusy(false);
        }
    } busy(this);
    // A copy, so the request, the notification and the lookup below share one id even if gearModel
    // changes during the wait.
    const std::string gearId = gearModel.gearId;
    bool success = false;
    {
        // Lives only in this block, so it is gone before the result is shown.
        ServerCallSpinner spinner(true);
        AzureOnlineManager* online = AzureOnlineManager::instance();
        if (online == nullptr) co_return;
        engine::Task<bool> task = online->UpgradeGearAsync(gearId);
        co_await engine::WaitUntil{[&task] { return task.IsCompleted(); }};
        // The result is read only after success is confirmed, as the order of the && ensures.
        success = task.IsCompletedSuccessfully() && task.Result();
    }
    if (!success) co_return;
    GlobalCallbacks::OnGearUpgraded.NotifyAction(gearId);
    // The profile's entry replaces the popup's copy, so the level shown is the stored one and
    // isn't simply raised by one here. If the entry is missing, the old save stays.
    if (const AzureOnlineManager* online = AzureOnlineManager::instance(); online && online->GameProfile()) {
        const auto& gear = online->GameProfile()->gearProfile.gearDict;
        if (auto it = gear.find(gearId); it != gear.end()) gearSave = it->second;
    }
    LoadUpgradeCost();
    LoadGearCard();
    if (gearSave) {
        if (CharacterMenuMainScreenStats* block = stats.Get()) block->AnimateGearStatsAfterUpgrade(*gearSave);
        if (engine::Label* label = levelLabel.Get()) label->SetText("Lv " + std::to_string(gearSave->level));
    }
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySound(SoundType::UI_Item_Upgrade);
}

void CharacterMenuGearPopupUIPanel::EquipItem() {
    if (busy_ || IsLocked() || IsEquipped()) return;
    StartRoutine(EquipRoutine());
}

// Sets busy_ directly instead of through SetBusy: only the equip button needs switching off, since
// the panel closes at the end and needs no redraw.
engine::Routine CharacterMenuGearPopupUIPanel::EquipRoutine() {
    busy_ = true;
    if (engine::Button* equip = equipButton.Get()) equip->SetInteractable(false);
    // Kept in a local because it is needed again after the wait, to choose the tracked event.
    const GearType type = gearModel.type;
    if (LoadoutManager* loadouts = Loadouts()) {
        engine::Task<> task = loadouts->SelectGear(type, gearModel.gearId);
        co_await engine::WaitUntil{[&task] { return task.IsCompleted(); }};
    }
    busy_ = false;
    OnCloseButtonClick();
    IUniqueEvents::Track(type == GearType::Ball
                             ? AttributionProfile::Events::inventory_firstchange_equipfootball
                             : AttributionProfile::Events::inventory_firstchange_equipshoe);
}

// Explains one shortage at a time. Shards come first, so a player short of both hears about gold
// only after the shards are covered. If neither is short, the click does nothing.
void CharacterMenuGearPopupUIPanel::OnUpgradeOverlayClick() {
    if (busy_) return;
    CharacterMenuCharacterUIPanelPopups* bubbles = popups.Get();
    if (!gearSave) {
        // Not owned: the shards that would unlock it.
        GearSave first;
        first.gearId = gearModel.gearId;
        const Costs costs = CostsOf(first, gearModel);
        // The message carries the difference: with a cost of 10 and 4 held it asks for 6.
        if (bubbles && costs.shardCost > costs.shards)
            bubbles->ShowNotEnoughShards(costs.shardCost - costs.shards);
        return;
    }
    // With 20 of 20 shards and 300 of 500 gold, the first test fails and the second reports 200
    // missing coins.
    const Costs costs = CostsOf(*gearSave, gearModel);
    if (costs.shards < costs.shardCost) {
        if (bubbles) bubbles->ShowNotEnoughShards(costs.shardCost - costs.shards);
    } else if (costs.gold < costs.goldCost) {
        // The popup closes before the coins message, whereas the shards message leaves it open.
        OnCloseButtonClick();
        if (bubbles) bubbles->ShowNotEnoughCoins(costs.goldCost - costs.gold);
    }
}
