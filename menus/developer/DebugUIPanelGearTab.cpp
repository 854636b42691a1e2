/*
 * Turns the profile's gear into rows through AddItemRow, which supplies the buttons and the reload
 * after an upgrade. A missing profile or empty gear list shows an error instead.
 */
#include "menus/developer/DebugUIPanelGearTab.h"

#include "engine/text/CompositeFormat.h"
#include "engine/ui/RichText.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

void DebugUIPanelGearTab::LoadInfo() {
    ClearList();
    AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (!profile) return ShowError("Missing user profile!");
    const auto& gear = profile->gearProfile.gearDict;
    if (gear.empty()) return ShowError("No Gear!");
    // A profile was found, so the online manager is not null here.
    const auto config = online->GameConfig();
    using Save = GearSaveExtensions;
    for (const auto& [id, save] : gear)
        AddItemRow(engine::RichText::Escape(save.gearId) + "  " + engine::Format("Level: {0}", save.level),
                   Save::IsUnlocked(&save, config.get(), &profile->inventoryProfile),
                   Save::IsAtMaxLevel(&save, config.get()), [gearId = save.gearId] {
                       // Looked up at the tap; without a manager the finished false task still
                       // leads to a reload.
                       AzureOnlineManager* session = AzureOnlineManager::instance();
                       return session ? session->UpgradeGearAsync(gearId) : engine::FromResult(false);
                   });
}

}  // namespace DebugUI
