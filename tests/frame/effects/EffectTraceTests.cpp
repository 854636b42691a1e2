// Numeric traces of every effect: the animated value after N frames of 1/8 s, at time scales 0, 0.5 and 1.
// Named curves are straight lines here and random draws take their lower ends, so each value follows from
// the effect's own timing alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EffectTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/SelfScalingUpAndDownOnEntry.h"
#include "frame/ui/effects/ScaleAndFadeImage.h"
#include "frame/ui/effects/ScaleToTarget.h"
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

namespace {

using Points = std::vector<std::pair<int, float>>;
using Reader = std::function<float()>;

// One effect, how to set it up (returns what to read), and the value after N frames per time scale.
struct TraceRow {
    // Becomes the front part of the gtest case name, so it must be unique within its list of rows
    // and hold just letters, digits or underscores.
    const char* name;
    // Called once per test case, after the world is built. The Reader it returns keeps raw
    // pointers to the objects it created, so it must not be called once that world is gone.
    std::function<Reader()> setup;
    // Points are listed by rising frame number, since Run steps by the difference to the previous
    // point. In this list the value holds from frame 1 on, even for effects that run unscaled; a
    // few still take up their starting pose in frame 1, as ScaleToTarget does by going from 1 to
    // 0.
    Points scale0;
    Points scaleHalf;
    Points scale1;
};

struct TraceParam {
    // Held by value, because the vector of rows that Params reads from is a temporary that is gone
    // before the tests run.
    TraceRow row;
    float scale;
};

// The z angle in -180..180.
float SignedZ(const Transform* t) {
    // A reading of 350 becomes -10, so swings to either side of zero can be compared directly;
    // exactly 180 stays 180.
    float z = t->eulerAngles().z;
    if (z > 180.0f) z -= 360.0f;
    return z;
}

// The z angle in 0..360, a hair below 360 counting as 0.
float TurnZ(const Transform* t) {
    // Adding a full turn first keeps a slightly negative angle from giving a negative remainder:
    // -90 becomes 270, and 450 becomes 810, then 90.
    float z = std::fmod(t->eulerAngles().z + 360.0f, 360.0f);
    // Rounding can leave a finished turn at, say, 359.995, which would miss an expected 0 by
    // almost 360. Anything within 0.01 degrees below the full turn is folded to 0.
    return z > 359.99f ? 0.0f : z;
}

// Crosses the rows with the three time scales, so one row yields three separate test cases. The
// scales must be the ones that Run and ParamName tell apart.
std::vector<TraceParam> Params(const std::vector<TraceRow>& rows) {
    std::vector<TraceParam> params;
    for (const TraceRow& row : rows)
        for (float scale : {0.0f, 0.5f, 1.0f}) params.push_back({row, scale});
    return params;
}

std::string ParamName(const ::testing::TestParamInfo<TraceParam>& info) {
    // The scales come unchanged from the literals in Params, so comparing with 0 exactly is sound.
    // SelfFill at 0.5 becomes SelfFill_ScaleHalf; a second scale between 0 and 1 would get the
    // same suffix and clash, as gtest wants unique names.
    const float s = info.param.scale;
    return std::string(info.param.row.name) + (s == 0.0f ? "_Scale0" : s < 1.0f ? "_ScaleHalf" : "_Scale1");
}

// Holds the stepping and checking shared by the suites below. Each family of effects derives an
// empty class from it, because gtest ties an instantiation to a fixture name: with one common
// fixture, every list of rows would run through every TEST_P.
class TraceTest : public ::testing::TestWithParam<TraceParam> {
protected:
    void Run() {
        const TraceParam& p = GetParam();
        // Must come before setup, so that the time scale, the pinned random draws and the named
        // curves are in place when the effect is created. Being declared before the reader, it is
        // also destroyed after it.
        EffectWorld world(p.scale);
        // The BuildScope inside setup closes as the lambda returns, so the effect's fields are all
        // assigned before the first Step.
        Reader read = p.row.setup();
        const Points& points = p.scale == 0.0f  ? p.row.scale0
                               : p.scale < 1.0f ? p.row.scaleHalf
                                                : p.row.scale1;
        // Counts the frames stepped so far. A point at frame 0 therefore asks for zero frames and
        // reads the state that setup left behind.
        int frame = 0;
        for (const auto& [n, expected] : points) {
            // Moves on by the gap alone: points at 4, 8 and 15 step 4, 4 and 7 frames. A list may
            // also start late, as {22, 1} does by stepping 22 frames before its first check.
            world.Step(n - frame);
            frame = n;
            // The tolerance absorbs float rounding and shortened constants such as 0.41667 for
            // 5/12. EXPECT rather than ASSERT lets the later points be checked after a miss, which
            // shows whether a trace is shifted or wrong at a single frame.
            EXPECT_NEAR(read(), expected, 1e-3f) << "after " << n << " frames";
        }
    }
};

// ------------------------------------------------------------------------------------------------ fades

std::vector<TraceRow> FadeRows() {
    return {
        {"SelfFadeSwing",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("badge");
             Image* image = EffectWorld::AddImage(go, Color(0, 0, 0, 0));
             auto* fade = go->AddComponent<SelfFade>();
             fade->color1 = Color(0, 0, 0, 0);
             fade->color2 = Color(1, 1, 1, 1);
             // One second is 8 frames at scale 1, so a frame is worth 1/8 of the phase. Seven
             // steps reach 0.875, frame 8 holds it, and the way back begins with 0.875 * (1 - 1/8)
             // = 0.765625. At half speed the step is 1/16: 0.9375 * 15/16 = 0.87890625.
             fade->duration = 1.0f;
             return Reader([image] { return image->color().a; });
         },
         {{0, 0}, {20, 0}},
         // The phase toward color2 stops one frame short of it; the way back starts from there.
         {{0, 0}, {4, 0.25f}, {8, 0.5f}, {15, 0.9375f}, {16, 0.9375f}, {17, 0.87890625f}},
         {{0, 0}, {4, 0.5f}, {7, 0.875f}, {8, 0.875f}, {9, 0.765625f}}},
        {"SelfFadeOnEntryWithDelay",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("panel");
             // The image starts opaque white, yet the rows expect alpha 0 at frame 0: the
             // component has to hide it before the first frame, or the panel would flash.
             Image* image = EffectWorld::AddImage(go);
             auto* fade = go->AddComponent<SelfFadeOnEntry>();
             fade->duration = 0.5f;
             // Two frames at scale 1 and four at 0.5. The fade's first step of 0.125 / 0.5 = 0.25
             // falls in the frame in which the delay ends, so full alpha comes three frames later,
             // at frame 5 or 7.
             fade->delay = 0.25f;
             return Reader([image] { return image->color().a; });
         },
         {{0, 0}, {20, 0}},
         // The delay is game time, the fade itself unscaled.
         {{0, 0}, {3, 0}, {4, 0.25f}, {5, 0.5f}, {7, 1}, {9, 1}},
         {{0, 0}, {1, 0}, {2, 0.25f}, {3, 0.5f}, {5, 1}, {7, 1}}},
        {"SelfFadingPulse",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("glow");
             // Starting midway leaves room to see the first climb. At scale 1 a step is 0.9 *
             // 0.125 = 0.1125, and frame 1 holds two of them: 0.5 + 0.225 = 0.725. Two more give
             // 0.95, past 0.9, so frame 4 falls back to 0.8375.
             Image* image = EffectWorld::AddImage(go, Color(1, 1, 1, 0.5f));
             auto* fading = go->AddComponent<SelfFading>();
             fading->delay = 0.0f;  // the speed draw gives 0.9 alpha per second
             return Reader([image] { return image->color().a; });
         },
         {{0, 0.5f}, {1, 0.5f}, {10, 0.5f}},
         {{0, 0.5f}, {1, 0.6125f}, {2, 0.66875f}, {7, 0.95f}, {8, 0.89375f}},
         // Starts in the first frame's start hook and steps again at its end; turns above 0.9, below 0.1.
         {{0, 0.5f}, {1, 0.725f}, {3, 0.95f}, {4, 0.8375f}, {11, 0.05f}, {12, 0.1625f}}},
        {"ScaleAndFadeImageScale",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("burst");
             EffectWorld::AddImage(go);
             // Half a second is 4 frames at scale 1, so frame 1 has u = 0.25 and a scale of 1 + 2
             // * (1 - 0.5625) = 1.875. Slow motion takes twice the frames, which makes this game
             // time.
             go->AddComponent<ScaleAndFadeImage>()->_timeToScaleAndFade = 0.5f;
             return Reader([go] { return go->transform()->localScale().x; });
         },
         {{0, 1}, {10, 1}},
         {{0, 1}, {2, 1.875f}, {4, 2.5f}, {8, 3}},
         // The facility's default ease, out-quad: 1 + 2 (1 - (1 - u)^2).
         {{0, 1}, {1, 1.875f}, {2, 2.5f}, {4, 3}, {6, 3}}},
        {"ScaleAndFadeImageAlpha",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("burst");
             Image* image = EffectWorld::AddImage(go, Color(0.2f, 0.4f, 0.6f, 1));
             // The alpha takes twice this time: 8 frames at scale 1, against 4 for the growth.
             // With the same ease it is (1 - u)^2, so frame 1 gives (7/8)^2 = 0.765625 and frame 4
             // gives 0.25.
             go->AddComponent<ScaleAndFadeImage>()->_timeToScaleAndFade = 0.5f;
             return Reader([image] { return image->color().a; });
         },
         {{0, 1}, {10, 1}},
         {{0, 1}, {2, 0.765625f}, {8, 0.25f}, {16, 0}},
         {{0, 1}, {1, 0.765625f}, {4, 0.25f}, {8, 0}}},
    };
}

