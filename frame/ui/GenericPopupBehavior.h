#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/BasePopup.h"

// The yes/no question. Both answers are delayed each time the popup is enabled, so a tap meant for the
// screen below cannot answer it.
class GenericPopupBehavior : public BasePopup {
public:
    engine::Ref<engine::Label> titleRef;
    engine::Ref<engine::Label> description;
    engine::Ref<engine::Button> yesAction;
    engine::Ref<engine::Label> yesTextRef;
    engine::Ref<engine::Button> noAction;
    engine::Ref<engine::Label> noTextRef;

    // Replaces each caption that is given and not empty.
    void OverrideButtonTexts(const std::string& yesText, const std::string& noText);
    void CleanUp() override;

protected:
    void OnEnable() override;
};
