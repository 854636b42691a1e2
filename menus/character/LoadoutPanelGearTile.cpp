/*
 * Shows one gear item, ball or shoes, as a text label and follows its level in the profile while
 * enabled. LoadGear stores a copy of the save and Show writes the label from it. OnProfileUpdated
 * replaces the copy and calls Show again only if the level differs. A tap tells the optional
 * callback first and then opens the gear panel for this tile's type.
 */
#include "menus/character/LoadoutPanelGearTile.h"

#include <string>

#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "menus/gear/CharacterMenuGearUIPanelOptions.h"
#include "online/AzureSdk.h"
#include "online/session/AzureOnlineManager.h"

void LoadoutPanelGearTile::LoadGear(const GearSave* save, bool /*showFullItem*/) {
    if (save == nullptr) {
        engine::Log::Warning("LoadoutPanelGearTile: the loadout's gear item is not in the profile");
        gearSave.reset();
    } else {
        gearSave = *save;
    }
    Show();
}

void LoadoutPanelGearTile::Show() {
    engine::Label* label = nameLabel.Get();
    if (label == nullptr) return;
    // A gear type other than Ball is labelled as shoes. A ball at level 3 gives three lines:
    // "BALL", its localized name and "Lv 3". Without a save, only the type word remains.
    const std::string type = gearType == GearType::Ball ? "BALL" : "SHOES";
    label->SetText(gearSave ? type + "\n" + LocalizationManager::Text(gearSave->gearId + "_NAME") + "\nLv " +
                                  std::to_string(gearSave->level)
                            : type);
}

void LoadoutPanelGearTile::OnClick() {
    // Comes before the container check, so the callback runs even when there is no container to
    // show the panel.
    if (clickCallback) clickCallback(UIPanel::CharacterMenu_Gear);
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) return;
    auto options = std::make_shared<CharacterMenuGearUIPanelOptions>();
    options->gearType = gearType;
    container->ShowPanel(UIPanel::CharacterMenu_Gear, options);
}

void LoadoutPanelGearTile::OnEnable() {
    if (const AzureOnlineManager* online = AzureOnlineManager::instance()) {
        if (std::shared_ptr<AzureSdk> sdk = online->SDK()) {
            sdk->OnUserProfileCacheUpdated.Register<&LoadoutPanelGearTile::OnProfileUpdated>(this);
            sdk_ = sdk;
        }
    }
}

void LoadoutPanelGearTile::OnDisable() {
    Unsubscribe();
}

void LoadoutPanelGearTile::OnDestroy() {
    Unsubscribe();
}

void LoadoutPanelGearTile::Unsubscribe() {
    // An SDK that is already gone needs no unregistering, so only the weak pointer is reset.
    if (auto sdk = sdk_.lock())
        sdk->OnUserProfileCacheUpdated.Unregister<&LoadoutPanelGearTile::OnProfileUpdated>(this);
    sdk_.reset();
}

void LoadoutPanelGearTile::OnProfileUpdated() {
    if (!gearSave) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (profile == nullptr) return;
    const auto& gear = profile->gearProfile.gearDict;
    auto it = gear.find(gearSave->gearId);
    if (it == gear.end()) return;
    // Must be compared before the assignment below, after which the two levels would always be
    // equal.
    const bool changed = it->second.level != gearSave->level;
    gearSave = it->second;
    if (changed) Show();
}
