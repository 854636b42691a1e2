/*
 * Runs the routines of CoroutineUtils frame by frame and checks the value each one has written and
 * the frame on which it stops running. Fixtures own a harness that steps 0.25 s at a time and a
 * host on which routines are started; StartRoutine runs a routine up to its first wait, so tests
 * read results both right after that call and after each step. A table drives the routines that
 * animate one property through the same checks at three time scales, and single tests cover
 * delays, callbacks, composite animations, timers and touch input. Timer tests also replace the
 * wall clock, which moves separately from game time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/text/WallClock.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/CoroutineUtils.h"

using namespace engine;

namespace {

// StartRoutine is called on a behaviour, so the tests need one with no logic of its own.
class Host : public Behaviour {};

// On this curve the value equals the elapsed fraction, so a curve-driven case has its plain
// midpoint halfway: from 0.5 to 2 that is 0.5 + 1.5 * 0.5 = 1.25.
AnimationCurve Line() {
    return AnimationCurve::Linear(0, 0, 1, 1);
}

// A started routine and a reading of the property it animates.
struct Probe {
    // Taken from the start call, this tells whether the routine still runs after a given frame.
    RoutineHandle handle;
    // Captures the animated object by pointer value, so it stays usable after the start lambda has
    // returned, for as long as that object exists.
    std::function<float()> read;
};

// Tells the table test whether a time scale of 0.5 stretches the routine. At a scale of 0 both
// kinds stand still.
enum class Clock { Unscaled, Game };

// Every case animates over T = 1 s; frames are 0.25 s. `endStateFrame` is the frame whose end writes the end
// state and `endedFrame` the first frame after which the routine no longer runs, both at normal speed.
struct RoutineCase {
    const char* name;
    Clock clock;
    // A function and not a ready probe, because the table is built outside a running test, while
    // the objects and the routine have to be made under that test's own harness.
    std::function<Probe(Host&)> start;
    // Expected straight after StartRoutine, before any frame has been stepped.
    float atStart;
    // Expected at t = 0.5 s, which is frame 2 at normal speed.
    float atHalf;
    float atEnd;
    int endStateFrame;
    int endedFrame;
};

// Creates an object without a parent; tests that need a hierarchy pass the parent's transform to
// GameObject::Create themselves.
GameObject* Element(const char* name) {
    return GameObject::Create(name);
}

// The three colour channels differ from each other and from 0 and 1, so a fade that swaps, resets
// or scales them shows up when a test compares the whole colour.
Image* NewImage(float alpha) {
    auto* image = Element("image")->AddComponent<Image>();
    image->SetColor(Color(0.2f, 0.4f, 0.6f, alpha));
    return image;
}

// Each row holds its name, clock, start function, three expected values and two frame numbers.
// Building the rows touches no engine object, since the lambdas run only when a test calls start.
std::vector<RoutineCase> Cases() {
    return {
        {"FadeSprite", Clock::Unscaled,
         [](Host& h) {
             // Alpha goes from 0.2 to 1, so halfway it is 0.2 + 0.8 * 0.5 = 0.6. Time reaches 1 s
             // on frame 4, the end state follows on frame 5, and the routine is finished after
             // frame 6.
             auto* s = Element("s")->AddComponent<SpriteRenderer>();
             return Probe{h.StartRoutine(CoroutineUtils::FadeSprite(s, 1, 0.2f, 1)),
                          [s] { return s->color().a; }};
         },
         0.2f, 0.6f, 1.0f, 5, 6},
        {"FadeSpriteOnCurve", Clock::Unscaled,
         [](Host& h) {
             auto* s = Element("s")->AddComponent<SpriteRenderer>();
             return Probe{h.StartRoutine(CoroutineUtils::FadeSpriteOnCurve(s, Line(), 1, 0.2f, 1)),
                          [s] { return s->color().a; }};
         },
         0.2f, 0.6f, 1.0f, 5, 6},
        {"FadeMeshRenderer", Clock::Unscaled,
         [](Host& h) {
             // Runs downwards, from 1 to 0, and reads the alpha of the renderer's material. The
             // emission colour that this routine also writes has its own test below.
             auto* m = Element("m")->AddComponent<SkinnedMeshRenderer>();
             return Probe{h.StartRoutine(CoroutineUtils::FadeMeshRenderer(m, 1, 1, 0)),
                          [m] { return m->material().color().a; }};
         },
         1.0f, 0.5f, 0.0f, 5, 6},
        {"FadeGraphic", Clock::Unscaled,
         [](Host& h) {
             Image* i = NewImage(1);
             return Probe{h.StartRoutine(CoroutineUtils::FadeGraphic(i, 1, 0, 1)),
                          [i] { return i->color().a; }};
         },
         0.0f, 0.5f, 1.0f, 5, 6},
        {"FadeInGraphic", Clock::Unscaled,
         [](Host& h) {
             // No target is passed: the alpha found on the image, 0.8, becomes the goal. The start
             // call drops it to 0, and halfway it is 0.4.
             Image* i = NewImage(0.8f);
             return Probe{h.StartRoutine(CoroutineUtils::FadeInGraphic(i, 1)), [i] { return i->color().a; }};
         },
         0.0f, 0.4f, 0.8f, 5, 6},
        {"FadeOutGraphic", Clock::Unscaled,
         [](Host& h) {
             // The counterpart takes the alpha it finds as its starting point and ends at 0.
             Image* i = NewImage(0.8f);
             return Probe{h.StartRoutine(CoroutineUtils::FadeOutGraphic(i, 1)), [i] { return i->color().a; }};
         },
         0.8f, 0.4f, 0.0f, 5, 6},
        {"FadeGraphicColor", Clock::Unscaled,
         [](Host& h) {
             // Red stands for the whole colour here: it runs from 0 to 1 while alpha is 1 at both
             // ends.
             Image* i = NewImage(1);
             return Probe{
                 h.StartRoutine(CoroutineUtils::FadeGraphicColor(i, 1, Color(0, 0, 0, 1), Color(1, 1, 1, 1))),
                 [i] { return i->color().r; }};
         },
         0.0f, 0.5f, 1.0f, 5, 6},
        {"ScaleTransform", Clock::Unscaled,
         [](Host& h) {
             // The end value is in place by frame 4, when t = 1 s, and the routine needs one
             // further frame to finish.
             Transform* t = Element("t")->transform();
             return Probe{h.StartRoutine(CoroutineUtils::ScaleTransform(t, Line(), 1, 0.5f, 2)),
                          [t] { return t->localScale().x; }};
         },
         0.5f, 1.25f, 2.0f, 4, 5},
        {"ScaleUpTransform", Clock::Unscaled,
         [](Host& h) {
             // Takes no range: the scale is the curve's own value, from 0 to 1.
             Transform* t = Element("t")->transform();
             return Probe{h.StartRoutine(CoroutineUtils::ScaleUpTransform(t, Line(), 1)),
                          [t] { return t->localScale().y; }};
         },
         0.0f, 0.5f, 1.0f, 4, 5},
        {"ScaleDownTransform", Clock::Unscaled,
         [](Host& h) {
             // Mirrors the scale-up from 1 to 0, but its end state is due on frame 5 and its
             // finish on frame 6, one frame later than for the scale-up.
             Transform* t = Element("t")->transform();
             return Probe{h.StartRoutine(CoroutineUtils::ScaleDownTransform(t, Line(), 1)),
                          [t] { return t->localScale().x; }};
         },
         1.0f, 0.5f, 0.0f, 5, 6},
        {"ScaleRectOnX", Clock::Unscaled,
         [](Host& h) {
             // Ensure supplies the RectTransform that this routine takes. The axis under test is
             // read: x here and y in the next row.
             RectTransform* r = RectTransform::Ensure(Element("r"));
             return Probe{h.StartRoutine(CoroutineUtils::ScaleRectOnX(r, Line(), 0.3f, 1, 0.5f, 2)),
                          [r] { return r->localScale().x; }};
         },
         0.5f, 1.25f, 2.0f, 4, 5},
        {"ScaleRectOnY", Clock::Unscaled,
         [](Host& h) {
             RectTransform* r = RectTransform::Ensure(Element("r"));
             return Probe{h.StartRoutine(CoroutineUtils::ScaleRectOnY(r, Line(), 0.3f, 1, 0.5f, 2)),
                          [r] { return r->localScale().y; }};
         },
         0.5f, 1.25f, 2.0f, 4, 5},
        {"TranslatePosition", Clock::Unscaled,
         [](Host& h) {
             // Both frame numbers are 5: this routine finishes in the frame that writes its end
             // state, without the extra frame the fades take.
             GameObject* g = Element("g");
             return Probe{h.StartRoutine(CoroutineUtils::TranslatePosition(g, Vector3(4, 0, 0), Line(), 1)),
                          [g] { return g->transform()->position().x; }};
         },
         0.0f, 2.0f, 4.0f, 5, 5},
        {"MovePosition", Clock::Unscaled,
         [](Host& h) {
             Transform* t = Element("t")->transform();
             return Probe{
                 h.StartRoutine(CoroutineUtils::MovePosition(t, 1, Vector3(0, 0, 0), Vector3(4, 0, 0))),
                 [t] { return t->position().x; }};
         },
         0.0f, 2.0f, 4.0f, 4, 5},
        {"MoveRectTransform", Clock::Unscaled,
         [](Host& h) {
             // The anchored position is read, not the world position, since that is what this
             // routine moves.
             RectTransform* r = RectTransform::Ensure(Element("r"));
             return Probe{h.StartRoutine(CoroutineUtils::MoveRectTransform(r, 1, Vector2(4, 0), Line())),
                          [r] { return r->anchoredPosition().x; }};
         },
         0.0f, 2.0f, 4.0f, 4, 5},
        {"RotateObjectWithAngle", Clock::Unscaled,
         [](Host& h) {
             // A turn of 90 degrees in 1 s gives 45 halfway. As with TranslatePosition, the end
             // state and the finish fall on the same frame.
             GameObject* g = Element("g");
             return Probe{h.StartRoutine(CoroutineUtils::RotateObjectWithAngle(g, 90, RotationAxis::Z, 1)),
                          [g] { return g->transform()->eulerAngles().z; }};
         },
         0.0f, 45.0f, 90.0f, 5, 5},
        {"FadeInAudioSource", Clock::Unscaled,
         [](Host& h) {
             // Passing nullptr shows that the callback is optional. The start call already sets
             // the volume to 0, and with no callback the routine is over on frame 4, when the end
             // volume is written.
             auto* a = Element("a")->AddComponent<AudioSource>();
             return Probe{h.StartRoutine(CoroutineUtils::FadeInAudioSource(a, 1, 0.8f, nullptr)),
                          [a] { return a->volume(); }};
         },
         0.0f, 0.4f, 0.8f, 4, 4},
        {"FadeOutAudioSource", Clock::Unscaled,
         [](Host& h) {
             auto* a = Element("a")->AddComponent<AudioSource>();
             // Must precede the start: the fade begins at the volume it finds. From 0.8 to 0.2 the
             // halfway value is 0.5.
             a->SetVolume(0.8f);
             return Probe{h.StartRoutine(CoroutineUtils::FadeOutAudioSource(a, 1, 0.2f, nullptr)),
                          [a] { return a->volume(); }};
         },
         0.8f, 0.5f, 0.2f, 4, 5},
        {"ChangeIntValue", Clock::Game,
         [](Host& h) {
             // The format is the bare placeholder, so the text is a plain number that stof can
             // parse. The routine has to write the label in the start call, because stof throws on
             // a text without a number.
             auto* l = Element("l")->AddComponent<Label>();
             return Probe{h.StartRoutine(CoroutineUtils::ChangeIntValue(l, "{0}", 0, 100, 1)),
                          [l] { return std::stof(l->text()); }};
         },
         0.0f, 50.0f, 100.0f, 5, 5},
    };
}

// One table row paired with one time scale; the row is copied, so a parameter does not depend on
// the vector that Cases returned.
struct TableParam {
    RoutineCase routine;
    float timeScale;
};

class RoutineTableTest : public ::testing::TestWithParam<TableParam> {
protected:
    // Declared before host because members are initialised in this order and host's initialiser
    // already creates an object. Steps of 0.25 s, and the 0.125 s they become at half speed, are
    // exact in binary, so adding them up reaches borders such as t = 1 without rounding error.
    engine::testing::Harness harness{0.25f};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

// Checks the value at the start, halfway and at the end, and the running state after every frame,
// so a routine that finishes one frame early fails just as one that finishes late.
TEST_P(RoutineTableTest, StartHalfwayEndAndLastFrame) {
    const RoutineCase& c = GetParam().routine;
    const float scale = GetParam().timeScale;
    // Has to be set before the routine starts, so that its first step already runs at the tested
    // scale.
    harness.runtime().SetTimeScale(scale);
    Probe probe = c.start(*host);
    EXPECT_NEAR(probe.read(), c.atStart, 1e-4f) << "in the start call";
    // An assertion, not an expectation: if the routine ended in the start call, the frame counts
    // below would mean nothing.
    ASSERT_TRUE(probe.handle.IsRunning());
    if (scale == 0.0f) {
        // Game time and the unscaled clock both stand still while the game is stopped.
        harness.StepFrames(12);
        EXPECT_NEAR(probe.read(), c.atStart, 1e-4f);
        EXPECT_TRUE(probe.handle.IsRunning());
        return;
    }
    // Game-clock routines run at half speed under a time scale of 0.5; unscaled ones keep their speed.
    const int slow = (c.clock == Clock::Game && scale < 1.0f) ? 2 : 1;
    const int half = 2 * slow;
    // Only the frames up to t = T double; the one frame after them does not. For end state frame 5
    // that gives (5 - 1) * 2 + 1 = 9, which is 2 * 5 - 1.
    const int endState = slow == 1 ? c.endStateFrame : 2 * c.endStateFrame - 1;
    const int ended = slow == 1 ? c.endedFrame : 2 * c.endedFrame - 1;
    for (int frame = 1; frame <= ended; ++frame) {
        harness.Step();
        if (frame == half) {
            EXPECT_NEAR(probe.read(), c.atHalf, 1e-4f) << "halfway";
        }
        if (frame == endState) {
            EXPECT_NEAR(probe.read(), c.atEnd, 1e-4f) << "end state";
        }
        // True on each frame before the last and false on the last, which pins the finish to
        // exactly one frame.
        EXPECT_EQ(probe.handle.IsRunning(), frame < ended) << "after frame " << frame;
    }
    // A finished routine must leave its end value alone, so the value is read again two frames
    // later.
    harness.StepFrames(2);
    EXPECT_NEAR(probe.read(), c.atEnd, 1e-4f);
}

// Crosses every row with the three scales, so the 19 rows become 57 tests.
std::vector<TableParam> Params() {
    std::vector<TableParam> params;
    for (const RoutineCase& c : Cases())
        for (float scale : {0.0f, 0.5f, 1.0f}) params.push_back({c, scale});
    return params;
}

// The third argument builds the test name from the routine and the scale, for example
// FadeSprite_ScaleHalf. GoogleTest needs these names to be unique and made of letters, digits and
// underscores, so a new scale needs its own suffix here.
INSTANTIATE_TEST_SUITE_P(Routines, RoutineTableTest, ::testing::ValuesIn(Params()), [](const auto& info) {
    const float s = info.param.timeScale;
    return std::string(info.param.routine.name) + (s == 0.0f  ? "_Scale0"
                                                   : s < 1.0f ? "_ScaleHalf"
                                                              : "_Scale1");
});

// Gives each single test a fresh harness and host; the member order matters as in the table
// fixture.
class CoroutineUtilsTest : public ::testing::Test {
protected:
    engine::testing::Harness harness{0.25f};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(CoroutineUtilsTest, DelayedExpressionFiresOnALaterFrameNeverInTheStartCall) {
    int zero = 0;
    int negative = 0;
    int half = 0;
    host->StartRoutine(CoroutineUtils::DelayedExpression(0.0f, [&] { ++zero; }));
    // The elapsed time of 0 is already past a delay of -1, so this action runs inside
    // StartRoutine. With a delay of 0 the time is not past it yet, and the action waits for the
    // first frame.
    host->StartRoutine(CoroutineUtils::DelayedExpression(-1.0f, [&] { ++negative; }));
    host->StartRoutine(CoroutineUtils::DelayedExpression(0.5f, [&] { ++half; }));
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(negative, 1);
    harness.Step();
    EXPECT_EQ(zero, 1);
    harness.Step();
    EXPECT_EQ(half, 0);  // t = 0.5 is not past the delay yet
    // Frame 3 brings t to 0.75, the first time past 0.5.
    harness.Step();
    EXPECT_EQ(half, 1);
    // Two more frames show that the action runs once and is not repeated.
    harness.StepFrames(2);
    EXPECT_EQ(zero, 1);
}

TEST_F(CoroutineUtilsTest, DelayedExpressionStandsStillAtTimeScaleZero) {
    int fired = 0;
    harness.runtime().SetTimeScale(0.0f);
    host->StartRoutine(CoroutineUtils::DelayedExpression(0.0f, [&] { ++fired; }));
    harness.StepFrames(10);
    EXPECT_EQ(fired, 0);
    // The routine was kept waiting, not dropped: one frame at normal speed moves time past 0 and
    // the action runs.
    harness.runtime().SetTimeScale(1.0f);
    harness.Step();
    EXPECT_EQ(fired, 1);
}

TEST_F(CoroutineUtilsTest, WaitForRealSecondsEndsPastItsTimeAndNeverWhilePaused) {
    RoutineHandle wait = host->StartRoutine(CoroutineUtils::WaitForRealSeconds(0.5f));
    // After two frames t is exactly 0.5, and the wait ends only when t is greater, so it takes a
    // third frame.
    harness.StepFrames(2);
    EXPECT_TRUE(wait.IsRunning());
    harness.Step();
    EXPECT_FALSE(wait.IsRunning());
    harness.runtime().SetTimeScale(0.0f);
    RoutineHandle paused = host->StartRoutine(CoroutineUtils::WaitForRealSeconds(0.5f));
    // Twenty frames would be 5 s at normal speed, ten times the wait. At a time scale of 0 the
    // clock behind this wait does not move either.
    harness.StepFrames(20);
    EXPECT_TRUE(paused.IsRunning());
}

TEST_F(CoroutineUtilsTest, ZeroDurationWritesTheEndStateInTheStartCall) {
    Image* image = NewImage(1);
    // With a duration of 0 there is no fraction to compute, so the end alpha of 0.7 is written at
    // once.
    RoutineHandle fade = host->StartRoutine(CoroutineUtils::FadeGraphic(image, 0, 0, 0.7f));
    EXPECT_FLOAT_EQ(image->color().a, 0.7f);
    EXPECT_TRUE(fade.IsRunning());  // one more frame
    harness.Step();
    EXPECT_FALSE(fade.IsRunning());
    GameObject* go = Element("moved");
    RoutineHandle move =
        host->StartRoutine(CoroutineUtils::TranslatePosition(go, Vector3(1, 2, 3), Line(), 0.0f));
    // Even without a frame the whole move is done, matching the table, where this routine's end
    // state and finish share one frame.
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FALSE(move.IsRunning());  // ends at once
}

// The alpha found on the graphic is the goal of the fade, so an image that starts at 0 is faded
// from 0 to 0 and its colour channels stay as they were.
TEST_F(CoroutineUtilsTest, FadeInGraphicOnAnInvisibleGraphicStaysInvisible) {
    Image* image = NewImage(0);
    host->StartRoutine(CoroutineUtils::FadeInGraphic(image, 1));
    harness.StepFrames(2);
    EXPECT_EQ(image->color().a, 0.0f);
    harness.StepFrames(6);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(CoroutineUtilsTest, ScaleTransformEndsOnToTimesTheCurvesLastValue) {
    Transform* t = Element("popup")->transform();
    // The last key is 1.1, not 1, so the end scale is 2 * 1.1 = 2.2. An end state that wrote the
    // target alone would give 2.
    host->StartRoutine(CoroutineUtils::ScaleTransform(t, AnimationCurve{{0, 0}, {1, 1.1f}}, 1, 0, 2));
    harness.StepFrames(5);
    EXPECT_NEAR(t->localScale().x, 2.2f, 1e-5f);
    EXPECT_NEAR(t->localScale().y, 2.2f, 1e-5f);
    // The scale is written on x and y, and z ends at 0.
    EXPECT_EQ(t->localScale().z, 0.0f);
}

TEST_F(CoroutineUtilsTest, AlphaRoutinesKeepTheColourTheyFoundAndHideAlphaToo) {
    Image* image = NewImage(1);
    host->StartRoutine(CoroutineUtils::FadeGraphic(image, 1, 1, 0));
    image->SetColor(
        Color(1, 1, 1, 1));  // changed behind the routine's back: its colour read at the start wins
    // After 0.5 s the alpha is halfway from 1 to 0, and red, green and blue are back at the values
    // read when the routine started.
    harness.StepFrames(2);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    Image* other = NewImage(0.9f);
    // HideAlpha is a plain call, not a routine: it acts at once, with no frame stepped, and
    // changes alpha only.
    CoroutineUtils::HideAlpha(other);
    EXPECT_EQ(other->color(), Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(CoroutineUtilsTest, FadeMeshRendererSetsTheEmissionFromTheStepsAlpha) {
    auto* mesh = Element("m")->AddComponent<SkinnedMeshRenderer>();
    // Gives the channels different values, so the test can tell that the emission follows the
    // material's own colour.
    mesh->material().SetColor(Color(1, 0.5f, 0, 1));
    host->StartRoutine(CoroutineUtils::FadeMeshRenderer(mesh, 1, 1, 0));
    harness.StepFrames(2);  // a = 0.5: emission = (1, 0.5, 0, 0.5) * 0.375
    EXPECT_EQ(mesh->material().GetColor("_EmissionColor"), Color(0.375f, 0.1875f, 0, 0.1875f));
    // Six frames in all, which is when the table has this routine finished.
    harness.StepFrames(4);
    EXPECT_EQ(mesh->material().color().a, 0.0f);
    EXPECT_EQ(mesh->material().GetColor("_EmissionColor").a, 0.0f);  // the last loop step wrote a = 0
}

TEST_F(CoroutineUtilsTest, FadeAllChildrenKeepsEachGraphicsOwnAlphaAndSkipsInactiveOnes) {
    GameObject* parent = Element("panel");
    auto* a = parent->AddComponent<Image>();
    auto* b = GameObject::Create("half", parent->transform())->AddComponent<Image>();
    // Half transparent, so the fade has to multiply: at fraction f this image gets 0.5 * f while
    // the parent's gets f.
    b->SetColor(Color(1, 1, 1, 0.5f));
    GameObject* hidden = GameObject::Create("hidden", parent->transform());
    auto* c = hidden->AddComponent<Image>();
    hidden->SetActive(false);
    RoutineHandle fade =
        host->StartRoutine(CoroutineUtils::FadeAllChildren(parent->transform(), 1, 0, 1, false, 0.5f));
    // The start values are written before the delay, so the graphics do not show at full alpha
    // while it runs.
    EXPECT_EQ(a->color().a, 0.0f);
    EXPECT_EQ(b->color().a, 0.0f);
    harness.StepFrames(2);  // the delay of 0.5 s game time ends; the loop starts at t = 0
    // From here each frame adds 0.25 to the fraction, which makes 0.75 after frame 4. The child
    // then has 0.5 * 0.75 = 0.375.
    EXPECT_EQ(a->color().a, 0.25f);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(a->color().a, 0.75f);
    EXPECT_FLOAT_EQ(b->color().a, 0.375f);
    harness.StepFrames(2);  // frame 6 writes the end state
    EXPECT_EQ(a->color().a, 1.0f);
    EXPECT_EQ(b->color().a, 0.5f);
    // The inactive child keeps its alpha of 1 throughout.
    EXPECT_EQ(c->color().a, 1.0f);
    EXPECT_TRUE(fade.IsRunning());
    harness.Step();
    EXPECT_FALSE(fade.IsRunning());

    // With true as the fifth argument the alpha passed in is used as it is, so the child goes from
    // 0.5 to 1 and not back to its own 0.5. A duration of 0 makes this visible in the start call.
    host->StartRoutine(CoroutineUtils::FadeAllChildren(parent->transform(), 0, 0, 1, true, 0));
    EXPECT_EQ(b->color().a, 1.0f);
}

TEST_F(CoroutineUtilsTest, FadeAllRendererChildrenFadesEachOwnMaterial) {
    GameObject* parent = Element("kit");
    auto* a = parent->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b", parent->transform())->AddComponent<SpriteRenderer>();
    b->material().SetColor(Color(1, 0, 0, 0.5f));
    host->StartRoutine(CoroutineUtils::FadeAllRendererChildren(parent->transform(), 1, 1, 0, false));
    // The child's start value is its own 0.5 times the start alpha of 1, so nothing jumps when the
    // fade begins. Halfway it is 0.5 * 0.5 = 0.25.
    EXPECT_EQ(b->material().color().a, 0.5f);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(a->material().color().a, 0.5f);
    EXPECT_FLOAT_EQ(b->material().color().a, 0.25f);
    EXPECT_EQ(b->material().color().r, 1.0f);
}

TEST_F(CoroutineUtilsTest, MoveSeveralTimesEachLegByItsLength) {
    Transform* mover = Element("ball")->transform();
    std::vector<Transform*> points;
    // The first point is where the path starts and adds no leg, so three points give two legs of
    // lengths 3 and 1.
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(3, 1, 0)}) {
        points.push_back(Element("point")->transform());
        points.back()->SetPosition(p);
    }
    RoutineHandle path = host->StartRoutine(CoroutineUtils::MoveSeveral(host, mover, 1, points));
    EXPECT_EQ(mover->position(), Vector3(0, 0, 0));
    // Collects all positions first, so a mismatch prints the whole path and not one frame of it.
    std::vector<Vector3> seen;
    for (int frame = 1; frame <= 5; ++frame) {
        harness.Step();
        seen.push_back(mover->position());
    }
    // The first leg (3 of 4 units) takes 0.75 s, the second 0.25 s, each ending one frame after its end
    // state.
    const std::vector<Vector3> expected{Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0),
                                        Vector3(3, 1, 0), Vector3(3, 1, 0)};
    EXPECT_EQ(seen, expected);
    // The mover reaches the last point on frame 4, yet the routine runs through frame 5 and
    // finishes on frame 6.
    EXPECT_TRUE(path.IsRunning());
    harness.Step();
    EXPECT_FALSE(path.IsRunning());
}

TEST_F(CoroutineUtilsTest, MoveSeveralWithoutPointsIsAnError) {
    // Created before the routine starts, because the error is logged within the start call.
    LogCapture log;
    RoutineHandle path =
        host->StartRoutine(CoroutineUtils::MoveSeveral(host, Element("b")->transform(), 1, {}));
    EXPECT_FALSE(path.IsRunning());
    EXPECT_TRUE(log.Contains("at least one point"));
}

TEST_F(CoroutineUtilsTest, BlinkGraphicsGrowsAndShrinksThenCallsBack) {
    Image* image = NewImage(1);
    int finished = 0;
    host->StartRoutine(CoroutineUtils::BlinkGraphics(image, 2, 1, [&] { ++finished; }));
    // Entry 0 is the scale after the start call, so an index in this list equals the frame number.
    std::vector<float> scales{image->transform()->localScale().x};
    for (int frame = 1; frame <= 7; ++frame) {
        harness.Step();
        scales.push_back(image->transform()->localScale().x);
    }
    // The duration of 1 s splits into 0.5 s up and 0.5 s down. Two frames grow from 1 to 2, the
    // peak is held through frame 4, and two frames shrink back to 1.
    EXPECT_EQ(scales, (std::vector<float>{1, 1.5f, 2, 2, 2, 1.5f, 1, 1}));
    EXPECT_EQ(finished, 0);
    // The callback waits for frame 8, two frames after the scale has first returned to 1.
    harness.Step();
    EXPECT_EQ(finished, 1);
}

TEST_F(CoroutineUtilsTest, BlinkSceneObjectClampsItsCurves) {
    GameObject* go = Element("star");
    host->StartRoutine(
        CoroutineUtils::BlinkSceneObject(go, 3, 1, AnimationCurve{{0, 0}, {1, 4}}, std::nullopt));
    harness.Step();  // t = 0.25 of h = 0.5: x uses the curve (2, clamped to 1), y the plain fraction
    // x is 1 + (3 - 1) * 1 = 3 with the clamped curve; unclamped it would be 1 + 2 * 2 = 5.
    // Without a second curve, y is 1 + 2 * 0.5 = 2.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 2.0f);
}

TEST_F(CoroutineUtilsTest, FadeAudioCallbacksRunAfterTheEndVolume) {
    auto* source = Element("music")->AddComponent<AudioSource>();
    // A value the fade does not produce, so it still marks the callback as not run after frame 3.
    float heardAt = -1.0f;
    host->StartRoutine(
        CoroutineUtils::FadeOutAudioSource(source, 1, 0.1f, [&] { heardAt = source->volume(); }));
    harness.StepFrames(3);
    EXPECT_EQ(heardAt, -1.0f);
    harness.Step();
    // The callback stores the volume it finds; 0.1 proves that the end volume was written before
    // the call.
    EXPECT_FLOAT_EQ(heardAt, 0.1f);
}

TEST_F(CoroutineUtilsTest, ChangeIntValueCutsTowardZeroAndUsesTheFormat) {
    auto* label = Element("coins")->AddComponent<Label>();
    host->StartRoutine(CoroutineUtils::ChangeIntValue(label, "x{0}", 10, 3, 1));
    EXPECT_EQ(label->text(), "x10");
    harness.Step();  // 10 - 1.75 = 8.25
    EXPECT_EQ(label->text(), "x8");
    // Five frames in all, the end state frame this routine has in the table.
    harness.StepFrames(4);
    EXPECT_EQ(label->text(), "x3");
}

// Puts a manual clock in place of the wall clock. Remaining time then changes only when a test
// moves that clock, while the harness decides when a routine wakes up to read it.
class TimerTest : public CoroutineUtilsTest {
protected:
    // The member clock is initialised before this body runs, so a valid object is passed although
    // it is declared further down.
    TimerTest() { WallClock::Set(clock); }
    // Set is static and its effect outlasts the fixture, so without this call the manual clock
    // would still be installed when the next test runs.
    ~TimerTest() override { WallClock::Set(nullptr); }
    std::shared_ptr<ManualWallClock> clock =
        std::make_shared<ManualWallClock>(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc));
};

TEST_F(TimerTest, UpdateTimerOnAPastTargetLeavesTheLabelEmptyAndEndsAtOnce) {
    auto* label = Element("timer")->AddComponent<Label>();
    // A text that must disappear, which shows that the routine clears the label even when there is
    // nothing to count.
    label->SetText("old");
    RoutineHandle timer =
        host->StartRoutine(CoroutineUtils::UpdateTimer(label, clock->UtcNow() - TimeSpan::FromSeconds(5)));
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, UpdateTimerCountsDownEachSecondOfGameTime) {
    auto* label = Element("timer")->AddComponent<Label>();
    // The extra half second keeps the readings off whole-second borders: 90.5 s shows as 01m 30s
    // and 89.5 s as 01m 29s.
    const DateTime target = clock->UtcNow() + TimeSpan::FromSeconds(90.5);
    RoutineHandle timer = host->StartRoutine(CoroutineUtils::UpdateTimer(label, target));
    EXPECT_EQ(label->text(), "01m 30s");
    clock->Advance(TimeSpan::FromSeconds(1));
    // The wall clock is already a second further, but three frames are only 0.75 s of game time,
    // so the label is not refreshed until the fourth.
    harness.StepFrames(3);
    EXPECT_EQ(label->text(), "01m 30s");
    harness.Step();
    EXPECT_EQ(label->text(), "01m 29s");
    // Nothing remains at the next refresh, so the routine ends there without writing, and the
    // label keeps its last text.
    clock->Set(target);
    harness.StepFrames(4);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(label->text(), "01m 29s");
}

TEST_F(TimerTest, UpdateTimerWithTemplateFillsItAndTicksBeforeEachRefresh) {
    auto* label = Element("timer")->AddComponent<Label>();
    int ticks = 0;
    std::string seenOnTick;
    host->StartRoutine(CoroutineUtils::UpdateTimerWithTemplate(
        label, "Ends in {0}", clock->UtcNow() + TimeSpan::FromSeconds(3661), [&] {
            ++ticks;
            seenOnTick = label->text();
        }));
    // 3661 s is one hour, one minute and one second; with hours present the seconds are left out.
    EXPECT_EQ(label->text(), "Ends in 1h 01m");
    clock->Advance(TimeSpan::FromSeconds(61));
    harness.StepFrames(4);
    EXPECT_EQ(ticks, 1);
    // The tick callback still sees the old text, so it runs before the refresh. After 61 s there
    // are 3600 s left, which shows as 1h 00m.
    EXPECT_EQ(seenOnTick, "Ends in 1h 01m");
    EXPECT_EQ(label->text(), "Ends in 1h 00m");
}

TEST_F(CoroutineUtilsTest, GhostLabelGrowsFadesAndGoes) {
    // The copy is placed under the label's parent, so the number of children here tells whether it
    // exists.
    GameObject* parent = Element("counter");
    auto* label = GameObject::Create("label", parent->transform())->AddComponent<Label>();
    label->SetText("100");
    CoroutineUtils::AnimationToNewValueObject anim;
    anim.newValue = "150";
    anim.optionalColor = Color(1, 0, 0, 1);
    host->StartRoutine(CoroutineUtils::AnimateTextToNewValueScaleAndAlpha(label, anim));
    harness.Step();
    EXPECT_EQ(label->text(), "100");  // the old value stays for 0.5 s of game time
    EXPECT_EQ(parent->transform()->childCount(), 1);
    harness.Step();
    EXPECT_EQ(label->text(), "150");
    // Asserted because the next line takes the child at index 1.
    ASSERT_EQ(parent->transform()->childCount(), 2);
    auto* ghost = parent->transform()->GetChild(1)->gameObject()->GetComponent<Label>();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->text(), "150");
    // Half of 0.5 s: the convex curve (here its fallback, 3u^2 - 2u^3) gives 0.5.
    EXPECT_EQ(ghost->color(), Color(1, 0, 0, 0.6f));
    EXPECT_EQ(ghost->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    harness.Step();
    harness.Step();
    // The ghost lives for 0.5 s from frame 2, so by frame 4 it is gone and only the real label is
    // left.
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(CoroutineUtilsTest, StoppedGhostLabelRoutineLeavesNoCopyBehind) {
    GameObject* parent = Element("counter");
    auto* label = GameObject::Create("label", parent->transform())->AddComponent<Label>();
    CoroutineUtils::AnimationToNewValueObject anim;
    anim.newValue = "7";
    // Without the waiting time the copy is made in the start call, so the routine can be stopped
    // while the copy exists.
    anim.allowOldValueSeconds = 0.0f;
    RoutineHandle ghost = host->StartRoutine(CoroutineUtils::AnimateTextToNewValueScaleAndAlpha(label, anim));
    EXPECT_EQ(parent->transform()->childCount(), 2);
    host->StopRoutine(ghost);
    // The child count is read after a frame has passed since the stop, not directly after
    // StopRoutine.
    harness.Step();
    EXPECT_EQ(parent->transform()->childCount(), 1);
    // Stopping the routine takes away the copy but does not undo the new value on the label.
    EXPECT_EQ(label->text(), "7");
}

TEST_F(CoroutineUtilsTest, DestroyedTargetEndsTheRoutineWithAnError) {
    LogCapture log;
    Image* image = NewImage(1);
    RoutineHandle fade = host->StartRoutine(CoroutineUtils::FadeGraphic(image, 1, 1, 0));
    // Destroys the target between two frames; the image pointer must not be used after this. The
    // routine notices on its next step, ends and logs the error.
    DestroyImmediate(image->gameObject());
    harness.Step();
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_TRUE(log.Contains("has been destroyed"));
}

TEST_F(CoroutineUtilsTest, PressThenReleaseOfTheFirstTouch) {
    int presses = 0;
    int releases = 0;
    RoutineHandle listen = host->StartRoutine(
        CoroutineUtils::ListenForPressReleasePair([&] { ++presses; }, [&] { ++releases; }));
    // A frame without touches: the listener has to keep waiting.
    harness.Step();
    // Injected before the step, so the routine sees the touch in that frame.
    Input::InjectTouch(0, TouchPhase::Began, Vector2(10, 10));
    harness.Step();
    EXPECT_EQ(presses, 1);
    Input::InjectTouch(0, TouchPhase::Moved, Vector2(20, 10));
    harness.Step();
    // Moving the finger counts as neither a press nor a release.
    EXPECT_EQ(releases, 0);
    Input::InjectTouch(0, TouchPhase::Ended, Vector2(20, 10));
    harness.Step();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(listen.IsRunning());  // one more frame
    harness.Step();
    EXPECT_FALSE(listen.IsRunning());
}

TEST_F(CoroutineUtilsTest, PressListenerNeedsAPressCallback) {
    LogCapture log;
    // Only the press callback is missing. The routine reports that and ends in the start call,
    // without waiting for input.
    RoutineHandle listen = host->StartRoutine(CoroutineUtils::ListenForPressReleasePair(nullptr, [] {}));
    EXPECT_FALSE(listen.IsRunning());
    EXPECT_TRUE(log.Contains("needs a press callback"));
}

}  // namespace
