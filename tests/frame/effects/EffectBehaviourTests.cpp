// What the effects do beyond their plain timing: turning points, pauses, stops, switching off and on,
// random draws, configuration holes and the guards that keep a bad setting from freezing a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Guid.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/sound/SoundsConfig.h"
#include "frame/ui/effects/RayBackground.h"
#include "frame/ui/effects/ScaleToTarget.h"
#include "frame/ui/effects/SelfCloseOnClick.h"
#include "frame/ui/effects/SelfFade.h"
#include "frame/ui/effects/SelfFadeOnEntry.h"
#include "frame/ui/effects/SelfFading.h"
#include "frame/ui/effects/SelfFill.h"
#include "frame/ui/effects/SelfRotating.h"
#include "frame/ui/effects/SelfRotatingOneWay.h"
#include "frame/ui/effects/SelfScaleOnEntry.h"
#include "frame/ui/effects/SelfScaling.h"
#include "frame/ui/effects/SelfScalingOnCurve.h"
#include "frame/ui/effects/SelfTranslateBackForth.h"
#include "frame/ui/effects/SelfTranslateOnEntry.h"
#include "frame/ui/effects/SelfTranslateWithOriginalRT.h"
#include "frame/ui/effects/WiggleBehaviour.h"

using namespace engine;
using effecttest::BuildScope;
using effecttest::EffectWorld;
using effecttest::FixedRandom;

namespace {

// Euler angles come back between 0 and 360, so a swing to the left would read as 350. Angles above
// 180 have a full turn taken off, which makes 350 into -10 and lets the tests compare both sides
// of zero.
float SignedZ(const Transform* t) {
    float z = t->eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// One frame of this world lasts 0.125 s, so eight frames make a second; the expected values below
// are built on that. Unless a test calls DrawUpperEnds, random ranges yield their lower end.
class EffectTest : public ::testing::Test {
protected:
    // Every random range draws its upper end from here on.
    static void DrawUpperEnds() { Random::SetShared(std::make_shared<FixedRandom>(0xFFFFFFFFu)); }

    void Step(int frames = 1) { world.Step(frames); }

    EffectWorld world;
};

// ------------------------------------------------------------------------------------------------ fades

TEST_F(EffectTest, SelfFadeDrawsALengthOnlyForThePhasesTowardColor2) {
    // Has to come before the component is built, because the first phase draws its length as soon
    // as the effect starts.
    DrawUpperEnds();  // flexible phases last 2 x duration
    GameObject* go = EffectWorld::Element("badge");
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go, Color(0, 0, 0, 0));
        auto* fade = go->AddComponent<SelfFade>();
        fade->color1 = Color(0, 0, 0, 0);
        fade->color2 = Color(1, 1, 1, 1);
        fade->duration = 1.0f;
        fade->flexible = true;
    }
    // The alpha before any frame goes in first, so index n is the value after frame n. The phases
    // then end at frames 16, 24 and 40: two seconds, one second, two seconds.
    std::vector<float> alpha{image->color().a};
    for (int frame = 1; frame <= 41; ++frame) {
        Step();
        alpha.push_back(image->color().a);
    }
    EXPECT_NEAR(alpha[8], 0.5f, 1e-5f) << "toward color2 over two seconds";
    EXPECT_NEAR(alpha[15], 15.0f / 16.0f, 1e-5f);
    EXPECT_EQ(alpha[16], alpha[15]) << "the way back begins where the first phase stopped";
    EXPECT_LT(alpha[17], alpha[16]);
    EXPECT_LT(alpha[23], alpha[22]);
    EXPECT_EQ(alpha[24], alpha[23]) << "the way back lasts duration, one second, without a draw";
    EXPECT_GT(alpha[25], alpha[24]);
    EXPECT_GT(alpha[39], alpha[38]) << "the next phase toward color2 draws two seconds again";
    EXPECT_EQ(alpha[40], alpha[39]);
}

TEST_F(EffectTest, SelfFadeCanLeaveTheColourOrTheAlphaAlone) {
    // The scope lives on the heap so that it can be closed by the delete below while the pointers
    // declared after it stay visible. The effects must not run before their flags are set.
    BuildScope* scope = new BuildScope;
    GameObject* a = EffectWorld::Element("alphaOnly");
    Image* alphaOnly = EffectWorld::AddImage(a, Color(0.2f, 0.4f, 0.6f, 0));
    auto* fadeA = a->AddComponent<SelfFade>();
    fadeA->color2 = Color(1, 1, 1, 1);
    fadeA->fadeColour = false;
    GameObject* c = EffectWorld::Element("colourOnly");
    Image* colourOnly = EffectWorld::AddImage(c, Color(0, 0, 0, 0.3f));
    auto* fadeC = c->AddComponent<SelfFade>();
    fadeC->color2 = Color(1, 1, 1, 1);
    fadeC->fadeAlpha = false;
    delete scope;
    // Four frames are half a second, half of the phase. The faded channels stand at 0.5, while the
    // channels switched off keep the values the images were built with: 0.2, 0.4, 0.6 for one and
    // an alpha of 0.3 for the other.
    Step(4);
    EXPECT_EQ(alphaOnly->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(colourOnly->color(), Color(0.5f, 0.5f, 0.5f, 0.3f));
}

TEST_F(EffectTest, SelfFadeOfNoDurationFlipsEveryFrameInsteadOfSpinning) {
    GameObject* go = EffectWorld::Element("badge");
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go, Color(0, 0, 0, 0));
        auto* fade = go->AddComponent<SelfFade>();
        fade->color1 = Color(0, 0, 0, 0);
        fade->color2 = Color(1, 1, 1, 1);
        fade->duration = 0.0f;
    }
    // The first phase is already over when the scope closes, before any frame has run. After that
    // each frame completes exactly one phase; a loop that did not yield between phases of zero
    // length would hang here.
    EXPECT_EQ(image->color().a, 1.0f);
    Step();
    EXPECT_EQ(image->color().a, 0.0f);
    Step();
    EXPECT_EQ(image->color().a, 1.0f);
}