class FadeTrace : public TraceTest {};
TEST_P(FadeTrace, ValueAfterNFrames) {
    Run();
}
// ValuesIn copies the parameters, so passing temporaries is fine. The full name of a case reads
// like Effects/FadeTrace.ValueAfterNFrames/SelfFadeSwing_Scale1, which is what a test filter has
// to match.
INSTANTIATE_TEST_SUITE_P(Effects, FadeTrace, ::testing::ValuesIn(Params(FadeRows())), ParamName);

// ------------------------------------------------------------------------------------------------ fills

std::vector<TraceRow> FillRows() {
    // Builds a setup function for one variant of the bar, so rows can trace the fill and the alpha
    // of an identical run.
    auto bar = [](bool inverse, float delayBetween, bool readAlpha) {
        // Captures by copy, since the returned function runs long after the arguments of bar are
        // gone.
        return [=] {
            BuildScope scope;
            GameObject* go = EffectWorld::Element("bar");
            Image* image = EffectWorld::AddImage(go);
            image->SetType(Image::Type::Filled);
            auto* fill = go->AddComponent<SelfFill>();
            fill->duration = 1.0f;
            // The first fill step falls in the frame in which the delay ends: frame 2 at scale 1,
            // frame 4 at 0.5. Steps of 0.125 then reach 1 at frame 9, and steps of 0.0625 at frame
            // 19.
            fill->delay = 0.25f;
            // The frames expected for 0.5 match a 0.2 s full hold plus 0.3 s empty, both in game
            // time and rounded up to whole frames: 2 + 3 at scale 1 (9 to 11 to 14), 4 + 5 at half
            // speed (19 to 23 to 28).
            fill->delayBetween = delayBetween;
            fill->inverse = inverse;
            // Both branches are wrapped in Reader because two lambdas have different types and the
            // conditional operator needs a common one. For the alpha, a fade-in frame is worth
            // 0.125 / 0.3 = 0.41667, and the third is capped at 1.
            return readAlpha ? Reader([image] { return image->color().a; })
                             : Reader([image] { return image->fillAmount(); });
        };
    };
    return {
        {"SelfFill",
         bar(false, 0.5f, false),
         {{0, 0}, {30, 0}},
         {{0, 0}, {3, 0}, {4, 0.0625f}, {11, 0.5f}, {19, 1}, {22, 1}, {23, 0}, {27, 0}, {28, 0.0625f}},
         // Fills over a second of game time, holds full for 0.2 s, then shows empty while it fades in.
         {{0, 0},
          {1, 0},
          {2, 0.125f},
          {5, 0.5f},
          {8, 0.875f},
          {9, 1},
          {10, 1},
          {11, 0},
          {13, 0},
          {14, 0.125f}}},
        {"SelfFillFadeIn",
         bar(false, 0.5f, true),
         {{0, 1}, {30, 1}},
         // The 0.3 s fade-in is unscaled: the same three frames at half speed.
         {{22, 1}, {23, 0.41667f}, {24, 0.83333f}, {25, 1}},
         {{10, 1}, {11, 0.41667f}, {12, 0.83333f}, {13, 1}}},
        {"SelfFillInverse",
         bar(true, 0.0f, false),
         {{0, 0}, {20, 0}},
         {{0, 0}, {3, 0}, {4, 0.9375f}, {18, 0.0625f}, {19, 1}, {20, 0.9375f}},
         // Empty during the delay, then full and draining; without delayBetween it refills in the frame it
         // runs dry.
         {{0, 0}, {1, 0}, {2, 0.875f}, {8, 0.125f}, {9, 1}, {10, 0.875f}}},
    };
}

