/*
 * Runs tweens and sequences frame by frame and compares the animated values, callback counts and
 * handle states with results worked out by hand. A test builds its tweens, steps the harness by a
 * fixed frame time and reads the values between steps. The tweens write through captured
 * references, so a check after a step sees what that frame's tween phase wrote. Single tweens come
 * first, then sequences, where a parent places its children on one timeline.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/Harness.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Frames of 0.25 s are exact in binary, so positions land on round values.
class TweenTest : public ::testing::Test {
protected:
    // The getter and setter hold target by reference, so it must stay alive for as long as the
    // tween may run. After time t the value is start + (to - start) * t / duration.
    Tweener<float> Linear(float& target, float to, float duration) {
        return Tweens::To([&target] { return target; }, [&target](float v) { target = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    Tweener<float> Linear(float to, float duration) { return Linear(value, to, duration); }
    // Read inside callbacks to tell in which step an event fell; the first step reads as 1.
    int Frame() { return harness.runtime().frameCount(); }

    engine::testing::Harness harness{0.25f};
    float value = 0.0f;
};

// The run goes from 4 to 10, so one frame gives 4 + 6 * 0.25 = 5.5, three give 8.5 and the fourth
// lands on 10.
TEST_F(TweenTest, RunsFromTheValueFoundAtStartAndCompletesOnTime) {
    value = 2.0f;
    int completes = 0;
    Tweener<float> tween = Linear(10.0f, 1.0f).OnComplete([&] { ++completes; });
    value = 4.0f;  // the start value is read when the tween starts, not when it is made
    harness.Step();
    EXPECT_FLOAT_EQ(value, 5.5f);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 8.5f);
    EXPECT_TRUE(tween.IsPlaying());
    harness.Step();
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
    harness.StepFrames(2);
    EXPECT_EQ(completes, 1);
}

// Halfway through, out-quad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

// When a delay runs out within a frame, the time left over goes to the tween. The 0.3 s delay ends
// inside the second frame, which leaves 0.5 - 0.3 = 0.2 s of play, or 2.0 of 10.
TEST_F(TweenTest, DelayHoldsTheStartAndCountsTheRestOfTheFrame) {
    int starts = 0;
    Linear(10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    float other = 0.0f;
    Linear(other, 10.0f, 1.0f).SetDelay(0.3f);
    harness.Step();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    harness.Step();  // 0.5 s: the first tween starts with nothing left over; the second has run 0.2 s
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_NEAR(other, 2.0f, 1e-4f);
    harness.Step();
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_NEAR(other, 4.5f, 1e-4f);
}

// Expected values of a tween from 0 to 1 with 1 s loops, one row per loop type.
struct LoopCase {
    const char* name;
    LoopType type;
    float atOne;         // after exactly one loop
    float atOneQuarter;  // 1.25 s
    float atEnd;         // 3 s
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ThreeLoops) {
    const LoopCase& c = GetParam();
    int steps = 0;
    int completes = 0;
    Linear(1.0f, 1.0f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    harness.StepFrames(4);
    // On the exact loop boundary the value is the end of the loop just finished, so the restart
    // case expects 1 here, not 0.
    EXPECT_FLOAT_EQ(value, c.atOne) << c.name;
    EXPECT_EQ(steps, 1);
    harness.Step();
    EXPECT_FLOAT_EQ(value, c.atOneQuarter) << c.name;
    harness.StepFrames(7);
    EXPECT_FLOAT_EQ(value, c.atEnd) << c.name;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

// At 1.25 s restart is at 0.25 again, yoyo is on its way back at 1 - 0.25 = 0.75, and incremental
// stands at 1 + 0.25. At 3 s yoyo has gone out, back and out, hence 1.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{"restart", LoopType::Restart, 1.0f, 0.25f, 1.0f},
                                           LoopCase{"yoyo", LoopType::Yoyo, 1.0f, 0.75f, 1.0f},
                                           LoopCase{"incremental", LoopType::Incremental, 1.0f, 1.25f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// With -1 loops the tween does not end by itself: 10.5 s gives ten finished loops and half of the
// eleventh, and the percentage is that of the current loop.
TEST_F(TweenTest, EndlessLoopsKeepGoingUntilCompleted) {
    int steps = 0;
    int completes = 0;
    Tweener<float> tween =
        Linear(1.0f, 1.0f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    harness.StepFrames(42);  // 10.5 s
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), 0.5f);
    tween.Complete();  // at the end of the loop it is in
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
}

// Turning round keeps the current position. Arriving at the start while playing backwards counts
// as completing, so OnComplete fires and the tween ends.
TEST_F(TweenTest, PlayBackwardsMidwayReturnsToTheStartAndCompletes) {
    int completes = 0;
    Tweener<float> tween = Linear(10.0f, 1.0f).OnComplete([&] { ++completes; });
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
    tween.PlayBackwards();
    harness.Step();
    EXPECT_FLOAT_EQ(value, 2.5f);
    tween.PlayForward();
    harness.Step();
    EXPECT_FLOAT_EQ(value, 5.0f);
    tween.PlayBackwards();
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
}

// The first frame gives 10 - 2.5 = 7.5; a tween turned round at position zero would otherwise be
// finished at once.
TEST_F(TweenTest, PlayedBackwardsBeforeItRunsItStartsFromItsEnd) {
    Tweener<float> tween = Linear(10.0f, 1.0f);
    tween.PlayBackwards();
    harness.Step();
    EXPECT_FLOAT_EQ(value, 7.5f);
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsActive());
}

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<bool> {};

// Killed at 0.5 s, the tween leaves the value at 5, or moves it to 10 and fires OnComplete if the
// flag is true. OnKill fires once either way.
TEST_P(TweenKillTest, KillWithOrWithoutCompleting) {
    const bool complete = GetParam();
    int completes = 0;
    int kills = 0;
    Tweener<float> tween = Linear(10.0f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    harness.StepFrames(2);
    tween.Kill(complete);
    EXPECT_FLOAT_EQ(value, complete ? 10.0f : 5.0f);
    EXPECT_EQ(completes, complete ? 1 : 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, complete ? 10.0f : 5.0f);
    tween.Kill(true);  // no-op on a killed tween
    EXPECT_EQ(completes, complete ? 1 : 0);
    EXPECT_EQ(kills, 1);
}

INSTANTIATE_TEST_SUITE_P(Completing, TweenKillTest, ::testing::Bool());

// After two frames at scale 0 the tweens stand at 0 and 5. Two more at scale 0.5 add 0.25 s to the
// normal one and 0.5 s to the independent one, giving 2.5 and 10.
TEST_F(TweenTest, IndependentTweenRunsAtTimeScaleZeroWhileANormalOneStands) {
    float independent = 0.0f;
    harness.runtime().SetTimeScale(0.0f);
    Linear(10.0f, 1.0f);
    Linear(independent, 10.0f, 1.0f).SetUpdate(true);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(independent, 5.0f);
    harness.runtime().SetTimeScale(0.5f);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(independent, 10.0f);
}

// The setter only counts its calls, so a write after the target's destruction would show as a
// second one. The tween ends without a last write and without OnComplete.
TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
    GameObject* go = GameObject::Create("target");
    int writes = 0;
    int completes = 0;
    Tweener<float> tween =
        Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f).SetTarget(go).OnComplete([&] {
            ++completes;
        });
    harness.Step();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(Tweens::IsTweening(go));
    DestroyImmediate(go);
    harness.Step();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tween.IsActive());
}

// No SetTarget is called: the shortcut ties the tween to the object by itself. Scaling from 1 to 3
// gives 1 + 2 * 0.25 = 1.5 after one frame.
TEST_F(TweenTest, ShortcutDiesWithItsObjectAfterADeferredDestroy) {
    GameObject* go = GameObject::Create("scaled");
    Tweener<Vector3> tween = Tweens::Scale(go->transform(), 3.0f, 1.0f).SetEase(Ease::Linear);
    harness.Step();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f);
    Destroy(go);     // gone at the end of the next frame
    harness.Step();  // still alive during that frame's tweens
    harness.Step();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, FromWritesTheStartAtOnce) {
    value = 1.0f;
    Linear(10.0f, 1.0f).From(6.0f);
    EXPECT_FLOAT_EQ(value, 6.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, RelativeEndAddsToTheStart) {
    value = 2.0f;
    Linear(3.0f, 1.0f).SetRelative();
    harness.StepFrames(4);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// The listener is called each frame, even when rounding repeats the last number: 1.5 and 2.25 both
// show as 2.
TEST_F(TweenTest, CounterRoundsHalfToEven) {
    std::vector<std::int64_t> shown;
    Tweens::Counter(nullptr, 0, 3, 1.0f, [&](std::int64_t v) { shown.push_back(v); }).SetEase(Ease::Linear);
    harness.StepFrames(4);
    // 0.75, 1.5, 2.25, 3
    EXPECT_EQ(shown, (std::vector<std::int64_t>{1, 2, 2, 3}));
}

TEST_F(TweenTest, QuaternionsBlendBySlerp) {
    Quaternion rotation = Quaternion::Identity();
    Tweens::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; },
               Quaternion::AngleAxis(90.0f, Vector3::Up()), 1.0f)
        .SetEase(Ease::Linear);
    harness.StepFrames(2);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), rotation), 45.0f, 1e-3f);
}

// A full turn ends in the orientation it began with, so a blend between two quaternions would
// stand still. The turn has to be followed as an angle: -90 after one frame, -450 after five (seen
// as -90), -540 after six (seen as -180).
TEST_F(TweenTest, RelativeIncrementalTurnKeepsTurning) {
    GameObject* go = GameObject::Create("spinner");
    Tweens::LocalRotate(go->transform(), Vector3(0, 0, -360), 1.0f)
        .SetRelative()
        .SetLoops(-1, LoopType::Incremental)
        .SetEase(Ease::Linear);
    harness.StepFrames(1);
    EXPECT_NEAR(Quaternion::Angle(go->transform()->localRotation(), Quaternion::Euler(0, 0, -90)), 0.0f,
                0.05f);
    harness.StepFrames(4);  // 1.25 s: a turn and a quarter
    EXPECT_NEAR(Quaternion::Angle(go->transform()->localRotation(), Quaternion::Euler(0, 0, -90)), 0.0f,
                0.05f);
    harness.Step();
    EXPECT_NEAR(Quaternion::Angle(go->transform()->localRotation(), Quaternion::Euler(0, 0, -180)), 0.0f,
                0.05f);
}

// The first tween lasts exactly one frame. The one made in its OnComplete gets no time in that
// same frame, so it still reads 0 there.
TEST_F(TweenTest, TweenMadeDuringTheTweenPhaseStartsNextFrame) {
    float second = 0.0f;
    Linear(1.0f, 0.25f).OnComplete([&] { Linear(second, 1.0f, 1.0f); });
    harness.Step();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(second, 0.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(second, 0.25f);
}

// The kill comes while the frame's tweens are being run, so the runner must cope with another
// entry ending under it. The killing tween goes on to 0.5.
TEST_F(TweenTest, CallbacksMayKillOtherTweens) {
    float other = 0.0f;
    Tweener<float> victim = Linear(other, 1.0f, 1.0f);
    Linear(1.0f, 1.0f).OnUpdate([&] { victim.Kill(); });
    harness.StepFrames(2);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// The error is caught and logged inside the step, so the other tween still gets its time and
// reaches 0.5 after two frames.
TEST_F(TweenTest, ExceptionInACallbackEndsOnlyThatTween) {
    LogCapture log;
    Tweener<float> failing = Linear(1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("boom"); });
    float other = 0.0f;
    Linear(other, 1.0f, 1.0f);
    EXPECT_NO_THROW(harness.Step());
    EXPECT_FALSE(failing.IsActive());
    EXPECT_TRUE(log.Contains("boom"));
    harness.Step();
    EXPECT_FLOAT_EQ(other, 0.5f);
}

// With auto-kill off, the tween outlives its completion and can be played again. Goto and Rewind
// write the value at once and leave the tween paused, which the steps after them show by an
// unchanged value.
TEST_F(TweenTest, GotoRewindRestartAndKeptTweens) {
    Tweener<float> tween = Linear(10.0f, 1.0f).SetAutoKill(false);
    tween.Goto(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FALSE(tween.IsPlaying());
    harness.Step();
    EXPECT_FLOAT_EQ(value, 5.0f);
    tween.Play();
    harness.Step();
    EXPECT_FLOAT_EQ(value, 7.5f);
    tween.Complete();
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    tween.PlayBackwards();
    harness.Step();
    EXPECT_FLOAT_EQ(value, 7.5f);
    tween.Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Restart also clears the direction left by PlayBackwards, so the next frame moves up from 0
    // to 2.5.
    tween.Restart();
    harness.Step();
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FALSE(tween.IsBackwards());
}

// The ease result is not clamped to 0..1: the curve's key at half time gives 10 * 1.2 = 12, beyond
// the end. This SetEase replaces the helper's linear one.
TEST_F(TweenTest, CurveEaseMayOvershoot) {
    Linear(10.0f, 1.0f).SetEase(AnimationCurve{{0, 0}, {0.5f, 1.2f}, {1, 1}});
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 12.0f);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

// Operations by target return how many tweens they reached and leave the others alone. Killing b
// keeps vb where one frame had put it, at 2.5.
TEST_F(TweenTest, GlobalOperationsByTarget) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    float va = 0.0f;
    float vb = 0.0f;
    int aCompletes = 0;
    Linear(va, 10.0f, 1.0f).SetTarget(a).OnComplete([&] { ++aCompletes; });
    Linear(vb, 10.0f, 1.0f).SetTarget(b);
    // This one has no target and is still in its delay, yet it counts as playing; it is the one
    // left for KillAll.
    Linear(10.0f, 1.0f).SetDelay(5.0f);
    EXPECT_EQ(Tweens::PlayingCount(), 3);
    EXPECT_TRUE(Tweens::IsTweening(a));
    harness.Step();
    EXPECT_EQ(Tweens::Complete(a), 1);
    EXPECT_FLOAT_EQ(va, 10.0f);
    EXPECT_EQ(aCompletes, 1);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Kill(b), 1);
    EXPECT_FLOAT_EQ(vb, 2.5f);
    EXPECT_EQ(Tweens::Kill(b), 0);
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, KilledAndEmptyHandlesAreHarmless) {
    Tweener<float> empty;
    empty.SetEase(Ease::InQuad).SetLoops(3).Play();
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
    Tweener<float> tween = Linear(10.0f, 1.0f);
    TweenHandle copy = tween;
    copy.Kill();
    EXPECT_FALSE(tween.IsActive());
    // On a live tween Goto would write 5 and From 3 at once, so a value of 0 shows that these
    // calls did nothing.
    tween.Restart();
    tween.Goto(0.5f);
    tween.From(3.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(value, 0.0f);
}

// --- sequences: frames of 0.05 s, which binary cannot hold exactly.
class SequenceTest : public TweenTest {
protected:
    // The shorter time holds for these frames only; Step() still advances 0.25 s in this fixture.
    void StepSmall(int frames) { harness.StepFrames(frames, 0.05f); }
};

// An event belongs to the frame whose end reaches it: at 0.05 s a frame, 0.25 falls in frame 5 and
// 0.3 in frame 6. Summed frame times may end a hair short, so without some allowance for rounding
// events would slip a frame.
TEST_F(SequenceTest, InsertedCallbacksAndTweensRunAtTheirTimes) {
    std::vector<std::pair<std::string, int>> events;
    auto mark = [&](std::string what) {
        return [&events, this, what] { events.emplace_back(what, Frame()); };
    };
    Sequence sequence = Tweens::CreateSequence();
    sequence.InsertCallback(0.0f, mark("at 0"))
        .InsertCallback(0.25f, mark("at 0.25"))
        .InsertCallback(0.5f, mark("at 0.5"))
        .Insert(0.3f, Linear(1.0f, 0.2f).OnStart(mark("tween start")).OnComplete(mark("tween end")));
    sequence.OnComplete(mark("sequence end"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
    StepSmall(8);  // 0.4 s: the tween is halfway
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    StepSmall(4);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // In frame 10 the tween's end comes before the callback at 0.5, although that callback was
    // added earlier, and the sequence's own completion comes last.
    const std::vector<std::pair<std::string, int>> expected{{"at 0", 1},        {"at 0.25", 5},
                                                            {"tween start", 6}, {"tween end", 10},
                                                            {"at 0.5", 10},     {"sequence end", 10}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(sequence.IsActive());
}

// Append puts a at 0-0.2 and b at 0.2-0.5, Join starts c together with b, and Prepend puts d at 0
// and shifts the others 0.1 later. The end is then 0.6, and the interval moves it to 0.8.
TEST_F(SequenceTest, AppendJoinPrependAndIntervals) {
    std::vector<std::pair<std::string, int>> starts;
    auto mark = [&](std::string what) {
        return [&starts, this, what] { starts.emplace_back(what, Frame()); };
    };
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(a, 1.0f, 0.2f).OnStart(mark("a")))
        .Append(Linear(b, 1.0f, 0.3f).OnStart(mark("b")))
        .Join(Linear(c, 1.0f, 0.1f).OnStart(mark("c")))
        .Prepend(Linear(d, 1.0f, 0.1f).OnStart(mark("d")))
        .AppendInterval(0.2f)
        .AppendCallback(mark("callback"));
    EXPECT_NEAR(sequence.Duration(), 0.8f, 1e-5f);
    StepSmall(16);
    // d 0-0.1, a 0.1-0.3, b 0.3-0.6, c 0.3-0.4, the callback at 0.8
    const std::vector<std::pair<std::string, int>> expected{
        {"d", 1}, {"a", 2}, {"b", 6}, {"c", 6}, {"callback", 16}};
    EXPECT_EQ(starts, expected);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

// Each loop puts the child back to its start and arms the callback again. At 0.75 s the second
// loop is 0.25 s in, so value is 0.25 / 0.5 = 0.5.
TEST_F(SequenceTest, RestartingLoopsRewindTheChildrenAndReplayCallbacks) {
    int calls = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(1.0f, 0.5f)).InsertCallback(0.25f, [&] { ++calls; }).SetLoops(2);
    harness.StepFrames(3);  // 0.75 s: second loop, halfway
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(calls, 2);
    harness.Step();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysItsChildrenBack) {
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(value, 0.5f);
    harness.Step();
    EXPECT_FLOAT_EQ(value, 0.0f);
}

// Going back from 0.75 s, the sequence undoes b first, down to 0.5 s, and only then a. So a stays
// at 1 for one frame before it falls to 0.5 and 0.
TEST_F(SequenceTest, PlayedBackwardsMidwayItUndoesItsChildrenInReverse) {
    float a = 0.0f;
    float b = 0.0f;
    int completes = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(a, 1.0f, 0.5f)).Append(Linear(b, 1.0f, 0.5f)).OnComplete([&] { ++completes; });
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    sequence.PlayBackwards();
    harness.Step();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(a, 0.5f);
    harness.Step();
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(sequence.IsActive());
}

// Kill by target also finds a tween inside a sequence. The dead child keeps its place in time:
// other still runs from 0.5 s to 1 s, while value stays at the 0.5 it had after one frame.
TEST_F(SequenceTest, NestedTweenKilledByTargetLeavesTheRestRunning) {
    GameObject* go = GameObject::Create("part");
    float other = 0.0f;
    int completes = 0;
    Tweener<float> first = Linear(1.0f, 0.5f);
    first.SetTarget(go);
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(first).Append(Linear(other, 1.0f, 0.5f)).OnComplete([&] { ++completes; });
    harness.Step();
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(sequence.IsPlaying());
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_EQ(completes, 1);
}

// Pause on an appended child has no effect, so the first frame still moves it to 0.25. Killing the
// parent ends the child where it stands.
TEST_F(SequenceTest, KillingTheSequenceKillsItsChildren) {
    Tweener<float> child = Linear(1.0f, 1.0f);
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(child);
    child.Pause();  // sequenced tweens follow their sequence
    harness.Step();
    EXPECT_FLOAT_EQ(value, 0.25f);
    sequence.Kill();
    EXPECT_FALSE(child.IsActive());
    harness.Step();
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// The refused Append logs a message, leaves Duration at 1 and does not take over the late tween.
TEST_F(SequenceTest, EditingAfterTheStartIsRefused) {
    LogCapture log;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(1.0f, 1.0f));
    harness.Step();
    float other = 0.0f;
    Tweener<float> late = Linear(other, 1.0f, 1.0f);
    sequence.Append(late);
    EXPECT_TRUE(log.Contains("once the sequence has started"));
    harness.Step();
    EXPECT_FLOAT_EQ(other, 0.25f);  // it runs on its own
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
}

// The child leads from 3 to -10 and is turned round before it is inserted, so it starts at -10 and
// the first frame gives -10 + 13 * 0.25 = -6.75.
TEST_F(SequenceTest, TweenPlayedBackwardsInsideRunsFromItsEndToItsStart) {
    // A panel's in-animation: the tween leads to the away state and is played backwards.
    value = 3.0f;  // resting state
    Tweener<float> away = Linear(-10.0f, 1.0f);
    away.PlayBackwards();
    int completes = 0;
    Sequence sequence = Tweens::CreateSequence();
    // Set on the sequence, the independent update covers the child too; otherwise nothing would
    // move at time scale 0.
    sequence.SetUpdate(true).Insert(0.0f, away).OnComplete([&] { ++completes; });
    harness.runtime().SetTimeScale(0.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(value, -6.75f);  // three quarters of the way out
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);
}

// The jump from 0.25 s to the end gives the tween its end value but passes over the callback at
// 0.5; OnComplete still runs.
TEST_F(SequenceTest, CompleteJumpsToTheEndWithoutInsertedCallbacks) {
    int calls = 0;
    int completes = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Linear(1.0f, 1.0f)).InsertCallback(0.5f, [&] { ++calls; }).OnComplete([&] {
        ++completes;
    });
    harness.Step();
    sequence.Complete();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(sequence.IsActive());
}

}  // namespace