TEST_F(EffectTest, SelfFadeOnEntryKeepsEachGraphicsOwnAlphaAndHonoursEveryTime) {
    GameObject* panel = EffectWorld::Element("panel");
    Image* back;
    Image* half;
    {
        BuildScope scope;
        back = EffectWorld::AddImage(panel);
        half = EffectWorld::AddImage(EffectWorld::Element("half", panel->transform()), Color(1, 1, 1, 0.5f));
        auto* fade = panel->AddComponent<SelfFadeOnEntry>();
        fade->duration = 0.5f;
        fade->everyTime = false;
    }
    // Two of the four frames of the fade have passed, so each graphic is at half of its own alpha:
    // 0.5 of 1 and 0.25 of 0.5. A fade to a common alpha of 1 would give both the same value.
    Step(2);
    EXPECT_FLOAT_EQ(back->color().a, 0.5f);
    EXPECT_FLOAT_EQ(half->color().a, 0.25f);
    Step(4);
    EXPECT_EQ(back->color().a, 1.0f);
    EXPECT_EQ(half->color().a, 0.5f) << "half transparent stays half transparent";
    panel->SetActive(false);
    panel->SetActive(true);
    // Checked before stepping: an entry that started a fade would already have pulled the alpha
    // down at this point.
    EXPECT_EQ(back->color().a, 1.0f) << "only the first entry fades";
    Step();
    EXPECT_EQ(back->color().a, 1.0f);
}

TEST_F(EffectTest, AnEntryFadeCutShortPutsTheAlphasBack) {
    GameObject* panel = EffectWorld::Element("panel");
    Image* back;
    Image* half;
    {
        BuildScope scope;
        back = EffectWorld::AddImage(panel);
        half = EffectWorld::AddImage(EffectWorld::Element("half", panel->transform()), Color(1, 1, 1, 0.5f));
        panel->AddComponent<SelfFadeOnEntry>()->duration = 0.5f;
    }
    Step();
    ASSERT_FLOAT_EQ(back->color().a, 0.25f);
    // Switching off has to restore the alphas at once. Otherwise the next entry would take 0.25 as
    // the graphic's own alpha and fade up to that, leaving the panel faint for good.
    panel->SetActive(false);  // the panel closes in the middle of the fade
    EXPECT_EQ(back->color().a, 1.0f);
    EXPECT_EQ(half->color().a, 0.5f);
    panel->SetActive(true);
    Step(6);
    EXPECT_EQ(back->color().a, 1.0f) << "not the quarter it had when it was cut short";
    EXPECT_EQ(half->color().a, 0.5f);
}

TEST_F(EffectTest, SelfFadingStartsAgainAroundItsFirstReferenceAfterASwitchOff) {
    GameObject* go = EffectWorld::Element("glow");
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go, Color(1, 1, 1, 0.5f));
        go->AddComponent<SelfFading>()->delay = 0.0f;
    }
    Step(3);
    const float cutAt = image->color().a;
    // From 0.5 the pulse has made four steps of 0.1125, one more than the frames stepped here,
    // which gives 0.95 and is just past its upper turning point of 0.9.
    ASSERT_NEAR(cutAt, 0.95f, 1e-4f);
    go->SetActive(false);
    go->SetActive(true);
    Step(2);
    EXPECT_NE(image->color().a, cutAt) << "the pulse runs again";
    float highest = 0.0f;
    float lowest = 1.0f;
    // One way from 0.1 to 0.9 takes about eight frames, so 40 frames cover at least two full
    // pulses and both turning points are met. Had the reference been read again at 0.95, the
    // lowest value would stay near 0.55.
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        highest = std::max(highest, image->color().a);
        lowest = std::min(lowest, image->color().a);
    }
    // Still turning at 0.5 +- 0.4 (overshooting by less than one step of 0.1125), not around 0.95.
    EXPECT_LT(highest, 1.02f);
    EXPECT_GT(lowest, -0.02f);
    EXPECT_LT(lowest, 0.1f);
}

// ------------------------------------------------------------------------------------------------ fills

