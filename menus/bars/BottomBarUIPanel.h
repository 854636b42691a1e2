#pragma once

#include "engine/core/Object.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/ui/BaseUIPanel.h"

class BottomBarButton;
class TopBarCareerButton;

// Panel BottomBar: the navigation bar. Its entries hear through OnBottomBarButtonSelected which one the
// player picked, so the others let go of their highlight.
class BottomBarUIPanel : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<TopBarCareerButton> careerButton;

    GenericVoidDelegate<BottomBarButton*> OnBottomBarButtonSelected;

    void TriggerButtonSelected(BottomBarButton* button) { OnBottomBarButtonSelected.NotifyAction(button); }

    void InAnimationFinished() override;
};
