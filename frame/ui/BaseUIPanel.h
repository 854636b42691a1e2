#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "frame/sound/SoundType.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/UIPanelAnimation.h"
#include "frame/ui/UIPanelOptions.h"

// A menu or dialog panel of a scene, opened and closed by the scene's BaseUIContainer. The panel's visible
// root (container) is off while it is hidden; its in- and out-animations play its UIPanelAnimation parts side
// by side on unscaled time, so panels also animate while the game is paused.
//
// Derived panels override the hooks below; the base versions are empty except OnCloseButtonClick.
class BaseUIPanel : public engine::Behaviour {
public:
    enum class BottomCloseButtonStyle { RoundX = 0, BackBar = 1 };

    struct OverlayOptions {
        bool showUIContainerOverlay = false;
        bool closePanelOnOverlayClick = true;
        bool showOverlayBottomCloseButton = false;
        BottomCloseButtonStyle bottomCloseButtonStyle = BottomCloseButtonStyle::RoundX;
    };

    struct SoundOptions {
        bool playSounds = false;
        SoundType inSoundType = SoundType::UIPanelIn;
        SoundType outSoundType = SoundType::UiPanelOut;
        float volume = 0.5f;
        float delay = 0.05f;
    };

    using AnimationCallback = std::function<void()>;

    // Scene data.
    UIPanel myPanelType = UIPanel::None;
    std::vector<engine::Ref<UIPanelAnimation>> animations;
    OverlayOptions overlayOptions;
    engine::Ref<engine::GameObject> container;  // the visible root
    SoundOptions soundOptions;
    bool isMainScreenPanel = true;

    // Set when the in-animation starts, cleared when the out-animation starts.
    bool isShowing = false;

    bool IsMainScreenPanel() const { return isMainScreenPanel; }
    bool useIndependentUpdate() const { return true; }

    // Called by the container only. The callback runs once the animation is over (at once without one).
    void DoInAnimation(AnimationCallback callback, UIPanelOptionsPtr options);
    void DoOutAnimation(AnimationCallback callback);
    void KillAnimations();

    // Bound to the panel's close buttons: closes this panel, animated.
    virtual void OnCloseButtonClick();

    // Closes every open panel but this one and the given ones; returns the open ids (less this panel's),
    // the stack to restore later with ReopenStack.
    std::vector<UIPanel> CloseAllPanelsExcept(std::vector<UIPanel> panelsToExclude);
    std::vector<UIPanel> CloseAllPanelsExceptMeAnd(const std::vector<UIPanel>& panelsToExclude);
    std::vector<UIPanel> CloseAllPanelsExceptMe();
    void ReopenStack(const std::vector<UIPanel>* previousMenuStack);

    // Hooks, in the order the panel framework knows them.
    virtual void OnAwake() {}
    virtual void InAnimationFinished() {}
    virtual void OutAnimationFinished() {}
    virtual void Init(UIPanelOptionsPtr options) { (void)options; }
    virtual void Cleanup() {}
    virtual void Reset() {}
    virtual void EscapeButtonAction() {}
    virtual void OnPanelClosed() {}
    virtual void OnPanelAboveClosed(BaseUIPanel* previousPanel) { (void)previousPanel; }

protected:
    // A new panel starts hidden: root off, not showing; then OnAwake.
    void Awake() final;
    // Derived panels that override this call the base version.
    void OnDestroy() override;

private:
    std::vector<UIPanelAnimation*> LiveAnimations() const;
    // A show that starts while the close animation still runs (or the other way round) first lets the
    // running animation finish at once, so its callback and events are never lost or raised late.
    void FinishRunningSequences();
    void PlaySound(SoundType sound) const;

    engine::Sequence inSequence_;
    engine::Sequence outSequence_;
};
