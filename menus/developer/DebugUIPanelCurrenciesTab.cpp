/*
 * Lists the currencies of the player's inventory, each with its amount and a caption chosen from
 * its id. Without a profile the list is left empty.
 */
#include "menus/developer/DebugUIPanelCurrenciesTab.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

std::string DebugUIPanelCurrenciesTab::AddCaption(const std::string& currencyId) {
    if (currencyId == "Currency_Gold") return "+100k";
    if (currencyId == "Currency_Gems") return "+10k";
    return "+1k";
}

void DebugUIPanelCurrenciesTab::LoadInfo() {
    engine::Transform* parent = rowContainer.Get();
    DebugUIPanelRow::Clear(parent);
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (!profile) return;
    for (const auto& [id, value] : profile->inventoryProfile.currenciesDict) {
        DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, parent);
        if (row == nullptr) continue;
        // The underscores are replaced in a copy, because AddCaption compares the original id:
        // "Currency_Gold" is shown as "Currency Gold" and still gets "+100k", while the changed
        // name would fall through to "+1k".
        std::string name = id;
        std::replace(name.begin(), name.end(), '_', ' ');
        // Adding currency has no behaviour: the caption only.
        row->Load(engine::RichText::Escape(name) + "  " + std::to_string(value.value), AddCaption(id), [] {});
    }
}

}  // namespace DebugUI
