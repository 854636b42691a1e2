#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

// The request-counted loading overlay: a spinner on a dimmed layer. It shows only once requests have been
// pending for timeNeededToAppear seconds (so quick requests never flash it) and hides when the last one ends.
class LoadingPanel : public engine::Behaviour {
public:
    static constexpr float spinnerSpeed = 250.0f;  // degrees per second

    // Scene data.
    float timeNeededToAppear = 1.0f;
    engine::Ref<engine::CanvasGroup> containerGO;  // the panel's root; its alpha is faded
    engine::Ref<engine::Transform> spinner;
    float showHideAnimationDuration = 0.1f;

    void RequestShow();
    void RequestHide();
    // At once, without touching the count.
    void ShowPanel();
    void ClosePanel();

    int neededCalls() const { return neededCallsNum; }
    bool IsActive() const { return isActive; }
    float TimePast() const { return timePast; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Show();
    void Hide();

    int neededCallsNum = 0;
    bool isActive = false;
    float timePast = 0.0f;
};
