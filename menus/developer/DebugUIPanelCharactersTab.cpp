/*
 * Turns the profile's characters into rows through AddItemRow, which supplies the two buttons and
 * the reload after an upgrade. A missing profile or an empty character list shows an error in
 * place of the rows.
 */
#include "menus/developer/DebugUIPanelCharactersTab.h"

#include "engine/text/CompositeFormat.h"
#include "engine/ui/RichText.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

void DebugUIPanelCharactersTab::LoadInfo() {
    // Needed before the error paths too: it brings back a list that an earlier ShowError hid.
    ClearList();
    AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (!profile) return ShowError("Missing user profile!");
    const auto& characters = profile->charactersProfile.charactersDict;
    if (characters.empty()) return ShowError("No Characters!");
    // The online manager is not null here, since without it the profile would be null as well and
    // the method would have returned.
    const auto config = online->GameConfig();
    using Save = CharacterSaveExtensions;
    for (const auto& [id, save] : characters) {
        const std::string text = engine::RichText::Escape(save.charId) + "  " +
                                 engine::Format("Level: {0}", save.level) + "  " +
                                 engine::Format("Power: {0}", Save::Power(&save, config.get())) + "  " +
                                 engine::Format("Acc : {0}", Save::Accuracy(&save, config.get())) + "  " +
                                 engine::Format("Curve : {0}", Save::Curvature(&save, config.get()));
        // The id is copied into the upgrade callback, which runs on a later tap, when the loop's
        // reference to the save is gone.
        AddItemRow(text, Save::IsUnlocked(&save, config.get(), &profile->inventoryProfile),
                   Save::IsAtMaxLevel(&save, config.get()), [charId = save.charId] {
                       AzureOnlineManager* session = AzureOnlineManager::instance();
                       return session ? session->UpgradeCharacterAsync(charId) : engine::FromResult(false);
                   });
    }
}

}  // namespace DebugUI
