#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

class UIInputBlocker;

// A light dialog copied from a template into the popup canvas: its body scales up and its dimming layer fades
// in, and once closed it hides itself again and is destroyed (or only switched off, to be reused). Show and
// hide effects run on the popup's own object, on the clocks of CoroutineUtils, so they stop while the game is
// paused and end with the object.
//
// Every close runs each action at most once: a close by the close button, by a tap on the overlay or by a
// caller runs the dismiss action; a close from an answer button runs only that button's actions.
class BasePopup : public engine::Behaviour {
public:
    enum class AnimationType { Symmetrical = 0, LeftRight = 1 };
    enum class State { Initialised, Showing, Shown, Closing, Closed };
    using Callback = std::function<void()>;

    struct Screen {
        static int width();
        static int height();
    };
    static void EmptyAction() {}

    // Template data.
    engine::Ref<engine::GameObject> mainPanel;  // the body that scales
    engine::Ref<engine::Button> overlay;        // the dimming layer; may be absent
    bool skipOverlayFade = false;
    engine::Ref<engine::Button> closeButton;  // may be absent
    bool skipPanelAnimation = false;
    bool skipObjectEffects = false;  // kept for the templates; the popup logic does not read it
    bool overlayDismissesPopUp = false;
    float showAnimationTime = 0.3f;
    float hideAnimationTime = 0.15f;
    float delayButtonTime = 0.5f;
    AnimationType animationType = AnimationType::Symmetrical;

    // Given at Initialize.
    engine::Ref<engine::Canvas> activeCanvas;
    bool hideOnClose = false;
    Callback dismissAction;

    bool ShowOnInitialize() const { return showOnInitialize_; }
    void SetShowOnInitialize(bool value) { showOnInitialize_ = value; }

    virtual void CleanUp() = 0;
    virtual void OnShowAnimationFinished() {}
    // Closes the popup (see the class comment); a second call while closing does nothing.
    virtual void DisableObject();
    virtual void Initialize(engine::Canvas* i_activeCanvas, Callback i_dismissAction, bool onlyHide);
    virtual void ShowAfterInitialize();

    // Body and overlay off (hide) or on.
    void HidePopup(bool hide);
    // Disabled now, enabled again after the show time plus delayButtonTime, so a tap meant for the screen
    // below does not answer the popup by accident.
    void DelayEnableButton(engine::Button* button);

    // For the factory's answer buttons: closes without the dismiss action.
    void CloseFromAnswer();

    // The input block the factory took for this popup. A popup releases only a block it holds, once; closing
    // or destroying the popup releases it too, so a closed popup never leaves input blocked.
    void HoldInputBlock(UIInputBlocker* blocker, const engine::Component* source);
    void ReleaseInputBlock();
    bool HoldsInputBlock() const;

    State state() const { return state_; }

    // What the log says of this popup (UiLog): its kind and its title and message, given as markup. Set by
    // the factory before Initialize; each show, each answer and a close without an answer are then logged.
    void DescribeForLog(std::string kind, std::string_view title, std::string_view message);
    // The answer button the player took ("OK", "yes", ...), logged before its action runs.
    void LogAnswer(std::string_view answer) const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine OverlaySetUp();
    engine::Routine ShowRoutine();
    engine::Routine ShowEffects();
    engine::Routine CloseButtonIn(float duration);
    engine::Routine HideRoutine();
    engine::Routine HideEffects();
    engine::Routine DelayedEnable(engine::Ref<engine::Button> button, float seconds);
    engine::Routine ScaleBody(float duration, float from, float to, bool showing);
    void FinishClose();
    engine::Graphic* OverlayGraphic() const;

    bool showOnInitialize_ = true;
    bool answered_ = false;
    State state_ = State::Initialised;
    engine::Ref<UIInputBlocker> heldBlocker_;
    engine::Ref<engine::Component> heldSource_;
    bool holdsBlock_ = false;
    std::string logKind_;  // empty: not described, nothing logged
    std::string logTitle_;
    std::string logMessage_;
};
