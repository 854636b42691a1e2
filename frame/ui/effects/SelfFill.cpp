/*
 * Drives the image's fill amount from start to end in repeated passes. With a positive
 * delayBetween, each pass is followed by a hold at end, a return to start and a fade-in that runs
 * as its own routine, while alpha_ keeps the image's alpha in case that fade is cut short.
 */
#include "frame/ui/effects/SelfFill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "frame/coroutines/CoroutineUtils.h"

engine::Image& SelfFill::FillImage() {
    return Required(myImage.Get(), "SelfFill", "image");
}

void SelfFill::OnEnable() {
    myImage = GetComponent<engine::Image>();
    if (inverse) {
        start = 1.0f;
        end = 0.0f;
    }
    StartRoutine(WaitAndDoFill());
}

void SelfFill::RestoreAlphaIfFading() {
    if (fadeIn_.IsRunning()) alpha_.Restore();
}

void SelfFill::OnDisable() {
    RestoreAlphaIfFading();
}

void SelfFill::Stop() {
    // The check asks whether fadeIn_ is running, so it has to come before the routines are
    // stopped.
    RestoreAlphaIfFading();
    StopAllRoutines();
    if (engine::Image* image = myImage.Get()) image->SetFillAmount(end);
}

engine::Routine SelfFill::WaitAndDoFill() {
    FillImage().SetFillAmount(inverse ? end : start);
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    for (;;) {
        bool tookTime = false;
        for (float t = 0.0f; t < duration; t += engine::Time::deltaTime()) {
            FillImage().SetFillAmount(start + t * (end - start) / duration);
            co_await engine::EndOfFrame{};
            tookTime = true;
        }
        FillImage().SetFillAmount(end);
        if (delayBetween > 0.0f) {
            // The fade-in is taken out of the pause: a delayBetween of 1 gives 0.7 seconds of hold
            // and 0.3 of fading. At 0.3 or less there is no hold.
            if (delayBetween - kFadeInSeconds > 0.0f)
                co_await engine::WaitSeconds{delayBetween - kFadeInSeconds};
            engine::Image& image = FillImage();
            image.SetFillAmount(start);
            alpha_.Take(&image);
            fadeIn_ =
                StartRoutine(CoroutineUtils::FadeGraphic(&image, kFadeInSeconds, 0.0f, image.color().a));
            co_await engine::WaitSeconds{kFadeInSeconds};
        } else if (!tookTime) {
            // A pass of no length still takes a frame, so a zero duration cannot spin inside one frame.
            co_await engine::EndOfFrame{};
        }
    }
}
