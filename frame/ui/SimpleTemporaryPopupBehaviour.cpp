/*
 * Shows a message and destroys its own object once the scaling effect reports its end. Show sets
 * the text, wakes the container and starts RemoveWhenDone, which polls finishedAnimating.
 */
#include "frame/ui/SimpleTemporaryPopupBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void SimpleTemporaryPopupBehaviour::Show(const std::string& message) {
    if (engine::Label* label = messageText.Get()) label->SetText(message);
    if (SelfScalingUpAndDownOnEntry* scaler = scaleContainer.Get()) {
        engine::GameObject* object = scaler->gameObject();
        if (!object->activeSelf()) object->SetActive(true);
    }
    // Checked after the container is woken, since that may be what makes this object active. On
    // failure the text is already set, but no removal is scheduled.
    if (!isActiveAndEnabled()) {
        engine::Log::Error("Temporary popup '" + gameObject()->name() +
                           "' cannot show: its object is inactive");
        return;
    }
    StartRoutine(RemoveWhenDone());
}

engine::Routine SimpleTemporaryPopupBehaviour::RemoveWhenDone() {
    co_await engine::EndOfFrame{};
    engine::Ref<SelfScalingUpAndDownOnEntry> scaler = scaleContainer;
    // A container that is gone cannot report; the message goes then rather than staying for good.
    co_await engine::WaitUntil{[scaler] {
        SelfScalingUpAndDownOnEntry* s = scaler.Get();
        return s == nullptr || s->finishedAnimating;
    }};
    if (SelfScalingUpAndDownOnEntry* s = scaler.Get()) s->gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}
