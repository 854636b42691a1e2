/*
 * Drives the static Input state through a test harness: events are injected or supplied by a
 * scripted backend, a step runs one frame, and the reads after it show that frame. Injected events
 * wait until the next step, and a press and release of the same finger or key queued together are
 * spread over successive frames. The last two tests cover reads with no engine and a gesture
 * script that does its own stepping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Steps at 1/60 s. The fixture is rebuilt for each test, so no touch or key carries over
    // through this member.
    engine::testing::Harness harness{1.0f / 60.0f};

    // Collects a phase for each touch with this finger id, so comparing with a one-element vector
    // also proves that the finger is reported just once.
    std::vector<TouchPhase> PhasesOf(int finger) {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::touches())
            if (t.fingerId == finger) out.push_back(t.phase);
        return out;
    }
};

// Hands out one scripted batch of events per poll.
class ScriptedBackend : public InputBackend {
public:
    explicit ScriptedBackend(std::vector<std::vector<InputEvent>> frames) : frames_(std::move(frames)) {}
    void Poll(std::vector<InputEvent>& events) override {
        ++polls;
        // Appends to the caller's list. Past the last scripted frame it adds nothing, while polls
        // still counts.
        if (next_ < frames_.size()) events.insert(events.end(), frames_[next_].begin(), frames_[next_].end());
        ++next_;
    }
    int polls = 0;

private:
    std::vector<std::vector<InputEvent>> frames_;
    std::size_t next_ = 0;
};

}  // namespace

TEST_F(InputTest, TouchPhasesAdvanceOncePerFrame) {
    using P = TouchPhase;
    Input::InjectTouch(0, P::Began, {10, 10});
    harness.Step();
    EXPECT_EQ(PhasesOf(0), std::vector<P>{P::Began});
    harness.Step();
    EXPECT_EQ(PhasesOf(0), std::vector<P>{P::Stationary}) << "not moved";
    // Two moves in one frame merge into one. The delta runs from the last frame's (10, 10) to (20,
    // 10), so it is (10, 0) and the middle point (14, 13) leaves no trace.
    Input::InjectTouch(0, P::Moved, {14, 13});
    Input::InjectTouch(0, P::Moved, {20, 10});
    harness.Step();
    // Stops the test here if the touch is missing, because GetTouch would then throw.
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, P::Moved);
    EXPECT_FLOAT_EQ(t.deltaPosition.x, 10);
    EXPECT_FLOAT_EQ(t.deltaPosition.y, 0);
    EXPECT_FLOAT_EQ(t.position.x, 20);
    harness.Step();
    EXPECT_EQ(PhasesOf(0), std::vector<P>{P::Stationary});
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 0);
    Input::InjectTouch(0, P::Ended, {20, 10});
    harness.Step();
    EXPECT_EQ(PhasesOf(0), std::vector<P>{P::Ended});
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 0) << "an ended touch leaves the frame after";
    // GetTouch takes an index into this frame's touches, not a finger id, so with none left index
    // 0 is out of range.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOverTwoFrames) {
    using P = TouchPhase;
    Input::InjectTouch(1, P::Began, {5, 5});
    Input::InjectTouch(1, P::Ended, {6, 5});
    Input::InjectTouch(1, P::Began, {50, 50});  // and a second tap queued behind it
    // A frame shows one phase per finger, so the three queued events need three steps: Began,
    // Ended, Began.
    harness.Step();
    EXPECT_EQ(PhasesOf(1), std::vector<P>{P::Began});
    harness.Step();
    EXPECT_EQ(PhasesOf(1), std::vector<P>{P::Ended});
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 6);
    harness.Step();
    EXPECT_EQ(PhasesOf(1), std::vector<P>{P::Began});
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 50);
}

TEST_F(InputTest, FingersAreTrackedSeparatelyAndCancelEndsATouch) {
    using P = TouchPhase;
    Input::InjectTouch(0, P::Began, {0, 0});
    Input::InjectTouch(1, P::Began, {100, 0});
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 2);
    // A canceled touch is still reported for one frame, as an ended one is, and then only finger 0
    // remains.
    Input::InjectTouch(1, P::Canceled, {100, 0});
    harness.Step();
    EXPECT_EQ(PhasesOf(0), std::vector<P>{P::Stationary});
    EXPECT_EQ(PhasesOf(1), std::vector<P>{P::Canceled});
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, TheLeftMouseButtonIsFingerMinusOne) {
    Input::InjectMouseMove({30, 40});
    harness.Step();
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not a touch";
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 40);

    Input::InjectMouseButton(0, true, {30, 40});
    harness.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Input::InjectMouseMove({60, 40});
    harness.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

    // Different buttons can change in the same frame: the left release and the press of button 1
    // are both seen after one step.
    Input::InjectMouseButton(0, false, {60, 40});
    Input::InjectMouseButton(1, true, {60, 40});
    harness.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 0) << "only the left button is a touch";
    // Button 7 had no events, and reading it gives false rather than an error.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, KeysGoDownOncePerPress) {
    Input::InjectKey(KeyCode::Escape, true);
    harness.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::InjectKey(KeyCode::Escape, true);  // the platform repeating a held key
    harness.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // The release is shown first, so the key reads as up for this frame even though it was pressed
    // again before the step.
    Input::InjectKey(KeyCode::Escape, false);
    Input::InjectKey(KeyCode::Escape, true);
    harness.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    harness.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the second press lands a frame later";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
}

TEST_F(InputTest, TypedTextIsPrintableAndLastsOneFrame) {
    // Backspace and newline are dropped, the two UTF-8 bytes of the accented letter are kept, and
    // both pieces join in order.
    Input::InjectText("ab\b\n\xC3\xA9");
    Input::InjectText("c");
    harness.Step();
    // Split in two because the hex escape would otherwise take the c as another digit.
    EXPECT_EQ(Input::inputString(),
              "ab\xC3\xA9"
              "c");
    harness.Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, BackendIsPolledOncePerFrame) {
    InputEvent down;
    down.type = InputEvent::Type::PointerDown;
    down.id = 2;
    down.position = {1, 2};
    auto backend = std::make_unique<ScriptedBackend>(std::vector<std::vector<InputEvent>>{{down}, {}});
    // Ownership moves to Input below, so this pointer is kept to read the poll count and is valid
    // only while Input holds the backend.
    ScriptedBackend* raw = backend.get();
    Input::SetBackend(std::move(backend));
    harness.Step();
    EXPECT_EQ(raw->polls, 1);
    EXPECT_EQ(Input::touchCount(), 1);
    // A second poll within the frame would use up the next batch too early.
    Input::EnsureFrameUpdated();  // later systems of the same frame
    EXPECT_EQ(raw->polls, 1);
    harness.Step();
    EXPECT_EQ(raw->polls, 2);
}

// Uses TEST instead of the fixture, so this test creates no harness. Reads fall back to zero,
// false or empty, but injecting throws.
TEST(InputWithoutEngineTest, ReadsAnswerNothingAndInjectingNeedsAnEngine) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_THROW(Input::InjectKey(KeyCode::Escape, true), std::logic_error);
}

TEST_F(InputTest, ScriptedGesturesStepTheHarness) {
    engine::testing::InputScript script(harness);
    // Counted as a difference because the script steps the harness itself. It returns on the
    // release frame, while the ended touch can still be read.
    const int before = harness.runtime().frameCount();
    script.Drag({0, 0}, {30, 0}, 3);
    EXPECT_EQ(harness.runtime().frameCount() - before, 5);  // press, three moves, release
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 30);
}