class FillTrace : public TraceTest {};
TEST_P(FillTrace, ValueAfterNFrames) {
    Run();
}
INSTANTIATE_TEST_SUITE_P(Effects, FillTrace, ::testing::ValuesIn(Params(FillRows())), ParamName);

// ------------------------------------------------------------------------------------------------ rotations

std::vector<TraceRow> RotationRows() {
    return {
        {"SelfRotatingPendulum",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("bell");
             auto* swing = go->AddComponent<SelfRotating>();
             // Ten degrees per frame at scale 1, five at 0.5. Reaching 10 exactly does not turn
             // the swing, so it goes on to 20, or to 15 at half speed, before coming back.
             swing->pulsatingSpeed = 80.0f;
             swing->deviateFromSpeed = false;
             swing->delay = 0.0f;
             // Read with a sign, as the left half of the swing would otherwise show up as 350 and
             // 340.
             return Reader([go] { return SignedZ(go->transform()); });
         },
         {{0, 0}, {20, 0}},
         {{0, 0}, {1, 5}, {3, 15}, {4, 10}, {6, 0}, {8, -10}, {9, -15}, {10, -10}, {12, 0}},
         // Turns once past +10 and past -10: the swing overshoots its deviation by up to one step.
         {{0, 0}, {1, 10}, {2, 20}, {3, 10}, {4, 0}, {5, -10}, {6, -20}, {7, -10}, {8, 0}, {9, 10}}},
        {"SelfRotatingOneWay",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("wheel");
             auto* turn = go->AddComponent<SelfRotatingOneWay>();
             // That is 45 degrees per frame, at half speed too, so the turn is unscaled. Frame 9
             // expects 0 and frame 10 expects 45: the next turn takes its first step one frame
             // after showing its start.
             turn->pulsatingSpeed = 100.0f;  // one turn per second
             turn->deviateFromSpeed = false;
             turn->delay = 0.0f;
             return Reader([go] { return TurnZ(go->transform()); });
         },
         {{0, 0}, {20, 0}},
         {{0, 0}, {2, 90}, {4, 180}, {6, 270}, {9, 0}, {10, 45}},
         {{0, 0}, {2, 90}, {4, 180}, {6, 270}, {9, 0}, {10, 45}}},
        {"SelfRotatingOneWayBackwards",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("wheel");
             auto* turn = go->AddComponent<SelfRotatingOneWay>();
             // The sign flips the direction with the same timing. TurnZ reads the result in
             // 0..360, so two frames of -45 show as 270.
             turn->pulsatingSpeed = -100.0f;
             turn->deviateFromSpeed = false;
             turn->delay = 0.0f;
             return Reader([go] { return TurnZ(go->transform()); });
         },
         {{0, 0}, {20, 0}},
         {{2, 270}, {4, 180}, {6, 90}, {10, 315}},
         {{2, 270}, {4, 180}, {6, 90}, {10, 315}}},
        {"WiggleRotation",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("badge");
             // Switches the scaling half off to trace the rotation alone. It starts from -20,
             // which is all that scale 0 ever shows, and moves 10 degrees per frame at scale 1
             // between -20 and 20, turning exactly at the ends without overshoot.
             go->AddComponent<WiggleBehaviour>()->scale = false;
             return Reader([go] { return SignedZ(go->transform()); });
         },
         {{0, 0}, {1, -20}, {20, -20}},
         // Game time: half speed under slow motion. Absolute angles, rising then falling.
         {{1, -15}, {2, -10}, {4, 0}, {7, 15}, {8, 20}, {9, 15}},
         {{1, -10}, {2, 0}, {3, 10}, {4, 20}, {5, 10}, {8, -20}, {9, -10}}},
    };
}