TEST_F(EffectTest, SelfFillHoldsTheEndThenFadesBackInAtItsStartValue) {
    GameObject* go = EffectWorld::Element("bar");
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go);
        auto* fill = go->AddComponent<SelfFill>();
        fill->delay = 0.0f;
        fill->delayBetween = 1.0f;
    }
    // The bar fills in one second, which is eight frames. The pause of 1.0 s after it is made up
    // of 0.7 s at the end value and 0.3 s of fading in.
    Step(8);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    for (int frame = 9; frame <= 13; ++frame) {
        Step();
        EXPECT_EQ(image->fillAmount(), 1.0f) << "holding for 0.7 s, frame " << frame;
        EXPECT_EQ(image->color().a, 1.0f);
    }
    // The hold runs out within this frame, and the fade counts the frame in full: 0.125 / 0.3 =
    // 0.41667. Two frames later it has passed 0.3 s and the alpha is held at 1.
    Step();  // frame 14: 0.75 s after the end
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_NEAR(image->color().a, 0.41667f, 1e-4f);
    Step(2);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(image->color().a, 1.0f);
    Step();
    EXPECT_EQ(image->fillAmount(), 0.125f) << "the next pass";
}

TEST_F(EffectTest, SelfFillCutShortInItsFadeKeepsTheImagesAlpha) {
    GameObject* go = EffectWorld::Element("bar");
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go);
        auto* fill = go->AddComponent<SelfFill>();
        fill->delay = 0.0f;
        fill->delayBetween = 1.0f;
    }
    Step(14);
    ASSERT_NEAR(image->color().a, 0.41667f, 1e-4f);
    go->SetActive(false);
    EXPECT_EQ(image->color().a, 1.0f);
    go->SetActive(true);
    // Sixteen frames are one complete pass: eight of filling, five of holding and three of fading
    // in. The alpha is therefore read just as the new fade ends, where a wrongly remembered value
    // would show.
    Step(16);
    EXPECT_EQ(image->color().a, 1.0f) << "the next fade-in goes back to full, not to the cut-short alpha";
}

TEST_F(EffectTest, SelfFillStopLeavesTheBarAtItsEnd) {
    GameObject* go = EffectWorld::Element("bar");
    SelfFill* fill;
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go);
        fill = go->AddComponent<SelfFill>();
        fill->delay = 0.0f;
        fill->inverse = true;
    }
    Step(3);
    // Inverse runs from full to empty, so three of eight frames leave 1 - 3/8 = 0.625 and the end
    // value is 0. Stop has to jump there instead of freezing the bar where it is.
    ASSERT_EQ(image->fillAmount(), 0.625f);
    fill->Stop();
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // Long enough for a further pass to begin, so a Stop that merely skipped to the end of the
    // current one would be noticed.
    Step(20);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(EffectTest, SelfFillOfNoDurationStaysAtItsEndWithoutSpinning) {
    GameObject* go = EffectWorld::Element("bar");
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go);
        auto* fill = go->AddComponent<SelfFill>();
        fill->duration = 0.0f;
        fill->delay = 0.0f;
        fill->delayBetween = 0.0f;
    }
    // With length and both delays at zero nothing in the cycle takes time. The effect has to give
    // up the frame by itself, or this call would not return.
    Step(3);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

// ------------------------------------------------------------------------------------------------ rotations

SelfRotating* Pendulum(GameObject* go) {
    // The scope closes on return, so the caller receives a component that is already configured
    // and running. The speed deviation is switched off to make each step exactly 10 degrees, and
    // the delay of 0 lets the swing begin with the first frame.
    BuildScope scope;
    auto* swing = go->AddComponent<SelfRotating>();
    swing->pulsatingSpeed = 80.0f;  // 10 degrees a frame
    swing->deviateFromSpeed = false;
    swing->delay = 0.0f;
    return swing;
}

TEST_F(EffectTest, SelfRotatingAskedToStopSwingsOnToTheNextUpwardZeroAndSwitchesOff) {
    GameObject* go = EffectWorld::Element("bell");
    SelfRotating* swing = Pendulum(go);
    Step(2);
    ASSERT_NEAR(SignedZ(go->transform()), 20.0f, 1e-3f);
    swing->StopEffect();
    // The swing passes 0 on its way down and must keep going there; what ends it is the crossing
    // from below. The step that would reach 0 is not applied, so the element rests at -10.
    const float expected[] = {10, 0, -10, -20, -10};
    for (float angle : expected) {
        Step();
        EXPECT_NEAR(SignedZ(go->transform()), angle, 1e-3f);
        EXPECT_TRUE(swing->enabled());
    }
    Step();  // -10 would cross 0 upward in this frame
    EXPECT_FALSE(swing->enabled());
    EXPECT_NEAR(SignedZ(go->transform()), -10.0f, 1e-3f) << "left just below 0";
    Step(5);
    EXPECT_NEAR(SignedZ(go->transform()), -10.0f, 1e-3f);
    swing->SetEnabled(true);
    // Twenty degrees after two frames is what a fresh start gives. Carrying on from -10 would have
    // reached 10.
    Step(2);
    EXPECT_NEAR(SignedZ(go->transform()), 20.0f, 1e-3f) << "enabled again it swings again";
}

