/*
 * Clears the listeners from the OK button when the popup is cleaned up.
 */
#include "frame/ui/SimplePopupBehaviour.h"

void SimplePopupBehaviour::CleanUp() {
    if (engine::Button* ok = okAction.Get()) ok->onClick.RemoveAllListeners();
}