class RotationTrace : public TraceTest {};
TEST_P(RotationTrace, ValueAfterNFrames) {
    Run();
}
INSTANTIATE_TEST_SUITE_P(Effects, RotationTrace, ::testing::ValuesIn(Params(RotationRows())), ParamName);

// ------------------------------------------------------------------------------------------------ scales

std::vector<TraceRow> ScaleRows() {
    return {
        {"SelfScaleOnEntry",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("title");
             // On a straight curve the scale equals the progress, 0.125 / 0.5 = 0.25 per frame.
             // Slow motion expects the same frames, so the growth is unscaled.
             go->AddComponent<SelfScaleOnEntry>()->duration = 0.5f;
             return Reader([go] { return go->transform()->localScale().x; });
         },
         {{0, 0}, {20, 0}},
         {{0, 0}, {1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {4, 1}, {6, 1}},
         {{0, 0}, {1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {4, 1}, {6, 1}}},
        {"SelfScalingPulse",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("icon");
             auto* pulse = go->AddComponent<SelfScaling>();
             // The scale moves by 1 per second of game time, 0.125 or 0.0625 per frame. Touching
             // 1.25 is not enough to turn, so the peak is one step higher: 1.375 at scale 1,
             // 1.3125 at half speed.
             pulse->refScaleDeviation = 0.25f;
             pulse->delay = 0.0f;
             return Reader([go] { return go->transform()->localScale().x; });
         },
         {{0, 1}, {20, 1}},
         {{0, 1}, {1, 1.0625f}, {4, 1.25f}, {5, 1.3125f}, {6, 1.25f}},
         // Rises past 1.25, sinks past 0.875 (half the deviation), rises again.
         {{0, 1},
          {1, 1.125f},
          {2, 1.25f},
          {3, 1.375f},
          {4, 1.25f},
          {6, 1},
          {7, 0.875f},
          {8, 0.75f},
          {9, 0.875f},
          {10, 1},
          {11, 1.125f}}},
        {"SelfScalingOnCurve",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("icon");
             auto* pulse = go->AddComponent<SelfScalingOnCurve>();
             // With a straight line the scale shows the progress itself: 0.125 per unscaled frame,
             // full at frame 8. Frame 9 is already 0.125 into the next round, with no frame at 0
             // in between.
             pulse->curve = AnimationCurve::Linear(0, 0, 1, 1);
             pulse->flexibleDuration = false;
             pulse->delay = 0.0f;
             pulse->scaleOnY = false;
             return Reader([go] { return go->transform()->localScale().x; });
         },
         {{0, 0}, {20, 0}},
         {{0, 0}, {4, 0.5f}, {7, 0.875f}, {8, 1}, {9, 0.125f}},
         {{0, 0}, {4, 0.5f}, {7, 0.875f}, {8, 1}, {9, 0.125f}}},
        {"SelfScalingUpAndDownOnEntry",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("toast");
             auto* show = go->AddComponent<SelfScalingUpAndDownOnEntry>();
             show->scaleUpDuration = 0.5f;
             // Two frames at scale 1, four at 0.5, counted from full size at frame 4. Shrinking
             // takes its first step of 0.5 in the frame in which the hold ends, so it is gone at
             // frame 7 or 9.
             show->waitDuration = 0.25f;
             show->scaleDownDuration = 0.25f;
             show->delay = 0.0f;
             return Reader([go] { return go->transform()->localScale().x; });
         },
         {{0, 0}, {20, 0}},
         // The hold is game time; the scaling unscaled.
         {{0, 0}, {1, 0.25f}, {4, 1}, {7, 1}, {8, 0.5f}, {9, 0}, {12, 0}},
         {{0, 0}, {1, 0.25f}, {4, 1}, {5, 1}, {6, 0.5f}, {7, 0}, {10, 0}}},
        {"ScaleToTarget",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("star");
             auto* scale = go->AddComponent<ScaleToTarget>();
             scale->_targetScale = 2.0f;
             scale->_durationForScale = 0.5f;
             // Counted in game time from frame 1, where the scale drops from 1 to 0: two frames
             // more at scale 1, four at 0.5. Growth then starts in frame 3 or 5 and is unscaled,
             // adding 2 * 0.125 / 0.5 = 0.5 per frame.
             scale->_delayForScale = 0.25f;
             return Reader([go] { return go->transform()->localScale().x; });
         },
         {{0, 1}, {1, 0}, {20, 0}},
         {{0, 1}, {1, 0}, {4, 0}, {5, 0.5f}, {6, 1}, {8, 2}},
         {{0, 1}, {1, 0}, {2, 0}, {3, 0.5f}, {4, 1}, {5, 1.5f}, {6, 2}}},
        {"WiggleScale",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("badge");
             // Traces the scaling half alone. It starts from 0.8, the value held at scale 0, and
             // moves 0.1 per frame up to 1.2 at frame 4 and back to 0.8 at frame 8.
             go->AddComponent<WiggleBehaviour>()->rotate = false;
             return Reader([go] { return go->transform()->localScale().x; });
         },
         {{0, 1}, {1, 0.8f}, {20, 0.8f}},
         // Unscaled: full speed under slow motion.
         {{1, 0.9f}, {2, 1}, {3, 1.1f}, {4, 1.2f}, {5, 1.1f}, {8, 0.8f}, {9, 0.9f}},
         {{1, 0.9f}, {2, 1}, {3, 1.1f}, {4, 1.2f}, {5, 1.1f}, {8, 0.8f}, {9, 0.9f}}},
    };
}