TEST_F(EffectTest, SelfRotatingSpeedModifierBelowATenthIsRefused) {
    GameObject* go = EffectWorld::Element("bell");
    SelfRotating* swing = Pendulum(go);
    // The wide deviation keeps the swing from turning back before 30 degrees, which would hide the
    // effect of the modifier. It is read on enabling, hence the switch off and on.
    swing->refAngleDeviation = 100.0f;
    go->SetActive(false);
    go->SetActive(true);  // takes the new deviation
    swing->SetSpeedModifier(0.05f);
    Step();
    // A modifier of 0.05 would have moved the element by half a degree; the full 10 show that it
    // was refused. The modifier of 2 then adds 20 in one frame.
    EXPECT_NEAR(SignedZ(go->transform()), 10.0f, 1e-3f);
    swing->SetSpeedModifier(2.0f);
    Step();
    EXPECT_NEAR(SignedZ(go->transform()), 30.0f, 1e-3f);
}

TEST_F(EffectTest, SpeedDrawsChangeTheSettingSoEachEnableDrawsAroundTheLastValue) {
    GameObject* bell = EffectWorld::Element("bell");
    GameObject* wheel = EffectWorld::Element("wheel");
    GameObject* arrow = EffectWorld::Element("arrow");
    SelfRotating* swing;
    SelfRotatingOneWay* turn;
    SelfTranslateBackForth* move;
    SelfScaling* pulse;
    {
        BuildScope scope;
        swing = bell->AddComponent<SelfRotating>();
        swing->pulsatingSpeed = 100.0f;
        turn = wheel->AddComponent<SelfRotatingOneWay>();
        turn->pulsatingSpeed = 100.0f;
        move = arrow->AddComponent<SelfTranslateBackForth>();
        move->speed = 100.0f;
        pulse = arrow->AddComponent<SelfScaling>();
        pulse->pulsatingSpeed = 100.0f;
        pulse->deviateFromSpeed = true;
    }
    // Closing the scope was the first enable and this is the second, so each speed has been drawn
    // twice: 100 to 90, then 90 to 81. The drawn value overwrites the setting, and repeated
    // enables therefore drift away from the configured speed.
    for (GameObject* go : {bell, wheel, arrow}) {
        go->SetActive(false);
        go->SetActive(true);
    }
    // Lower ends: 0.9 of the last value, twice.
    EXPECT_NEAR(swing->pulsatingSpeed, 81.0f, 1e-3f);
    EXPECT_NEAR(turn->pulsatingSpeed, 81.0f, 1e-3f);
    EXPECT_NEAR(move->speed, 81.0f, 1e-3f);
    EXPECT_NEAR(pulse->pulsatingSpeed, 81.0f, 1e-3f);
}

TEST_F(EffectTest, SelfRotatingOneWayWithoutSpeedStandsStillWithAWarning) {
    // Created before the element so that it also catches a warning given while the component
    // starts.
    LogCapture log;
    GameObject* go = EffectWorld::Element("wheel");
    {
        BuildScope scope;
        auto* turn = go->AddComponent<SelfRotatingOneWay>();
        turn->pulsatingSpeed = 0.0f;
        turn->delay = 0.0f;
    }
    Step(10);
    EXPECT_TRUE(log.Contains("SelfRotatingOneWay: a speed of 0"));
    EXPECT_NEAR(go->transform()->eulerAngles().z, 0.0f, 1e-4f);
}

