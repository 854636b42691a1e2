/*
 * Moves an image's alpha by one step a frame and turns round past a limit on either side of
 * reference_. That reference is read once and kept across enables, so a pulse cut off midway does
 * not shift the centre.
 */
#include "frame/ui/effects/SelfFading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

void SelfFading::Start() {
    started_ = true;
    mainImage = GetComponent<engine::Image>();
    myRect = dynamic_cast<engine::RectTransform*>(transform());
    if (engine::Image* image = mainImage.Get())
        myColor = image->color();
    else
        LogMissing("SelfFading", "image");
    pulsatingSpeed = engine::Random::Range(0.9f * pulsatingSpeed, 1.1f * pulsatingSpeed);
    StartRoutine(RepeatFade());
}

void SelfFading::OnEnable() {
    // The first enable comes before Start, which begins the pulse itself; without this check two
    // would run.
    if (started_) StartRoutine(RepeatFade());
}

engine::Routine SelfFading::RepeatFade() {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    if (!hasReference_) {
        reference_ = Required(mainImage.Get(), "SelfFading", "image").color().a;
        hasReference_ = true;
    }
    bool up = true;
    for (;;) {
        engine::Image& image = Required(mainImage.Get(), "SelfFading", "image");
        float a = image.color().a;
        const float step = engine::Time::deltaTime() * pulsatingSpeed;
        if (up) {
            a += step;
            // With reference 0.5 and deviation 0.4, the first alpha above 0.9 is still written;
            // the next frame goes down.
            if (a > reference_ + refAlphaDeviation) up = false;
        } else {
            a -= step;
            if (a < reference_ - refAlphaDeviation) up = true;
        }
        image.SetColor(engine::Color(myColor.r, myColor.g, myColor.b, a));
        co_await engine::EndOfFrame{};
    }
}