class ScaleTrace : public TraceTest {};
TEST_P(ScaleTrace, ValueAfterNFrames) {
    Run();
}
INSTANTIATE_TEST_SUITE_P(Effects, ScaleTrace, ::testing::ValuesIn(Params(ScaleRows())), ParamName);

// ------------------------------------------------------------------------------------------------
// translations

std::vector<TraceRow> TranslationRows() {
    // One setup for two rows, which follow the position and the alpha of the same motion.
    auto streak = [](bool readAlpha) {
        return [=] {
            BuildScope scope;
            GameObject* from = EffectWorld::Element("from");
            GameObject* to = EffectWorld::Element("to");
            // The path runs straight up from y = 0, so y is also the percentage covered. A frame
            // adds 25 and takes 0.25 off the alpha; frame 4 shows the origin again instead of 100,
            // so the loop restarts in the frame in which it arrives.
            EffectWorld::Rect(to)->SetAnchoredPosition({0, 100});
            GameObject* go = EffectWorld::Element("streak");
            Image* image = EffectWorld::AddImage(go);
            auto* move = go->AddComponent<SelfTranslateWithOriginalRT>();
            move->originRT = EffectWorld::Rect(from);
            move->destinationRT = EffectWorld::Rect(to);
            RectTransform* rect = EffectWorld::Rect(go);
            return readAlpha ? Reader([image] { return image->color().a; })
                             : Reader([rect] { return rect->anchoredPosition().y; });
        };
    };
    return {
        {"SelfTranslateBackForth",
         [] {
             BuildScope scope;
             GameObject* go = EffectWorld::Element("arrow");
             auto* move = go->AddComponent<SelfTranslateBackForth>();
             move->distance = Vector2(8, 0);
             move->speed = 8.0f;  // one second per leg
             move->deviateFromSpeed = false;
             // Two frames at scale 1, four at 0.5, from the arrival at frame 8. The way back
             // starts a frame after the wait ends: x is still 8 at frame 10 or 12, and 7 in the
             // next.
             move->waitAtTarget = 0.25f;
             move->delay = 0.0f;
             RectTransform* rect = EffectWorld::Rect(go);
             return Reader([rect] { return rect->anchoredPosition().x; });
         },
         {{0, 0}, {20, 0}},
         // The legs are unscaled, the wait at the far end game time.
         {{0, 0}, {1, 1}, {8, 8}, {12, 8}, {13, 7}},
         {{0, 0}, {1, 1}, {4, 4}, {8, 8}, {10, 8}, {11, 7}, {12, 6}}},
        {"SelfTranslateOnEntry",
         [] {
             BuildScope scope;
             GameObject* origin = EffectWorld::Element("offscreen");
             // The label's own position, x = 0, is the destination and this one the start. The
             // rows expect -100 at frame 0, so the label must be moved there before the first
             // frame, then gain 25 per unscaled frame until it rests at 0.
             EffectWorld::Rect(origin)->SetAnchoredPosition({-100, 0});
             GameObject* go = EffectWorld::Element("label");
             auto* move = go->AddComponent<SelfTranslateOnEntry>();
             move->originRT = EffectWorld::Rect(origin);
             RectTransform* rect = EffectWorld::Rect(go);
             return Reader([rect] { return rect->anchoredPosition().x; });
         },
         {{0, -100}, {20, -100}},
         {{0, -100}, {1, -75}, {2, -50}, {4, 0}, {6, 0}},
         {{0, -100}, {1, -75}, {2, -50}, {4, 0}, {6, 0}}},
        {"SelfTranslateWithOriginalRT",
         streak(false),
         {{0, 0}, {20, 0}},
         {{0, 0}, {1, 25}, {3, 75}, {4, 0}, {5, 25}},
         {{0, 0}, {1, 25}, {3, 75}, {4, 0}, {5, 25}}},
        {"SelfTranslateWithOriginalRTFade",
         streak(true),
         {{0, 1}, {20, 1}},
         {{0, 1}, {1, 0.75f}, {2, 0.5f}, {3, 0.25f}, {5, 0.75f}},
         {{0, 1}, {1, 0.75f}, {2, 0.5f}, {3, 0.25f}, {5, 0.75f}}},
    };
}

class TranslationTrace : public TraceTest {};
TEST_P(TranslationTrace, ValueAfterNFrames) {
    Run();
}
INSTANTIATE_TEST_SUITE_P(Effects, TranslationTrace, ::testing::ValuesIn(Params(TranslationRows())),
                         ParamName);

}  // namespace