TEST_F(EffectTest, SelfRotatingOneWayWaitsBetweenTurnsInGameTime) {
    GameObject* go = EffectWorld::Element("wheel");
    {
        BuildScope scope;
        auto* turn = go->AddComponent<SelfRotatingOneWay>();
        turn->pulsatingSpeed = 100.0f;
        turn->deviateFromSpeed = false;
        turn->delay = 0.0f;
        turn->waitBetweenCycles = 0.5f;
    }
    Step(9);  // the turn is over
    const float rest = go->transform()->eulerAngles().z;
    // The wait of 0.5 s covers four frames, so after three of them the wheel must still be at
    // rest. The angle is compared with the one read at the end of the turn, which keeps the check
    // independent of where exactly that turn ends.
    Step(3);
    EXPECT_EQ(go->transform()->eulerAngles().z, rest) << "waiting";
    Step(2);  // the wait ended in frame 13, 0.5 s after the turn
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(EffectTest, WiggleWithoutDurationsTakesOneSecondInsteadOfFreezingAFrame) {
    GameObject* go = EffectWorld::Element("badge");
    WiggleBehaviour* wiggle;
    {
        BuildScope scope;
        wiggle = go->AddComponent<WiggleBehaviour>();
        wiggle->scaleDuration = 0.0f;
        wiggle->rotateDuration = 0.0f;
    }
    Step();
    // The replacement is written back into the settings themselves. The values after one frame
    // follow from it: the scale goes from 0.8 by 0.4 per second, which is 0.05 in 0.125 s.
    EXPECT_EQ(wiggle->scaleDuration, 1.0f);
    EXPECT_EQ(wiggle->rotateDuration, 1.0f);
    EXPECT_NEAR(SignedZ(go->transform()), -15.0f, 1e-3f);  // -20 + 40 degrees/s x 0.125 s
    EXPECT_NEAR(go->transform()->localScale().x, 0.85f, 1e-4f);
}

TEST_F(EffectTest, WiggleStartsAgainWhenItsElementComesBack) {
    GameObject* go = EffectWorld::Element("badge");
    {
        BuildScope scope;
        go->AddComponent<WiggleBehaviour>();
    }
    Step(3);
    go->SetActive(false);
    go->SetActive(true);
    // Both values are expected without a frame in between, so enabling itself puts the element at
    // the start of the sweep. Two frames later it is in the middle, at 0 degrees and scale 1.
    EXPECT_NEAR(SignedZ(go->transform()), -20.0f, 1e-3f) << "a fresh sweep from minAngle";
    EXPECT_NEAR(go->transform()->localScale().x, 0.8f, 1e-4f);
    Step(2);
    EXPECT_NEAR(SignedZ(go->transform()), 0.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
}

// ------------------------------------------------------------------------------------------------ scales

TEST_F(EffectTest, SelfScalingRestingAtHalfSwingsBetweenPointFourAndPointSevenWithoutEverPausing) {
    GameObject* go = EffectWorld::Element("icon");
    {
        BuildScope scope;
        EffectWorld::Rect(go)->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        auto* pulse = go->AddComponent<SelfScaling>();
        pulse->pulsatingSpeed = 0.08f;  // 0.01 a frame
        pulse->delay = 0.0f;
        // The pause belongs to the moment the scale crosses 1 upward. An element resting at 0.5
        // turns back at about 0.7 and does not get there, so even this long wait has no effect.
        pulse->waitBetweenCycles = 100.0f;  // would freeze the pulse if it ever ran
    }
    float highest = 0.0f;
    float lowest = 1.0f;
    float last = go->transform()->localScale().x;
    // At 0.01 a frame this is a distance of 4, about six full swings between the two limits. A
    // turn happens after the limit has been passed, so each extreme may overshoot by up to one
    // step.
    for (int frame = 0; frame < 400; ++frame) {
        Step();
        const float s = go->transform()->localScale().x;
        ASSERT_NE(s, last) << "the pulse paused at frame " << frame;
        last = s;
        highest = std::max(highest, s);
        lowest = std::min(lowest, s);
    }
    EXPECT_GT(highest, 0.7f);
    EXPECT_LT(highest, 0.7101f);
    EXPECT_LT(lowest, 0.4f);
    EXPECT_GT(lowest, 0.3899f);
}

TEST_F(EffectTest, SelfScalingWaitsAndDrawsANewDeviationWhenItCrossesOneUpward) {
    GameObject* go = EffectWorld::Element("icon");
    SelfScaling* pulse;
    {
        BuildScope scope;
        pulse = go->AddComponent<SelfScaling>();
        pulse->refScaleDeviation = 0.25f;
        pulse->delay = 0.0f;
        pulse->waitBetweenCycles = 0.5f;
        pulse->deviateFromScale = true;
    }
    Step(9);
    ASSERT_FLOAT_EQ(go->transform()->localScale().x, 0.875f);
    Step();  // 0.875 + 0.125 reaches 1: the pause begins
    // The step that reaches 1 is not shown while the pause lasts; the element stays at 0.875.
    // Afterwards that step and the next one are applied in the same frame: 0.875 + 0.125 + 0.125 =
    // 1.125.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.875f);
    EXPECT_FLOAT_EQ(pulse->currentScaleDeviation, 0.25f);
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.875f);
    Step();  // 0.5 s of game time later it goes on from the scale it had read, and steps again at frame end
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.125f);
    EXPECT_FLOAT_EQ(pulse->currentScaleDeviation, 0.2f) << "0.8 x the reference deviation";
}

TEST_F(EffectTest, SelfScalingOnCurvePausedMidCycleFinishesItAndHolds) {
    GameObject* go = EffectWorld::Element("icon");
    SelfScalingOnCurve* pulse;
    {
        BuildScope scope;
        pulse = go->AddComponent<SelfScalingOnCurve>();
        pulse->curve = AnimationCurve::Linear(0, 0, 1, 1);
        pulse->flexibleDuration = false;
        pulse->delay = 0.0f;
    }
    Step(3);
    // Pausing takes effect between cycles. Three frames have run, and the remaining five bring the
    // curve to its end value before the effect holds. The expected z of 0 shows that the curve
    // drives x and y and flattens z.
    pulse->Pause(true);
    Step(5);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 0)) << "the running cycle went on to its end";
    Step(12);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 0)) << "held before the next one";
    pulse->Pause(false);
    Step();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.125f);
    go->SetActive(false);
    // Switching off gives the element back its original scale, including the z that the effect had
    // set to 0.
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(EffectTest, SelfScalingOnCurveDrawsItsDurationAroundTheConfiguredOne) {
    GameObject* go = EffectWorld::Element("icon");
    SelfScalingOnCurve* pulse;
    {
        BuildScope scope;
        pulse = go->AddComponent<SelfScalingOnCurve>();
        pulse->duration = 2.0f;
    }
    EXPECT_EQ(pulse->duration, 1.0f);  // half the configured duration: the lowest draw
    go->SetActive(false);
    go->SetActive(true);
    // The configured 2.0 is kept in initialDuration and each draw starts from it, so repeated
    // enables do not shorten the cycle further. The speeds of the other effects behave
    // differently, as they are drawn around their last value.
    EXPECT_EQ(pulse->duration, 1.0f) << "around 2 again, not around the last draw";
    EXPECT_EQ(pulse->initialDuration, 2.0f);
}

