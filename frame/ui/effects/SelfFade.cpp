#include "frame/ui/effects/SelfFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

void SelfFade::OnEnable() {
    myImage = GetComponent<engine::Image>();
    StartRoutine(WaitAndDoSelfFade(color1, color2));
}

engine::Routine SelfFade::WaitAndDoSelfFade(engine::Color start, engine::Color end) {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    // Up phases go toward `end`, down phases back toward `start`; each begins from the colour reached.
    for (bool up = true;; up = !up) {
        // Checked here as well: a phase that fails at once would otherwise be followed by the next one
        // inside the same frame, without end.
        Required(myImage.Get(), "SelfFade", "image");
        const float length =
            up && flexible ? engine::Random::Range(0.3f * duration, 2.0f * duration) : duration;
        engine::Routine phase = DoPhase(up ? end : start, length);
        co_await std::move(phase);
        if (delayBetween > 0.0f) co_await engine::WaitSeconds{delayBetween};
    }
}

engine::Routine SelfFade::DoPhase(engine::Color target, float length) {
    const engine::Color current = Required(myImage.Get(), "SelfFade", "image").color();
    auto write = [&](float f) {
        engine::Image& image = Required(myImage.Get(), "SelfFade", "image");
        engine::Color color = image.color();
        if (fadeColour) {
            color.r = current.r + (target.r - current.r) * f;
            color.g = current.g + (target.g - current.g) * f;
            color.b = current.b + (target.b - current.b) * f;
        }
        if (fadeAlpha) color.a = current.a + (target.a - current.a) * f;
        image.SetColor(color);
    };
    if (!(length > 0.0f)) {
        write(1.0f);
        co_await engine::EndOfFrame{};
        co_return;
    }
    // The last frame of a phase stops short of the target; the next phase starts from there.
    for (float t = 0.0f; t < length; t += engine::Time::deltaTime()) {
        write(engine::Mathf::Clamp01(t / length));
        co_await engine::EndOfFrame{};
    }
}
