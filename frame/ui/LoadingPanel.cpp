/*
 * Counts pending requests and fades a spinner overlay in and out. RequestShow only raises the
 * count; Update adds up the waiting time and shows the panel, and the RequestHide that brings the
 * count to zero hides it. The isActive flag is shared by all paths, so a visible panel is not
 * shown again.
 */
#include "frame/ui/LoadingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

void LoadingPanel::Awake() {
    neededCallsNum = 0;
    if (isActive) {
        isActive = false;
        Hide();
    }
}

void LoadingPanel::RequestShow() {
    ++neededCallsNum;
}

void LoadingPanel::RequestHide() {
    // Stops at zero, so a surplus hide cannot swallow a later request.
    if (neededCallsNum > 0) --neededCallsNum;
    if (neededCallsNum == 0 && isActive) {
        timePast = 0.0f;
        isActive = false;
        Hide();
    }
}

void LoadingPanel::ShowPanel() {
    if (isActive) return;
    isActive = true;
    Show();
}

void LoadingPanel::ClosePanel() {
    if (!isActive) return;
    isActive = false;
    Hide();
}

void LoadingPanel::Update() {
    if (neededCallsNum <= 0) return;
    timePast += engine::Time::deltaTime();
    // Counting from zero with frames of 0.25 seconds, the default limit of 1 second is reached in
    // the fourth frame.
    if (timePast >= timeNeededToAppear && !isActive) {
        isActive = true;
        Show();
    }
}

void LoadingPanel::Show() {
    if (engine::CanvasGroup* root = containerGO.Get()) {
        // A fade-out still running would pull the alpha back to 0 and switch the object off when
        // it ends.
        engine::Tweens::Kill(root);
        if (!root->gameObject()->activeSelf()) root->gameObject()->SetActive(true);
        engine::UiTweens::Fade(root, 1.0f, showHideAnimationDuration);
    }
    if (engine::Transform* s = spinner.Get()) {
        engine::Tweens::Kill(s);
        s->SetLocalRotation(engine::Quaternion::Identity());
        // Speed-based: one full turn takes 360 / spinnerSpeed seconds; each loop goes on from the last.
        engine::Tweens::LocalRotate(s, engine::Vector3(0.0f, 0.0f, -360.0f), 360.0f / spinnerSpeed)
            .SetRelative(true)
            .SetEase(engine::Ease::OutCubic)
            .SetLoops(-1, engine::LoopType::Incremental);
    }
}

void LoadingPanel::Hide() {
    if (engine::CanvasGroup* root = containerGO.Get()) {
        engine::Tweens::Kill(root);
        engine::Ref<engine::CanvasGroup> rootRef(root);
        // The fade outlasts this call, so the panel is looked up again when it ends.
        engine::UiTweens::Fade(root, 0.0f, showHideAnimationDuration).OnComplete([rootRef] {
            if (engine::CanvasGroup* r = rootRef.Get()) r->gameObject()->SetActive(false);
        });
    }
    if (engine::Transform* s = spinner.Get()) engine::Tweens::Kill(s);
}
