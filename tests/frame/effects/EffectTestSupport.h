#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/testing/Harness.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "support/UiBuild.h"

namespace effecttest {

// Frames of 1/8 s: every time in the traces is exact in binary, at time scale 0.5 too.
constexpr float kFrame = 0.125f;

using test_support::BuildScope;

// Every draw is the same raw number: 0 makes each range draw its lower end, 0xFFFFFFFF its upper end.
class FixedRandom : public engine::RandomSource {
public:
    explicit FixedRandom(std::uint32_t raw) : engine::RandomSource(1u), raw_(raw) {}
    std::uint32_t NextUInt32() override { return raw_; }

private:
    std::uint32_t raw_;
};

// A hand-driven engine at a chosen time scale, with every named curve a straight line from (0, 0) to (1, 1)
// (unless asked for the unconfigured fallback) and random draws pinned to their lower ends.
class EffectWorld {
public:
    explicit EffectWorld(float timeScale = 1.0f, bool linearCurves = true) : harness(kFrame) {
        harness.runtime().SetTimeScale(timeScale);
        engine::Random::SetShared(std::make_shared<FixedRandom>(0u));
        if (linearCurves) {
            BuildScope scope;
            auto* holder = engine::GameObject::Create("Curves")->AddComponent<AnimationCurveHolder>();
            for (CurveTemplates name :
                 {CurveTemplates::BasicConvex, CurveTemplates::BasicConcave, CurveTemplates::BasicJello,
                  CurveTemplates::BasicBAM, CurveTemplates::BasicSmallerBAM, CurveTemplates::BasicPulse,
                  CurveTemplates::PopupAnimation, CurveTemplates::SlightBounce,
                  CurveTemplates::EventSmallerBounce, CurveTemplates::PopupRelease})
                holder->AnimationCurveTemplates.push_back({name, engine::AnimationCurve::Linear(0, 0, 1, 1)});
        }
    }
    ~EffectWorld() { engine::Random::SetShared(nullptr); }
    EffectWorld(const EffectWorld&) = delete;
    EffectWorld& operator=(const EffectWorld&) = delete;

    // A UI element (a RectTransform) at anchored position (0, 0).
    static engine::GameObject* Element(const std::string& name, engine::Transform* parent = nullptr) {
        return test_support::Element(name, parent);
    }
    static engine::RectTransform* Rect(engine::GameObject* go) { return engine::RectTransform::Ensure(go); }
    static engine::Image* AddImage(engine::GameObject* go, engine::Color color = engine::Color::White()) {
        auto* image = go->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }

    void Step(int frames = 1) { harness.StepFrames(frames); }

    engine::testing::Harness harness;
};

}  // namespace effecttest
