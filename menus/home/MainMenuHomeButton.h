#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/ui/BaseUIContainer.h"
#include "menus/bars/BottomBarListeners.h"
#include "menus/bars/BottomBarUIPanel.h"
#include "menus/home/MenuEntryGate.h"

class BottomBarButton;

// The central button of the bottom bar: on the home screen it is the play button (the league carousel);
// inside a full-screen menu it is the way home (the top panel's back action). While a menu picked on the
// bar is on its way in, taps on it are ignored.
class MainMenuHomeButton : public engine::Behaviour {
public:
    static constexpr float playTextAnimationDuration = 0.15f;

    // Scene data.
    engine::Ref<engine::GameObject> playBGContainer;
    engine::Ref<engine::GameObject> playContainer;
    engine::Ref<engine::GameObject> playTextContainer;
    engine::Ref<engine::GameObject> mainBGContainer;
    engine::Ref<engine::GameObject> mainContainer;
    engine::Ref<BottomBarUIPanel> bottomBar;
    engine::Ref<engine::Animator> myAnimator;

    bool shouldOpenGame = true;
    bool acceptInput = true;

    void OnClick();
    void UpdateState();
    void AnimatePlayText(bool show);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnBottomBarButtonSelected(BottomBarButton* button);
    void OnBottomBarPanelMoved(UIPanel panel);

    MenuEntryGate gate_;
    BottomBarListeners listeners_;
};
