/*
 * Resets the tutorial steps through their manager, or does nothing without one.
 */
#include "menus/developer/DebugUIPanelFTUETab.h"

#include "meta/progress/FTUEManager.h"

namespace DebugUI {

void DebugUIPanelFTUETab::ResetFtue() {
    if (FTUEManager* tutorial = FTUEManager::instance()) tutorial->ResetAll();
}

}  // namespace DebugUI