TEST_F(EffectTest, SelfScaleOnEntryScalesOneAxisFromTheEdgeItNames) {
    GameObject* left = EffectWorld::Element("left");
    GameObject* top = EffectWorld::Element("top");
    {
        BuildScope scope;
        auto* a = left->AddComponent<SelfScaleOnEntry>();
        a->type = SelfScaleOnEntry::AnimationType::LeftRight;
        auto* b = top->AddComponent<SelfScaleOnEntry>();
        b->type = SelfScaleOnEntry::AnimationType::TopBottom;
    }
    // Two frames are half of the entry. The pivot is moved to the named edge, x = 0 for the left
    // and y = 1 for the top, because scaling leaves the pivot in place and the element then grows
    // away from that edge.
    Step(2);
    EXPECT_EQ(EffectWorld::Rect(left)->pivot(), Vector2(0.0f, 0.5f));
    EXPECT_EQ(left->transform()->localScale(), Vector3(0.5f, 1, 0));
    EXPECT_EQ(EffectWorld::Rect(top)->pivot(), Vector2(0.5f, 1.0f));
    EXPECT_EQ(top->transform()->localScale(), Vector3(1, 0.5f, 0));
}

TEST_F(EffectTest, SelfScaleOnEntryOfTypeFadeFadesTheSubtreeInAndLeavesTheScale) {
    GameObject* go = EffectWorld::Element("title");
    Image* image;
    {
        BuildScope scope;
        image = EffectWorld::AddImage(go);
        auto* entry = go->AddComponent<SelfScaleOnEntry>();
        entry->type = SelfScaleOnEntry::AnimationType::Fade;
    }
    // The image has to be invisible as soon as the scope closes, or it would flash at full
    // strength for one frame before fading in.
    EXPECT_EQ(image->color().a, 0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::One());
    Step(3);
    EXPECT_EQ(image->color().a, 1.0f);
}

TEST_F(EffectTest, SelfScaleOnEntryOverrideCurveTakesEffectOnTheNextEntry) {
    // Removes the configured curve so that the lookup has to fall back, which makes the expected
    // value calculable.
    AnimationCurveHolder::instance()->AnimationCurveDictionary.erase(CurveTemplates::BasicJello);
    GameObject* go = EffectWorld::Element("title");
    SelfScaleOnEntry* entry;
    {
        BuildScope scope;
        entry = go->AddComponent<SelfScaleOnEntry>();
    }
    entry->OverrideCurve(CurveTemplates::BasicJello);  // unconfigured here: the smooth-step fallback
    Step();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.25f) << "this entry keeps its straight line";
    go->SetActive(false);
    go->SetActive(true);
    Step();
    // The same quarter of the entry on the smooth-step curve: 3 x 0.0625 - 2 x 0.015625 = 0.15625,
    // against 0.25 on the straight line.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.15625f);
}

// A sound table with one entry, played by a loaded sound manager.
class ScaleToTargetSoundTest : public EffectTest {
protected:
    ScaleToTargetSoundTest()
        : prefsFile_(std::filesystem::temp_directory_path() /
                     ("effects-sound-" + Guid::NewGuid().ToStringN())) {
        // The path is set before the preferences manager is created, and the file name contains a
        // new GUID, so the test neither reads nor changes the preferences of another run.
        Preferences::SetFilePathForTesting(prefsFile_.string());
        GameObject::Create("PlayerPreferencesManager")->AddComponent<PlayerPreferencesManager>();
        GameObject* go = GameObject::Create("SoundManager");
        // The object is inactive while the component is added, so the sound manager does not start
        // without its table. It is activated again once soundsData is set.
        go->SetActive(false);
        sounds = go->AddComponent<SoundManager>();
        auto table = std::make_shared<SoundsConfig>();
        table->list = {SoundEntry{SoundType::Ding, AudioClip{"ding", 0.5f}, 0.5f, 0.0f}};
        // The table is a plain shared object created in code, so its OnEnable is called by hand
        // before the manager gets to use it.
        table->OnEnable();
        sounds->soundsData = table;
        go->SetActive(true);
        Step(2);
    }
    ~ScaleToTargetSoundTest() override {
        Preferences::SetFilePathForTesting("");
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove(prefsFile_, ignored);
    }

