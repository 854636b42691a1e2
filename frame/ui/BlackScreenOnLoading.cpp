/*
 * Shows the image on waking and hides it after delaySeconds, looking it up again in case it was
 * destroyed meanwhile.
 */
#include "frame/ui/BlackScreenOnLoading.h"

#include "engine/core/GameObject.h"

void BlackScreenOnLoading::Awake() {
    if (engine::Image* image = imageRef.Get()) image->SetEnabled(true);
    StartRoutine(HideAfterDelay());
}

engine::Routine BlackScreenOnLoading::HideAfterDelay() {
    co_await engine::WaitSeconds{delaySeconds};
    if (engine::Image* image = imageRef.Get()) image->SetEnabled(false);
}
