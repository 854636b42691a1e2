/*
 * Lists the session's cached user properties as text rows, rebuilt from nothing on each load.
 */
#include "menus/developer/DebugUIPanelUserPropertiesTab.h"

#include "engine/ui/RichText.h"
#include "menus/developer/DebugUIPanelRow.h"
#include "online/session/AzureOnlineManager.h"

namespace DebugUI {

void DebugUIPanelUserPropertiesTab::LoadInfo() {
    ClearList();
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto properties = online ? online->UserPropertiesCache() : nullptr;
    // The old rows are already cleared, so without a session or a cache the tab shows an empty
    // list rather than stale values.
    if (!properties) return;
    for (const auto& [key, value] : properties->userPropertiesDict)
        if (DebugUIPanelRow* row = DebugUIPanelRow::Add(rowPrefab, rowContainer.Get()))
            row->Load(engine::RichText::Escape(key + ": " + value.ValueAsString()), "", nullptr);
}

}  // namespace DebugUI
