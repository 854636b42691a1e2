/*
 * Fills a gear row from a save and a model, and keeps it current through two subscriptions.
 * LoadItem stores copies of both, and the equipped and lock checks work from these. OnEnable
 * registers for profile and loadout changes, and Unsubscribe undoes that on disable or destroy. A
 * profile change reloads the whole row, while a loadout change only refreshes the equipped mark.
 */
#include "menus/gear/CharacterMenuGearItemUI.h"

#include <string>

#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "menus/gear/CharacterMenuGearPopupUIPanelOptions.h"
#include "meta/hub/GameplayManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/LoadoutManager.h"
#include "online/AzureSdk.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/session/AzureOnlineManager.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}

}  // namespace

// The id is compared with both slots, ball and shoe, so the gear's type isn't needed. Without a
// loadout nothing counts as equipped.
bool CharacterMenuGearItemUI::IsEquipped() const {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const LoadoutManager* loadouts = host ? host->LoadoutManager() : nullptr;
    const auto loadout = loadouts ? loadouts->CurrentLoadout() : nullptr;
    return loadout && (loadout->ballId == gearModel.gearId || loadout->shoeId == gearModel.gearId);
}

bool CharacterMenuGearItemUI::IsLocked() const {
    if (!gearSave) return true;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    return !GearSaveExtensions::IsUnlocked(&*gearSave, config.get(),
                                           profile ? &profile->inventoryProfile : nullptr);
}

// The members are set before the marks are refreshed, because IsEquipped and IsLocked read them
// and not the parameters. An item without a save shows level 1.
void CharacterMenuGearItemUI::LoadItem(const GearSave* save, const GearModel& model) {
    gearModel = model;
    if (save != nullptr)
        gearSave = *save;
    else
        gearSave.reset();
    Show(selectedContainer.Get(), IsEquipped());
    Show(lockedContainer.Get(), IsLocked());
    if (engine::Label* label = nameLabel.Get())
        label->SetText(LocalizationManager::Text(model.gearId + "_NAME"));
    if (engine::Label* label = levelLabel.Get())
        label->SetText("Lv " + std::to_string(gearSave ? gearSave->level : 1));
}

// The popup gets its own copies, so an upgrade made there reaches this row through the profile
// update, not through the options.
void CharacterMenuGearItemUI::OnClick() {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) return;
    auto options = std::make_shared<CharacterMenuGearPopupUIPanelOptions>();
    options->gearSave = gearSave;
    options->gearModel = gearModel;
    container->ShowPanel(UIPanel::CharacterMenu_Gear_Popup, options);
}

void CharacterMenuGearItemUI::OnEnable() {
    if (const AzureOnlineManager* online = AzureOnlineManager::instance()) {
        if (std::shared_ptr<AzureSdk> sdk = online->SDK()) {
            sdk->OnUserProfileCacheUpdated.Register<&CharacterMenuGearItemUI::OnProfileUpdated>(this);
            // Remembers the very object that was registered with, so Unsubscribe reaches it even
            // if the manager holds another one by then. Being weak, the pointer doesn't keep it
            // alive.
            sdk_ = sdk;
        }
    }
    if (const GameplayManagerHost* host = GameplayManagerHost::instance()) {
        if (const auto& hub = host->GameplayManager(); hub && hub->LoadoutManager()) {
            hub->LoadoutManager()->OnLoadoutChange.Register<&CharacterMenuGearItemUI::OnLoadoutUpdate>(this);
            hub_ = hub;
        }
    }
}

void CharacterMenuGearItemUI::OnDisable() {
    Unsubscribe();
}

void CharacterMenuGearItemUI::OnDestroy() {
    Unsubscribe();
}

// Runs from both OnDisable and OnDestroy. Resetting the weak pointers makes a second call do
// nothing, and an owner that is already gone is skipped.
void CharacterMenuGearItemUI::Unsubscribe() {
    if (auto sdk = sdk_.lock())
        sdk->OnUserProfileCacheUpdated.Unregister<&CharacterMenuGearItemUI::OnProfileUpdated>(this);
    sdk_.reset();
    if (const auto hub = hub_.lock(); hub && hub->LoadoutManager())
        hub->LoadoutManager()->OnLoadoutChange.Unregister<&CharacterMenuGearItemUI::OnLoadoutUpdate>(this);
    hub_.reset();
}

void CharacterMenuGearItemUI::OnProfileUpdated() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (profile == nullptr) return;
    const auto& gear = profile->gearProfile.gearDict;
    auto it = gear.find(gearModel.gearId);
    if (it == gear.end()) return;
    // A reload happens only for a first save or a different level: going from 3 to 4 reloads the
    // row, while a second update at 4 does not.
    const bool changed = !gearSave || gearSave->level != it->second.level;
    const GearSave save = it->second;
    if (changed) LoadItem(&save, gearModel);
}

void CharacterMenuGearItemUI::OnLoadoutUpdate() {
    Show(selectedContainer.Get(), IsEquipped());
}