    std::filesystem::path prefsFile_;
    SoundManager* sounds = nullptr;
};

TEST_F(ScaleToTargetSoundTest, TheSoundPlaysAsTheScaleBeginsAtItsTableVolume) {
    ASSERT_TRUE(sounds->SoundsLoaded());
    GameObject* go = EffectWorld::Element("star");
    {
        BuildScope scope;
        auto* scale = go->AddComponent<ScaleToTarget>();
        scale->_delayForScale = 3.0f;  // a long delay must not make it louder
        scale->withSound = SoundType::Ding;
    }
    // Three seconds are 24 frames, so the delay is just used up here and the scale begins in the
    // following frame. The source index moving from 0 to 1 is the sign that a sound was started.
    Step(24);
    EXPECT_EQ(sounds->iCurrentSource(), 0) << "nothing played during the delay";
    Step(1);
    ASSERT_EQ(sounds->iCurrentSource(), 1);
    EXPECT_FLOAT_EQ(sounds->audioSourceSFX(1)->volume(), 0.5f);
}

// ------------------------------------------------------------------------------------------------
// translations

TEST_F(EffectTest, SelfTranslateOnEntryCutShortStillSlidesHomeNextTime) {
    GameObject* origin = EffectWorld::Element("offscreen");
    EffectWorld::Rect(origin)->SetAnchoredPosition({-100, 0});
    GameObject* go = EffectWorld::Element("label");
    {
        BuildScope scope;
        go->AddComponent<SelfTranslateOnEntry>()->originRT = EffectWorld::Rect(origin);
    }
    Step(2);
    ASSERT_FLOAT_EQ(EffectWorld::Rect(go)->anchoredPosition().x, -50.0f);
    go->SetActive(false);
    // Home is restored at once on switching off. Without that, the next entry would take -50 as
    // the home position and the label would come to rest halfway.
    EXPECT_EQ(EffectWorld::Rect(go)->anchoredPosition(), Vector2(0, 0));
    go->SetActive(true);
    EXPECT_EQ(EffectWorld::Rect(go)->anchoredPosition(), Vector2(-100, 0));
    Step(4);
    EXPECT_EQ(EffectWorld::Rect(go)->anchoredPosition(), Vector2(0, 0)) << "home, not where the cut left it";
}

TEST_F(EffectTest, SelfTranslateBackForthGoesHomeWhenSwitchedOffAndStartsFromThere) {
    GameObject* go = EffectWorld::Element("arrow");
    EffectWorld::Rect(go)->SetAnchoredPosition({10, 20});
    {
        BuildScope scope;
        auto* move = go->AddComponent<SelfTranslateBackForth>();
        move->distance = Vector2(8, 0);
        move->speed = 8.0f;
        move->deviateFromSpeed = false;
        move->delay = 0.0f;
    }
    // At 8 units per second each frame moves the arrow by one, so four frames take it from 10 to
    // 14. The distance of 8 is not yet reached, and the arrow is switched off while still on its
    // way out.
    Step(4);
    ASSERT_EQ(EffectWorld::Rect(go)->anchoredPosition(), Vector2(14, 20));
    go->SetActive(false);
    EXPECT_EQ(EffectWorld::Rect(go)->anchoredPosition(), Vector2(10, 20));
    go->SetActive(true);
    Step();
    // One unit from home again: neither the position nor the progress of the interrupted trip has
    // been carried over.
    EXPECT_EQ(EffectWorld::Rect(go)->anchoredPosition(), Vector2(11, 20));
}

