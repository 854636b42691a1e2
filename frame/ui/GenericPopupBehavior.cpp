/*
 * Sets the captions of a yes/no popup, delays its buttons and drops their listeners.
 */
#include "frame/ui/GenericPopupBehavior.h"

void GenericPopupBehavior::OverrideButtonTexts(const std::string& yesText, const std::string& noText) {
    // The captions are independent: an empty yesText with noText "Later" changes the no button
    // alone.
    if (engine::Label* yes = yesTextRef.Get(); yes && !yesText.empty()) yes->SetText(yesText);
    if (engine::Label* no = noTextRef.Get(); no && !noText.empty()) no->SetText(noText);
}

void GenericPopupBehavior::CleanUp() {
    if (engine::Button* yes = yesAction.Get()) yes->onClick.RemoveAllListeners();
    if (engine::Button* no = noAction.Get()) no->onClick.RemoveAllListeners();
}

void GenericPopupBehavior::OnEnable() {
    BasePopup::OnEnable();
    DelayEnableButton(yesAction.Get());
    DelayEnableButton(noAction.Get());
}
