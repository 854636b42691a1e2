/*
 * Covers effects that change with time or from key to key: gradients, lines, trails, particles,
 * position constraints and camera shakes. The timed tests set a fixed frame length and count
 * frames, so each number below follows from frames times step. Bad indices are expected to log an
 * error and carry on, which a small log collector counts within a scope. Settings are changed
 * between steps, and several checks depend on what the steps before them left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraImpulseManager.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PositionConstraint.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Collects the errors logged while it lives.
struct ErrorLog {
    std::vector<std::string> lines;
    int id;
    // The sink holds a pointer to this object. It must stay where it is while registered, and the
    // destructor has to take the sink out or the next log line would write to a dead object.
    ErrorLog() {
        id = Log::AddSink([this](LogLevel level, std::string_view line) {
            // Copied into a string, because the view need not outlive the call.
            if (level == LogLevel::Error) lines.emplace_back(line);
        });
    }
    ~ErrorLog() { Log::RemoveSink(id); }
};

TEST(GradientTest, BlendsKeysInTimeOrder) {
    Gradient gradient;
    // A gradient without keys is plain white.
    EXPECT_EQ(gradient.Evaluate(0.3f), Color::White());
    // Given out of order: kept sorted; times outside 0..1 are clamped.
    gradient.SetKeys({{Color::Blue(), 1.5f}, {Color::Red(), 0.0f}},
                     {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}});
    EXPECT_EQ(gradient.colorKeys().back().time, 1.0f);
    EXPECT_EQ(gradient.alphaKeys()[1].alpha, 0.5f);
    // The blue key at 1.5 now sits at 1, so 0.5 is half way between red and blue. Left at 1.5 it
    // would give only a third of blue.
    Color mid = gradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    // Half way between the alpha keys 0.5 at time 0.5 and 0 at time 1.
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.75f).a, 0.25f);
    EXPECT_EQ(gradient.Evaluate(-1.0f), Color::Red());
    gradient.SetMode(GradientMode::Fixed);
    // Blending would give 0.75 here. In the fixed mode 0.25 lies in the span that ends at 0.5, so
    // that key's alpha counts.
    EXPECT_EQ(gradient.Evaluate(0.25f).a, 0.5f) << "a span takes the key that ends it";
    gradient.SetAlphaKeys({});
    EXPECT_EQ(gradient.Evaluate(0.9f).a, 1.0f) << "no alpha keys: opaque";
}

TEST(LineRendererTest, PointsGradientAndWidth) {
    engine::testing::Harness harness;
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    EXPECT_EQ(line->positionCount(), 3);
    line->SetPosition(1, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    // Growing keeps the points there are and fills the new ones with zero.
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), Vector3::Zero());
    {
        // With four points, 4 is one past the end and -1 before the start. The write is dropped,
        // the read gives zero, and each logs one error; the count after the scope shows that the
        // bad write did not grow the line.
        ErrorLog errors;
        line->SetPosition(4, {9, 9, 9});
        EXPECT_EQ(line->GetPosition(-1), Vector3::Zero());
        EXPECT_EQ(errors.lines.size(), 2u);
    }
    EXPECT_EQ(line->positionCount(), 4);
    line->SetWidthMultiplier(10.0f);
    line->SetWidthCurve(AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f));
    // The curve falls from 1 to 0.5 along the line, and the multiplier of 10 makes that 5 at its
    // end.
    EXPECT_FLOAT_EQ(line->WidthAt(1.0f), 5.0f);
    Gradient g;
    g.SetAlphaKeys({{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}});
    line->SetColorGradient(g);
    EXPECT_EQ(line->colorGradient(), g);
}

// Points are added by distance and dropped by age, two rules that work apart. With 0.1 s frames
// and a life of 0.25 s, the first point is 0.2 s old after the third frame and so still there.
TEST(TrailRendererTest, FollowsTheObjectAndForgetsOldPoints) {
    engine::testing::Harness harness(0.1f);
    GameObject* ball = GameObject::Create("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->SetTime(0.25f);
    trail->SetMinVertexDistance(0.5f);
    for (int i = 0; i < 3; ++i) {
        ball->transform()->SetPosition({static_cast<float>(i), 0, 0});
        harness.Step();
    }
    EXPECT_EQ(trail->GetPositions(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    ball->transform()->SetPosition({2.2f, 0, 0});
    // The ball moved 0.2, less than the 0.5 needed for a new point, while the first point is now
    // 0.3 s old and goes. Two of three are left.
    harness.Step();
    EXPECT_EQ(trail->positionCount(), 2) << "too close for a new point; the oldest timed out";
    trail->SetEmitting(false);
    // Points go on ageing while nothing is emitted, and 0.4 s more is longer than any of them
    // lasts.
    harness.StepFrames(4);
    EXPECT_EQ(trail->positionCount(), 0);
    // The ball has not moved, but with no earlier point to measure from, the first one is set at
    // once.
    trail->SetEmitting(true);
    harness.Step();
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(PropertyBlockTest, OverridesLeaveTheMaterialAlone) {
    engine::testing::Harness harness;
    auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    MaterialPropertyBlock block;
    // Reading from a renderer without overrides must leave the block empty.
    trail->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_BaseColor", Color(1, 0, 0, 0.5f));
    trail->SetPropertyBlock(block);
    block.SetColor("_BaseColor", Color::Blue());  // the renderer kept its own copy
    MaterialPropertyBlock read;
    trail->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_BaseColor"), Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(trail->HasPropertyBlock());
    EXPECT_FALSE(trail->sharedMaterial()->HasProperty("_BaseColor"));
    // Setting an empty block is how overrides are taken off again.
    trail->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(trail->HasPropertyBlock());
}

TEST(ParticleSystemTest, PlaysEmitsStopsAndClearsWithChildren) {
    engine::testing::Harness harness(0.1f);
    GameObject* root = GameObject::Create("Effect");
    auto* effect = root->AddComponent<ParticleSystem>();
    effect->SetRateOverTime(10.0f);
    effect->SetStartLifetime(0.5f);
    GameObject* child = GameObject::Create("Sparks", root->transform());
    // The object is off while the component is added and set up, so that the switch for playing on
    // awake is in place before the object becomes active. On an active object it would come too
    // late to hold the start back.
    child->SetActive(false);
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->SetPlayOnAwake(false);
    child->SetActive(true);
    EXPECT_TRUE(effect->isPlaying()) << "plays when its object becomes active";
    EXPECT_TRUE(sparks->isStopped());

    // At 10 particles a second each 0.1 s frame brings one, so five frames give five.
    harness.StepFrames(5);
    EXPECT_EQ(effect->particleCount(), 5);
    effect->Play();
    EXPECT_TRUE(sparks->isPlaying()) << "play reaches the children";
    // Clearing as well ends the effect at once, with no particles left to wait for.
    effect->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(effect->isStopped());
    EXPECT_EQ(effect->particleCount(), 0);

    effect->Play(false);
    // Three particles are out when emission stops. The six frames further down are 0.6 s, longer
    // than the 0.5 s the youngest can live, so the effect then ends by itself.
    harness.StepFrames(3);
    effect->Stop(false);
    EXPECT_TRUE(effect->isPlaying()) << "stopped emitting, particles still out";
    EXPECT_FALSE(effect->isEmitting());
    harness.StepFrames(6);
    EXPECT_TRUE(effect->isStopped());
    EXPECT_FALSE(effect->IsAlive(false));

    effect->Play(false);
    harness.StepFrames(2);
    effect->Pause(false);
    int held = effect->particleCount();
    harness.StepFrames(10);
    EXPECT_EQ(effect->particleCount(), held) << "a paused effect is frozen";
    // Clearing takes the particles away but does not change the state: a paused effect stays
    // paused.
    effect->Clear(false);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_TRUE(effect->isPaused());
}

// Emission ends with the duration at 0.5 s, but the effect counts as playing while particles are
// out. The last can live until about 0.8 s, and the nine frames reach 0.9 s.
TEST(ParticleSystemTest, OneShotEndsAfterItsDurationAndLifetime) {
    engine::testing::Harness harness(0.1f);
    auto* burst = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    burst->SetLoop(false);
    burst->SetDuration(0.5f);
    burst->SetStartLifetime(0.3f);
    harness.StepFrames(5);
    EXPECT_FALSE(burst->isEmitting());
    EXPECT_TRUE(burst->isPlaying());
    harness.StepFrames(4);
    EXPECT_TRUE(burst->isStopped());
    EXPECT_EQ(burst->particleCount(), 0);
}

TEST(PositionConstraintTest, FollowsWeightedSourcesOnTheDrivenAxes) {
    engine::testing::Harness harness;
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetPosition({1, 2, 3});
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({3, 2, 3});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0.115f, 0});
    auto* constraint = ball->AddComponent<PositionConstraint>();
    // Index 0 of an empty list is accepted and makes the first source; an index further out, as at
    // the end of this test, is an error.
    constraint->SetSource(0, ConstraintSource{hand->transform(), 1.0f});
    harness.Step();
    EXPECT_EQ(ball->transform()->position(), Vector3(0, 0.115f, 0)) << "off until switched on";

    constraint->SetConstraintActive(true);
    harness.Step();
    EXPECT_EQ(ball->transform()->position(), Vector3(1, 2, 3));
    hand->transform()->SetPosition({1, 3, 3});
    harness.Step();
    EXPECT_EQ(ball->transform()->position(), Vector3(1, 3, 3)) << "it follows every frame";

    // The weights 1 and 3 give x = (1 * 1 + 3 * 3) / 4 = 2.5. Both sources have z = 3, and y keeps
    // the ball's own 0 because that axis is not driven.
    constraint->AddSource({other->transform(), 3.0f});
    constraint->SetTranslationAxis(ConstraintAxis::X | ConstraintAxis::Z);
    ball->transform()->SetPosition({0, 0, 0});
    harness.Step();
    EXPECT_EQ(ball->transform()->position(), Vector3(2.5f, 0, 3));

    constraint->SetTranslationAxis(ConstraintAxis::All);
    // Only the hand at (1, 3, 3) is left. The half weight counts from the rest position at the
    // origin, not from where the ball is: from (2.5, 0, 3) it would be (1.75, 1.5, 3), and the
    // ball would creep closer with each frame.
    constraint->SetWeight(0.5f);
    constraint->RemoveSource(1);
    harness.Step();
    EXPECT_EQ(ball->transform()->position(), Vector3(0.5f, 1.5f, 1.5f)) << "half way from rest";

    {
        ErrorLog errors;
        constraint->SetSource(5, {other->transform(), 1.0f});
        EXPECT_EQ(errors.lines.size(), 1u);
    }
    EXPECT_EQ(constraint->sourceCount(), 1);
    // The only source goes away while the constraint is still active. The ball must keep the place
    // it is given and not be drawn to the rest position.
    DestroyImmediate(hand);
    ball->transform()->SetPosition({7, 7, 7});
    harness.Step();
    EXPECT_EQ(ball->transform()->position(), Vector3(7, 7, 7)) << "a source that is gone holds nothing";
}

TEST(CameraImpulseTest, ShakesUnderItsEnvelopeOnItsChannel) {
    engine::testing::Harness harness(0.05f);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0, 10});
    auto* source = ball->AddComponent<CameraImpulseSource>();
    // Full strength from the start for 0.2 s, then 0.2 s of fading, so the shake is over after 0.4
    // s.
    source->SetEnvelope(0.0f, 0.2f, 0.2f);
    source->SetDefaultVelocity({0, -0.5f, 0});
    source->SetDissipationDistance(100.0f);
    source->SetFrequencyGain(0.5f);  // 5 Hz: a step of 0.05 s is a quarter swing
    CameraImpulseManager& shakes = CameraImpulseManager::Current();

    source->GenerateImpulse();
    // The shake is registered with the call itself, before any frame has run.
    EXPECT_EQ(shakes.activeCount(), 1);
    harness.Step();  // 0.05 s in: the top of the swing, full strength
    Vector3 atCamera = shakes.GetImpulseAt({0, 0, 0});
    EXPECT_NEAR(atCamera.y, -0.5f * 0.9f, 1e-4f) << "weakened by 10 m of 100";
    EXPECT_EQ(atCamera.x, 0.0f);
    EXPECT_EQ(shakes.GetImpulseAt({0, 0, 0}, 2), Vector3::Zero()) << "another channel";
    // This point is 190 m from the ball, and the strength has fallen to nothing at 100 m.
    EXPECT_EQ(shakes.GetImpulseAt({0, 0, 200}), Vector3::Zero()) << "beyond its reach";

    harness.StepFrames(4);  // 0.25 s: fading out
    // Measured at the ball itself, where distance takes nothing away. At 0.25 s the swing is at a
    // peak again, 1.25 turns in, so a value below 0.5 comes from the envelope and not from the
    // swing.
    float fading = std::fabs(shakes.GetImpulseAt({0, 0, 10}).y);
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 0.5f);
    // Now 0.45 s in, past the end of the envelope. The count shows that a finished shake is also
    // removed and not just silent.
    harness.StepFrames(4);
    EXPECT_EQ(shakes.GetImpulseAt({0, 0, 10}), Vector3::Zero());
    EXPECT_EQ(shakes.activeCount(), 0);

    source->GenerateImpulse(4.0f);
    harness.Step();
    // Force 4 times the default of 0.5 gives 2, at the top of the swing and without loss by
    // distance.
    EXPECT_NEAR(shakes.GetImpulseAt({0, 0, 10}).y, -2.0f, 1e-4f) << "force scales the default velocity";
}

}  // namespace
