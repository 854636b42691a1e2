/*
 * Each enable puts the referenced cell into its ready-to-start state.
 */
#include "menus/bags/FtueTapBag.h"

void FtueTapBag::OnEnable() {
    if (MainMenuBag* bag = ftueBagRef.Get())
        bag->UpdateBagSlot(MainMenuBag::SlotState::CanStartUnlockAnySlot);
}
