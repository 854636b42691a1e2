/*
 * Drives an Animator through a small state machine in fixed steps of 0.1 s and checks its
 * parameters, transitions, animation events and IK passes. Test code sets parameters or triggers
 * between steps; the machine acts on them in the next step, calls the event and IK receivers on
 * the same object, and the tests read the state and the receivers' records afterwards. The step
 * that enters a state leaves it at time 0, so the expected times count from the step after. The
 * last test needs no animator and checks that a controller refuses declarations that cannot work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/MathAsserts.h"
#include "engine/testing/Harness.h"

using namespace engine;
using Mode = AnimatorConditionMode;

namespace {

// A small keeper-like machine: a looping idle with a footstep, a kick fired by a trigger that returns to
// idle at its end, and a save chosen by an integer.
std::shared_ptr<AnimatorController> KeeperController(bool ikPass = false) {
    // Builds a new controller on each call, so animators in one test share no declarations. No
    // default state is named; the machine starts in Idle, the first state added. States and
    // parameters come before the transitions that name them, because AddTransition throws on
    // unknown names.
    auto c = std::make_shared<AnimatorController>("Keeper");
    c->AddInt("Reaction")
        .AddFloat("Blend", 0.5f)
        .AddBool("SideStepActive")
        .AddTrigger("Idle")
        .AddTrigger("Kick");
    c->AddState({.name = "Idle", .loop = true, .events = {{.functionName = "Footstep", .time = 0.25f}}});
    c->AddState({.name = "Kick",
                 .length = 0.75f,
                 .events = {{.functionName = "BallContact", .time = 0.45f, .intParameter = 7}}});
    c->AddState(
        {.name = "Save", .length = 2.0f, .speed = 2.0f, .events = {{.functionName = "GoalKeeperLaugh"}}});
    // Without a .from the transition can be taken from whatever state is current, which is how a
    // kick can also interrupt a save.
    c->AddTransition({.to = "Kick", .conditions = {{.mode = Mode::If, .parameter = "Kick"}}});
    // Exit time is a fraction of the clip: 1.0 means the end of the 0.75 s kick. The cross-fade
    // that follows takes 0.25 s.
    c->AddTransition(
        {.from = "Kick", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f, .duration = 0.25f});
    // Reaction is an integer and is not used up like a trigger, so the condition still holds on
    // later steps. Without canTransitionToSelf = false the save could be entered again and again.
    c->AddTransition({.to = "Save",
                      .conditions = {{.mode = Mode::Equals, .parameter = "Reaction", .threshold = 3}},
                      .canTransitionToSelf = false});
    c->AddTransition({.to = "Idle", .conditions = {{.mode = Mode::If, .parameter = "Idle"}}});
    c->SetIKPass(ikPass);
    return c;
}

// Records the events it receives, in order. Its two flags let a test refuse events or destroy the
// object from inside one.
class EventLog : public Behaviour, public AnimationEventReceiver {
public:
    bool OnAnimationEvent(const AnimationEvent& event) override {
        // The integer is added only when it is not zero: the kick's event reads "BallContact:7",
        // the footstep just "Footstep".
        names.push_back(event.functionName +
                        (event.intParameter ? ":" + std::to_string(event.intParameter) : ""));
        // Copied first because DestroyImmediate deletes this component, after which no member may
        // be read.
        const bool handled = handles;
        if (destroyOnEvent) DestroyImmediate(gameObject());  // this receiver is gone from here on
        return handled;
    }
    std::vector<std::string> names;
    bool handles = true;
    bool destroyOnEvent = false;
};

// Sets goals only while active, so a test can compare a pass that sets them with one that leaves
// them alone. The calls are counted either way.
class HandsOnBall : public Behaviour, public AnimatorIKReceiver {
public:
    void OnAnimatorIK(int layerIndex) override {
        ++calls;
        EXPECT_EQ(layerIndex, 0);
        if (!active) return;
        Animator* animator = GetComponent<Animator>();
        animator->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.75f);
        // Outside the range of 0 to 1 for a weight; the test reads it back as 1.
        animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 4.0f);
        animator->SetLookAtPosition({0, 1, 10});
        animator->SetLookAtWeight(0.25f);
    }
    int calls = 0;
    bool active = true;
};

class AnimatorTest : public ::testing::Test {
protected:
    Animator* MakeAnimator(std::shared_ptr<AnimatorController> controller = KeeperController()) {
        Animator* animator = GameObject::Create("keeper")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(std::move(controller));
        return animator;
    }
    // Gives the state being entered during a cross-fade, not the one being left.
    static std::string_view State(const Animator* a) { return a->GetCurrentAnimatorStateInfo().name; }

    // One Step() advances the game by 0.1 s, and the frame counts in the tests rest on this.
    engine::testing::Harness harness{0.1f};
};

TEST_F(AnimatorTest, ParametersByNameAndHashWithDefaults) {
    Animator* a = MakeAnimator();
    EXPECT_EQ(a->GetFloat("Blend"), 0.5f);
    a->SetInteger("Reaction", 2);
    // Written by name and read by hash, so both ways must reach the same parameter; the float
    // below goes the other way round.
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Reaction")), 2);
    a->SetFloat(Animator::StringToHash("Blend"), 0.9f);
    EXPECT_EQ(a->GetFloat("Blend"), 0.9f);
    a->SetBool("SideStepActive", true);
    EXPECT_TRUE(a->GetBool("SideStepActive"));
    EXPECT_EQ(Animator::StringToHash("Reaction"), AnimatorNameHash("Reaction"))
        << "one hash for game and engine";
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));

    // The declarations are the same as before, yet the values set above are lost: Reaction goes
    // from 2 back to 0 and Blend from 0.9 to 0.5.
    a->SetRuntimeAnimatorController(KeeperController());
    EXPECT_EQ(a->GetInteger("Reaction"), 0) << "a new controller starts from its defaults";
    EXPECT_EQ(a->GetFloat("Blend"), 0.5f);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Animator* a = MakeAnimator();
    struct Case {
        const char* name;
        void (*use)(Animator*);
        const char* logged;
    };
    // The cases share one animator but each misuses a different name, so a warning already given
    // in one case cannot silence the next.
    for (const Case& c : {
             Case{"missing int", [](Animator* x) { x->SetInteger("Reactoin", 3); },
                  "'Reactoin' does not exist"},
             Case{"float as int", [](Animator* x) { x->SetInteger("Blend", 1); },
                  "'Blend' is a float, not a int"},
             Case{"trigger as bool", [](Animator* x) { x->SetBool("Kick", true); }, "'Kick' is a trigger"},
             Case{"bool as trigger", [](Animator* x) { x->SetTrigger("SideStepActive"); },
                  "is a bool, not a trigger"},
         }) {
        LogCapture log;
        c.use(a);
        // The same mistake a second time must add no warning.
        c.use(a);
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << ": " << log.Text();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.name << " warns once";
    }
    EXPECT_EQ(State(a), "Idle") << "nothing fired";
    EXPECT_FALSE(a->GetBool("Kick"));

    // An animator without a controller ignores the trigger, reads integers as 0 and must still get
    // through a step.
    Animator* bare = GameObject::Create("bare")->AddComponent<Animator>();
    LogCapture log;
    bare->SetTrigger("Idle");
    EXPECT_EQ(bare->GetInteger("Reaction"), 0);
    EXPECT_TRUE(log.Contains("no controller"));
    harness.Step();
}

TEST_F(AnimatorTest, TriggerStartsItsStateOnTheNextStepAndIsConsumed) {
    Animator* a = MakeAnimator();
    harness.Step();
    a->SetTrigger("Kick");
    EXPECT_TRUE(a->GetBool("Kick")) << "a set trigger reads as true";
    EXPECT_EQ(State(a), "Idle") << "the machine moves in the animation phase";
    harness.Step();
    EXPECT_EQ(State(a), "Kick");
    EXPECT_FALSE(a->GetBool("Kick")) << "taking the transition used the trigger up";
    EXPECT_EQ(a->TriggerCount(Animator::StringToHash("Kick")), 1);

    // The kick lasts 0.75 s, then its exit-time transition cross-fades back to idle for 0.25 s.
    harness.StepFrames(7);
    // The kick was entered at time 0, so seven frames bring it to 0.7 s, just short of its 0.75 s.
    // The eighth passes the end and starts the way back.
    EXPECT_EQ(State(a), "Kick");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.7f / 0.75f, 1e-5f);
    harness.Step();
    EXPECT_EQ(State(a), "Idle");
    EXPECT_TRUE(a->IsInTransition());
    // Three frames are 0.3 s, more than the 0.25 s of the cross-fade.
    harness.StepFrames(3);
    EXPECT_FALSE(a->IsInTransition());
}

TEST_F(AnimatorTest, SpeedScalesThePlayAndTimeScaleStopsOnlyNormalAnimators) {
    Animator* scaled = MakeAnimator();
    Animator* unscaled = MakeAnimator();
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    scaled->SetSpeed(2.0f);
    harness.StepFrames(2);
    // Two frames are 0.2 s of the one-second idle: 0.4 at double speed, 0.2 for the other
    // animator.
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-5f);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-5f);

    harness.runtime().SetTimeScale(0.0f);
    harness.StepFrames(3);
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-5f);
    // Three more frames of real time take it from 0.2 to 0.5, while the scaled animator stands
    // still.
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);

    // A save at speed 2 on a state of speed 2 plays its 2 s clip four times as fast.
    harness.runtime().SetTimeScale(1.0f);
    scaled->SetInteger("Reaction", 3);
    harness.Step();
    EXPECT_EQ(State(scaled), "Save");
    harness.Step();
    // The step before only entered the state. This one plays 0.1 s x 2 x 2 = 0.4 s of the 2 s
    // clip, which is 0.2.
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-5f);
    harness.StepFrames(3);
    EXPECT_EQ(State(scaled), "Save")
        << "the integer stays 3, but an any-state move never restarts its own state";
}

TEST_F(AnimatorTest, EventsReachEnabledReceiversOncePerPass) {
    Animator* a = MakeAnimator();
    auto* first = a->gameObject()->AddComponent<EventLog>();
    auto* off = a->gameObject()->AddComponent<EventLog>();
    off->SetEnabled(false);
    GameObject::Create("elsewhere")->AddComponent<EventLog>();

    harness.StepFrames(25);  // 2.5 s of idle loops: footsteps at 0.25, 1.25 and 2.25 s
    EXPECT_EQ(first->names, (std::vector<std::string>{"Footstep", "Footstep", "Footstep"}));
    EXPECT_TRUE(off->names.empty()) << "a disabled receiver hears nothing";

    first->names.clear();
    a->SetTrigger("Kick");
    // The first step enters the kick and the next five reach 0.5 s, past the ball contact at 0.45.
    harness.StepFrames(6);
    EXPECT_EQ(first->names, (std::vector<std::string>{"BallContact:7"}));

    // An event at the state's very start comes with the first step into it.
    first->names.clear();
    // The save's event has no time of its own and so sits at 0. Entering the state does not send
    // it; the first step that plays the state does.
    a->SetInteger("Reaction", 3);
    harness.Step();
    EXPECT_TRUE(first->names.empty());
    harness.Step();
    EXPECT_EQ(first->names, (std::vector<std::string>{"GoalKeeperLaugh"}));
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnceAndReceiverMayDestroyTheObject) {
    Animator* a = MakeAnimator();
    auto* deaf = a->gameObject()->AddComponent<EventLog>();
    // An event that reaches a receiver but is not handled counts as having none: three footsteps
    // arrive and together cause a single warning.
    deaf->handles = false;
    LogCapture log;
    harness.StepFrames(25);
    EXPECT_EQ(deaf->names.size(), 3u);
    EXPECT_TRUE(log.Contains("animation event 'Footstep' has no receiver"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    deaf->destroyOnEvent = true;
    // The ten steps below take idle from 2.5 s to 3.5 s, so the footstep at 3.25 s destroys the
    // object. From then on only this Ref may be asked, not the raw pointers.
    Ref<Animator> ref(a);
    harness.StepFrames(10);
    EXPECT_FALSE(ref) << "destroyed from inside its own event, and the step survived it";
}

TEST_F(AnimatorTest, IKPassCallsTheHookEveryFrameAndRecordsOnlyThatPass) {
    Animator* a = MakeAnimator(KeeperController(true));
    auto* hands = a->gameObject()->AddComponent<HandsOnBall>();
    harness.Step();
    EXPECT_EQ(hands->calls, 1);
    EXPECT_EQ(a->ikPassCount(), 1);
    EXPECT_TRUE(mathtest::Near(a->GetIKPosition(AvatarIKGoal::LeftHand), {1, 2, 3}));
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.75f);
    EXPECT_EQ(a->GetIKRotationWeight(AvatarIKGoal::RightHand), 1.0f) << "weights are clamped";
    EXPECT_EQ(a->lookAt().weight, 0.25f);
    EXPECT_TRUE(mathtest::Near(a->lookAt().position, {0, 1, 10}));

    // The hook is still called but sets nothing, so whatever is read afterwards would have to be
    // left over from the previous pass.
    hands->active = false;
    harness.Step();
    EXPECT_EQ(hands->calls, 2);
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f) << "goals not set again are released";
    EXPECT_EQ(a->lookAt().weight, 0.0f);

    a->SetEnabled(false);
    harness.Step();
    EXPECT_EQ(hands->calls, 2) << "a disabled animator runs no pass";

    Animator* noPass = MakeAnimator(KeeperController(false));
    auto* idle = noPass->gameObject()->AddComponent<HandsOnBall>();
    harness.Step();
    EXPECT_EQ(idle->calls, 0) << "only controllers that ask for it get an IK pass";

    // Has a parameter and the IK flag but no state at all.
    auto stateless = std::make_shared<AnimatorController>("Stateless");
    stateless->AddInt("Reaction").SetIKPass(true);
    Animator* bare = MakeAnimator(stateless);
    auto* bareHands = bare->gameObject()->AddComponent<HandsOnBall>();
    harness.Step();
    EXPECT_EQ(bareHands->calls, 1) << "no state is needed for the IK pass";
}

TEST_F(AnimatorTest, LoopingExitTimeFiresWhenALoopPassesIt) {
    auto c = std::make_shared<AnimatorController>("Crowd");
    c->AddBool("Cheer");
    c->AddState({.name = "Idle", .loop = true});
    c->AddState({.name = "Cheer"});
    // Needs both the condition and the exit time. In a looping state the exit time comes round
    // once per loop: at 0.45, 1.45 and so on.
    c->AddTransition({.from = "Idle",
                      .to = "Cheer",
                      .conditions = {{.mode = Mode::If, .parameter = "Cheer"}},
                      .hasExitTime = true,
                      .exitTime = 0.45f});
    Animator* a = MakeAnimator(c);
    harness.StepFrames(7);  // idle at 0.7
    // This loop's 0.45 has already gone by, so the next chance is 1.45, which the step from 1.4 to
    // 1.5 crosses.
    a->SetBool("Cheer", true);
    harness.StepFrames(7);  // 1.4: the loop has not come round to 0.45 again
    EXPECT_EQ(State(a), "Idle");
    harness.Step();  // 1.5
    EXPECT_EQ(State(a), "Cheer");
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownStatesAreIgnored) {
    Animator* a = MakeAnimator();
    // Takes effect at once, without a step, unlike a trigger. The second argument is a fraction of
    // the clip: 0.5 of 0.75 s starts the kick at 0.375 s.
    a->Play("Kick", 0.5f);
    EXPECT_EQ(State(a), "Kick");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-6f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Kick"));
    LogCapture log;
    // A state the controller does not have leaves the current one in place and costs one warning.
    a->Play("Dance");
    EXPECT_EQ(State(a), "Kick");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Each case breaks one rule on an empty controller of its own. The exception has to come from the
// declaring call itself, since no animator ever runs these controllers.
TEST(AnimatorControllerTest, DeclarationsThatCannotWorkAreRefused) {
    struct Case {
        const char* name;
        void (*build)(AnimatorController&);
    };
    for (const Case& c : {
             // The types differ but the name is the same: parameters of all types share one set of
             // names.
             Case{"duplicate parameter", [](AnimatorController& x) { x.AddInt("A").AddFloat("A"); }},
             Case{"duplicate state",
                  [](AnimatorController& x) { x.AddState({.name = "S"}).AddState({.name = "S"}); }},
             Case{"zero length", [](AnimatorController& x) { x.AddState({.name = "S", .length = 0.0f}); }},
             Case{"unknown destination",
                  [](AnimatorController& x) {
                      // The trigger is declared, which leaves the destination as the only thing
                      // wrong.
                      x.AddTrigger("T").AddTransition({.to = "Nowhere", .conditions = {{.parameter = "T"}}});
                  }},
             Case{
                 "unknown parameter",
                 [](AnimatorController& x) {
                     // Here the state exists and the parameter does not.
                     x.AddState({.name = "S"}).AddTransition({.to = "S", .conditions = {{.parameter = "T"}}});
                 }},
             Case{"greater on a bool",
                  [](AnimatorController& x) {
                      // A bool has no order, so a Greater condition on it has no meaning.
                      x.AddBool("B")
                          .AddState({.name = "S"})
                          .AddTransition(
                              {.to = "S", .conditions = {{.mode = Mode::Greater, .parameter = "B"}}});
                  }},
             Case{"never-ending",
                  [](AnimatorController& x) {
                      // With neither a condition nor an exit time, nothing would say when to take
                      // this transition.
                      x.AddState({.name = "S"}).AddTransition({.from = "S", .to = "S"});
                  }},
             Case{"unknown default", [](AnimatorController& x) { x.SetDefaultState("S"); }},
         }) {
        AnimatorController controller;
        EXPECT_THROW(c.build(controller), std::invalid_argument) << c.name;
    }
}

}  // namespace