TEST_F(EffectTest, SelfTranslateWithOriginalRTDrawsItsTimingOnceAtStart) {
    // With upper ends drawn, delayBetween goes from 0.5 to 1.0. A second draw around that result
    // would double it again, which is how repeated drawing would show.
    DrawUpperEnds();
    GameObject* from = EffectWorld::Element("from");
    GameObject* to = EffectWorld::Element("to");
    GameObject* go = EffectWorld::Element("streak");
    SelfTranslateWithOriginalRT* move;
    {
        BuildScope scope;
        EffectWorld::AddImage(go);
        move = go->AddComponent<SelfTranslateWithOriginalRT>();
        move->delay = 0.4f;
        move->delayBetween = 0.5f;
        move->originRT = EffectWorld::Rect(from);
        move->destinationRT = EffectWorld::Rect(to);
    }
    // The drawn values are checked after a frame has run, since the draw belongs to the start of
    // the component and not to each enable.
    Step();
    EXPECT_EQ(move->duration, 2.0f);
    EXPECT_FLOAT_EQ(move->delay, 0.4f);
    EXPECT_EQ(move->delayBetween, 1.0f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(move->duration, 2.0f) << "no new draw on a later enable";
}

TEST_F(EffectTest, SelfTranslateWithOriginalRTOfNoDurationWaitsAFramePerPass) {
    GameObject* from = EffectWorld::Element("from");
    EffectWorld::Rect(from)->SetAnchoredPosition({5, 5});
    GameObject* to = EffectWorld::Element("to");
    GameObject* go = EffectWorld::Element("streak");
    {
        BuildScope scope;
        EffectWorld::AddImage(go);
        auto* move = go->AddComponent<SelfTranslateWithOriginalRT>();
        move->duration = 0.0f;
        move->originRT = EffectWorld::Rect(from);
        move->destinationRT = EffectWorld::Rect(to);
    }
    Step(3);
    // A pass without length still spends its frame at the origin, (5, 5), and not at the
    // destination, which lies at (0, 0). Reaching this line at all shows that the passes do not
    // loop within one frame.
    EXPECT_EQ(EffectWorld::Rect(go)->anchoredPosition(), Vector2(5, 5));
}

// ------------------------------------------------------------------------------------------------ the rest

TEST_F(EffectTest, RayBackgroundGivesEachGroupItsSprite) {
    std::vector<Image*> images;
    RayBackground* rays;
    {
        BuildScope scope;
        GameObject* go = EffectWorld::Element("rays");
        rays = go->AddComponent<RayBackground>();
        for (int i = 0; i < 8; ++i)
            images.push_back(EffectWorld::AddImage(EffectWorld::Element("ray", go->transform())));
        // Two images per group make sure that a sprite goes to the whole group and not just to its
        // first image. The position in sprites is the number of the group.
        rays->images0 = {images[0], images[1]};
        rays->images1 = {images[2], images[3]};
        rays->images2 = {images[4], images[5]};
        rays->images3 = {images[6], images[7]};
        rays->sprites = {Sprite{"ray_a", 8, 8}, Sprite{"ray_b", 8, 8}, Sprite{"ray_c", 8, 8},
                         Sprite{"ray_d", 8, 8}};
    }
    Step();
    const char* expected[] = {"ray_a", "ray_a", "ray_b", "ray_b", "ray_c", "ray_c", "ray_d", "ray_d"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(images[static_cast<size_t>(i)]->sprite().id, expected[i]);
}

TEST_F(EffectTest, RayBackgroundWithTooFewSpritesKeepsTheGroupsBeforeTheGap) {
    LogCapture log;
    std::vector<Image*> images;
    {
        BuildScope scope;
        GameObject* go = EffectWorld::Element("rays");
        auto* rays = go->AddComponent<RayBackground>();
        for (int i = 0; i < 4; ++i)
            images.push_back(EffectWorld::AddImage(EffectWorld::Element("ray", go->transform())));
        rays->images0 = {images[0]};
        rays->images1 = {images[1]};
        rays->images2 = {images[2]};
        rays->images3 = {images[3]};
        // Three sprites for four groups leave index 3 without an entry. The groups before it must
        // still be served, and the last one keeps its empty sprite and is named in the log.
        rays->sprites = {Sprite{"ray_a", 8, 8}, Sprite{"ray_b", 8, 8}, Sprite{"ray_c", 8, 8}};
    }
    Step();
    EXPECT_EQ(images[2]->sprite().id, "ray_c");
    EXPECT_TRUE(images[3]->sprite().empty());
    EXPECT_TRUE(log.Contains("RayBackground: no sprite for image group 3"));
}

TEST_F(EffectTest, SelfCloseOnClickRemovesTheWholeElementAtTheEndOfTheFrame) {
    GameObject* go = EffectWorld::Element("hint");
    GameObject* child = EffectWorld::Element("text", go->transform());
    auto* close = go->AddComponent<SelfCloseOnClick>();
    // The ids are taken before closing because the pointers are no longer usable once the objects
    // are gone, whereas an id can still be looked up.
    const ObjectId id = go->GetInstanceId();
    const ObjectId childId = child->GetInstanceId();
    close->SelfClose();
    // The object survives the call itself, so a click handler that is still running on it can
    // finish before the element and its child are removed.
    EXPECT_TRUE(IsAlive(id));
    Step();
    EXPECT_FALSE(IsAlive(id));
    EXPECT_FALSE(IsAlive(childId));
}

TEST_F(EffectTest, AMissingPartIsLoggedAndLeavesTheElementAlone) {
    LogCapture log;
    GameObject* origin = EffectWorld::Element("origin");
    // The origin stands at -100 but is not assigned to the label. If the label moved anyway, its
    // position would no longer be (0, 0) at the end.
    EffectWorld::Rect(origin)->SetAnchoredPosition({-100, 0});
    GameObject* label = EffectWorld::Element("label");
    GameObject* badge = EffectWorld::Element("badge");
    GameObject* bar = EffectWorld::Element("bar");
    {
        BuildScope scope;
        label->AddComponent<SelfTranslateOnEntry>();  // no originRT
        badge->AddComponent<SelfFade>();              // no image
        bar->AddComponent<SelfFill>()->delay = 0.0f;  // no image
    }
    Step(3);
    EXPECT_TRUE(log.Contains("SelfTranslateOnEntry: the element has no originRT"));
    EXPECT_TRUE(log.Contains("SelfFade: the element has no image"));
    EXPECT_TRUE(log.Contains("SelfFill: the element has no image"));
    EXPECT_EQ(EffectWorld::Rect(label)->anchoredPosition(), Vector2(0, 0));
}

}  // namespace
