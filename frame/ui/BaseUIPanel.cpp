/*
 * Runs a panel's show and close as tween sequences and offers helpers that close the other panels
 * and bring them back. BaseUIContainer calls DoInAnimation and DoOutAnimation; each first
 * completes a sequence still running, then switches isShowing, joins the parts' tweens and reports
 * through the callback. The container root is turned on before the in-animation and off only after
 * the out-animation. Requests that start at the panel go back through BaseUIContainer, so its list
 * of open panels stays in step.
 */
#include "frame/ui/BaseUIPanel.h"

#include <algorithm>
#include <utility>

#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"
#include "frame/ui/BaseUIContainer.h"

void BaseUIPanel::Awake() {
    // Starting values are taken before the root is turned off and before OnAwake lets a derived
    // panel change anything.
    for (UIPanelAnimation* animation : LiveAnimations()) animation->TakeStartingValues();
    if (engine::GameObject* root = container.Get(); root && root->activeSelf()) root->SetActive(false);
    isShowing = false;
    OnAwake();
}

void BaseUIPanel::OnDestroy() {
    inSequence_.Kill();
    outSequence_.Kill();
    KillAnimations();
}

std::vector<UIPanelAnimation*> BaseUIPanel::LiveAnimations() const {
    std::vector<UIPanelAnimation*> live;
    for (const auto& animation : animations)
        if (UIPanelAnimation* a = animation.Get()) live.push_back(a);
    return live;
}

void BaseUIPanel::KillAnimations() {
    for (UIPanelAnimation* animation : LiveAnimations()) animation->KillAnimations();
}

void BaseUIPanel::FinishRunningSequences() {
    // Copies: completing runs callbacks that may start new sequences on this panel.
    if (engine::Sequence running = inSequence_; running.IsActive()) running.Kill(true);
    if (engine::Sequence running = outSequence_; running.IsActive()) running.Kill(true);
}

void BaseUIPanel::PlaySound(SoundType sound) const {
    SoundManager* sounds = SoundManager::instance();
    if (sounds == nullptr) return;
    SoundManager::SoundOptions options;
    options.soundId = sound;
    options.volume = soundOptions.volume;
    options.delay = soundOptions.delay;
    sounds->PlaySound(options);
}

// Init gets the options while the root is still off on a normal show, so content can be filled in
// before it becomes visible.
void BaseUIPanel::DoInAnimation(AnimationCallback callback, UIPanelOptionsPtr options) {
    // Has to come first: completing an out-animation turns the root off and calls Reset, which
    // would undo the new show if it happened later.
    FinishRunningSequences();
    // Already shown: the callback still runs, so the caller's wait ends, but Init is not called
    // and the options are dropped.
    if (isShowing) {
        if (callback) callback();
        return;
    }
    Init(std::move(options));
    KillAnimations();
    isShowing = true;
    if (engine::GameObject* root = container.Get(); root && !root->activeSelf()) root->SetActive(true);

    std::vector<UIPanelAnimation*> parts = LiveAnimations();
    // Without parts everything finishes inside this call, and no sound is played.
    if (parts.empty()) {
        InAnimationFinished();
        if (callback) callback();
        return;
    }
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetUpdate(true).SetTarget(this);
    for (UIPanelAnimation* part : parts) {
        engine::TweenHandle tween = part->GetInAnimation();
        // Every tween starts at time zero, so the longest one sets the length: parts of 0.2 and
        // 0.5 seconds finish after 0.5.
        if (tween.IsActive()) sequence.Insert(0.0f, tween);
    }
    engine::Ref<BaseUIPanel> self(this);
    sequence.OnComplete([self, callback = std::move(callback)] {
        BaseUIPanel* panel = self.Get();
        if (panel == nullptr) return;
        // Cleared before the hook and the callback, since either may start a new animation whose
        // sequence must not be overwritten here.
        panel->inSequence_ = engine::Sequence();
        panel->InAnimationFinished();
        if (callback) callback();
    });
    inSequence_ = sequence;
    if (soundOptions.playSounds) PlaySound(soundOptions.inSoundType);
}

void BaseUIPanel::DoOutAnimation(AnimationCallback callback) {
    FinishRunningSequences();
    if (!isShowing) {
        if (callback) callback();
        return;
    }
    // Cleanup runs as the close begins, with the root still on; Reset waits until the root is off,
    // so its changes are not seen. A panel that is not showing gets neither.
    Cleanup();
    KillAnimations();
    isShowing = false;

    std::vector<UIPanelAnimation*> parts = LiveAnimations();
    if (parts.empty()) {
        if (engine::GameObject* root = container.Get()) root->SetActive(false);
        Reset();
        OutAnimationFinished();
        if (callback) callback();
        return;
    }
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetUpdate(true).SetTarget(this);
    for (UIPanelAnimation* part : parts) {
        engine::TweenHandle tween = part->GetOutAnimation();
        if (tween.IsActive()) sequence.Insert(0.0f, tween);
    }
    engine::Ref<BaseUIPanel> self(this);
    sequence.OnComplete([self, callback = std::move(callback)] {
        BaseUIPanel* panel = self.Get();
        if (panel == nullptr) return;
        panel->outSequence_ = engine::Sequence();
        if (engine::GameObject* root = panel->container.Get()) root->SetActive(false);
        panel->Reset();
        panel->OutAnimationFinished();
        if (callback) callback();
    });
    outSequence_ = sequence;
    if (soundOptions.playSounds) PlaySound(soundOptions.outSoundType);
}

void BaseUIPanel::OnCloseButtonClick() {
    if (BaseUIContainer* c = BaseUIContainer::instance()) c->ClosePanel(myPanelType, false);
}

// This panel stays open only if panelsToExclude names it, as CloseAllPanelsExceptMeAnd arranges.
// The other excluded ids remain in the returned stack, which does no harm on reopening because
// ShowPanel ignores panels that are open.
std::vector<UIPanel> BaseUIPanel::CloseAllPanelsExcept(std::vector<UIPanel> panelsToExclude) {
    BaseUIContainer* c = BaseUIContainer::instance();
    if (c == nullptr) return {};
    // Read before closing, because ClosePanel takes panels off the list at once.
    std::vector<UIPanel> stack = c->GetActivePanels();
    std::erase(stack, myPanelType);
    c->CloseAllExcept(panelsToExclude);
    return stack;
}

std::vector<UIPanel> BaseUIPanel::CloseAllPanelsExceptMeAnd(const std::vector<UIPanel>& panelsToExclude) {
    std::vector<UIPanel> excluded{myPanelType};
    excluded.insert(excluded.end(), panelsToExclude.begin(), panelsToExclude.end());
    return CloseAllPanelsExcept(std::move(excluded));
}

std::vector<UIPanel> BaseUIPanel::CloseAllPanelsExceptMe() {
    BaseUIContainer* c = BaseUIContainer::instance();
    if (c == nullptr) return {};
    std::vector<UIPanel> stack = c->GetActivePanels();
    std::erase(stack, myPanelType);
    c->CloseAllExcept(myPanelType);
    return stack;
}

void BaseUIPanel::ReopenStack(const std::vector<UIPanel>* previousMenuStack) {
    if (previousMenuStack == nullptr) return;
    if (BaseUIContainer* c = BaseUIContainer::instance()) c->ReopenPanelStack(*previousMenuStack);
}
