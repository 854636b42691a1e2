/*
 * Pins down the contract of the event delegates and of CallbacksHolder, the registry that lists
 * events with listeners so that they can all be cleared at once. Listeners are member functions
 * bound to a target, free functions, or closures identified by a key address, and the tests
 * observe them through strings appended to a shared log. Raising an event walks a snapshot of its
 * listeners in registration order. The registry is state shared by all tests, so the fixture
 * empties it before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "frame/spine/CallbackGenerics.h"

namespace {

// Counts registry entries by address rather than testing for presence, because an event can be
// listed more than once and several tests depend on the exact number.
std::size_t Occurrences(const RemovableDelegate& event) {
    const auto& all = CallbacksHolder::AllDelegates();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), &event));
}

// Records every call as "name" or "name:payload".
struct Recorder {
    // Points to one log shared by several recorders, so the order of calls across different
    // targets can be compared as a single list.
    std::vector<std::string>* log;
    std::string name;

    void OnEvent() { log->push_back(name); }
    void OnOther() { log->push_back(name + "-other"); }
    void OnNumber(int value) { log->push_back(name + ":" + std::to_string(value)); }
    void OnText(const std::string& text) { log->push_back(name + ":" + text); }
    void OnProgress(std::string text, float progress) {
        // The fraction is logged as a whole percentage, so 0.25 becomes "25" and the expected
        // strings do not depend on float formatting.
        log->push_back(name + ":" + text + "@" + std::to_string(static_cast<int>(progress * 100)));
    }
};

// Exists to check that a derived pointer and a base pointer to the same object count as the same
// target.
struct DerivedRecorder : Recorder {};

void FreeListener(int) {}
void OtherFreeListener(int) {}

class CallbackGenericsTest : public ::testing::Test {
protected:
    void SetUp() override { CallbacksHolder::UnregisterAllDelegates(); }
    // Listeners point at members of the fixture, so an event that outlives the test must not keep
    // them.
    void TearDown() override { CallbacksHolder::UnregisterAllDelegates(); }

    std::vector<std::string> log;
    Recorder a{&log, "a"};
    Recorder b{&log, "b"};
    Recorder c{&log, "c"};
};

TEST_F(CallbackGenericsTest, RaisingWithoutListenersDoesNothing) {
    EmptyVoidDelegate empty;
    GenericVoidDelegate<int> one;
    GenericVoidDelegate<std::string, float> two;
    empty.NotifyAction();
    one.NotifyAction(5);
    two.NotifyAction("loading", 0.5f);
    EXPECT_EQ(empty.ListenerCount(), 0u);
    EXPECT_TRUE(CallbacksHolder::AllDelegates().empty());
}

TEST_F(CallbackGenericsTest, ListenersRunInRegistrationOrderWithThePayloads) {
    GenericVoidDelegate<std::string, float> progress;
    progress.Register<&Recorder::OnProgress>(&b);
    progress.Register<&Recorder::OnProgress>(&a);
    progress.NotifyAction("maps", 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:maps@25", "a:maps@25"}));
}

// The registry entry follows the listener list: it is added when the first listener arrives, not
// once per listener, and removed when an unregister empties the list.
TEST_F(CallbackGenericsTest, FirstRegisterEntersTheRegistryAndTheLastUnregisterLeavesIt) {
    EmptyVoidDelegate event;
    event.Register<&Recorder::OnEvent>(&a);
    event.Register<&Recorder::OnEvent>(&b);
    EXPECT_EQ(Occurrences(event), 1u);
    event.Unregister<&Recorder::OnEvent>(&a);
    EXPECT_EQ(Occurrences(event), 1u);
    event.Unregister<&Recorder::OnEvent>(&b);
    EXPECT_EQ(Occurrences(event), 0u);
    EXPECT_FALSE(event.HasListeners());
}

TEST_F(CallbackGenericsTest, ADoubleRegistrationIsCalledTwiceAndUnregisteredOneAtATime) {
    EmptyVoidDelegate event;
    event.Register<&Recorder::OnEvent>(&a);
    event.Register<&Recorder::OnEvent>(&a);
    event.NotifyAction();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));

    log.clear();
    event.Unregister<&Recorder::OnEvent>(&a);
    event.NotifyAction();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // One of the two equal registrations is still there, so the event has listeners and must stay
    // listed.
    EXPECT_EQ(Occurrences(event), 1u);
}

TEST_F(CallbackGenericsTest, UnregisterRemovesTheLastEqualRegistration) {
    EmptyVoidDelegate event;
    event.Register<&Recorder::OnEvent>(&a);
    event.Register<&Recorder::OnEvent>(&b);
    event.Register<&Recorder::OnEvent>(&a);
    // The list is a, b, a. Removing the last match leaves a, b, while removing the first would
    // leave b, a and fail the order check below.
    event.Unregister<&Recorder::OnEvent>(&a);
    event.NotifyAction();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(CallbackGenericsTest, UnregisteringAListenerThatWasNeverRegisteredChangesNothing) {
    EmptyVoidDelegate empty;
    empty.Unregister<&Recorder::OnEvent>(&a);
    EXPECT_EQ(Occurrences(empty), 0u);

    EmptyVoidDelegate event;
    event.Register<&Recorder::OnEvent>(&a);
    event.Unregister<&Recorder::OnEvent>(&b);  // other target
    event.Unregister<&Recorder::OnOther>(&a);  // other method
    EXPECT_EQ(event.ListenerCount(), 1u);
    EXPECT_EQ(Occurrences(event), 1u);

    // A cleared event keeps its entry; an unregister that finds nothing leaves the entry alone too.
    event.UnregisterAll();
    // The list is already empty here, but the entry is only dropped when an unregister actually
    // removes something.
    event.Unregister<&Recorder::OnEvent>(&a);
    EXPECT_EQ(Occurrences(event), 1u);
}

// Each case registers one listener and removes with a separately built one, so a match has to come
// from comparing what the two refer to, not from sharing an instance. Bound listeners compare
// target and method, static ones compare the function, and keyed ones compare only the key: in the
// "same key" case the two closures are different lambdas and the removal still works.
TEST_F(CallbackGenericsTest, AFreshListenerForTheSameTargetAndMethodUnregistersTheOldOne) {
    using Callback = GenericVoidDelegate<int>::Callback;
    DerivedRecorder derived;
    derived.log = &log;
    derived.name = "d";
    int key = 0;
    int otherKey = 0;

    struct Case {
        const char* name;
        Callback registered;
        Callback removal;
        bool removes;
    };
    const Case cases[] = {
        {"same member", Callback::Bind<&Recorder::OnNumber>(&a), Callback::Bind<&Recorder::OnNumber>(&a),
         true},
        {"other target", Callback::Bind<&Recorder::OnNumber>(&a), Callback::Bind<&Recorder::OnNumber>(&b),
         false},
        {"derived and base pointer", Callback::Bind<&Recorder::OnNumber>(&derived),
         Callback::Bind<&Recorder::OnNumber>(static_cast<Recorder*>(&derived)), true},
        {"same free function", Callback::Static<&FreeListener>(), Callback::Static<&FreeListener>(), true},
        {"other free function", Callback::Static<&FreeListener>(), Callback::Static<&OtherFreeListener>(),
         false},
        {"same key", Callback::Keyed(&key, [](int) {}), Callback::Keyed(&key, [](int) {}), true},
        {"other key", Callback::Keyed(&key, [](int) {}), Callback::Keyed(&otherKey, [](int) {}), false},
        {"key equal to a bound target", Callback::Bind<&Recorder::OnNumber>(&a),
         Callback::Keyed(&a, [](int) {}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh event per case keeps a listener that was not removed from counting in the next
        // case.
        GenericVoidDelegate<int> event;
        event.Register(c.registered);
        event.Unregister(c.removal);
        EXPECT_EQ(event.ListenerCount(), c.removes ? 0u : 1u);
        EXPECT_EQ(Occurrences(event), c.removes ? 0u : 1u);
    }
}

TEST_F(CallbackGenericsTest, ClearAllEmptiesEveryRegisteredEventWhereverItLives) {
    struct Manager {
        GenericVoidDelegate<int> OnChanged;
    };
    // Static storage means this event outlives the test, unlike the one inside the heap object and
    // the local one, so the three cover different lifetimes.
    static EmptyVoidDelegate staticEvent;
    auto manager = std::make_unique<Manager>();
    GenericVoidDelegate<std::string> local;

    staticEvent.Register<&Recorder::OnEvent>(&a);
    manager->OnChanged.Register<&Recorder::OnNumber>(&b);
    local.Register<&Recorder::OnText>(&c);
    // Three events with one listener each make three entries, whatever their payload types.
    EXPECT_EQ(CallbacksHolder::AllDelegates().size(), 3u);

    CallbacksHolder::UnregisterAllDelegates();
    staticEvent.NotifyAction();
    manager->OnChanged.NotifyAction(1);
    local.NotifyAction("x");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(CallbacksHolder::AllDelegates().empty());
    EXPECT_FALSE(local.HasListeners());

    // New listeners register as usual afterwards.
    local.Register<&Recorder::OnText>(&c);
    local.NotifyAction("y");
    EXPECT_EQ(log, (std::vector<std::string>{"c:y"}));
}

TEST_F(CallbackGenericsTest, AnEventClearedOnItsOwnAndRegisteredAgainIsListedTwice) {
    EmptyVoidDelegate event;
    event.Register<&Recorder::OnEvent>(&a);
    event.UnregisterAll();
    EXPECT_EQ(Occurrences(event), 1u);
    // Clearing the event left its registry entry behind, and registering into an empty list adds
    // an entry without looking for an old one, so the count goes from 1 to 2.
    event.Register<&Recorder::OnEvent>(&a);
    EXPECT_EQ(Occurrences(event), 2u);

    // The global clear has to cope with the same event appearing twice and still leave the
    // registry empty.
    CallbacksHolder::UnregisterAllDelegates();
    EXPECT_TRUE(CallbacksHolder::AllDelegates().empty());
    event.NotifyAction();
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackGenericsTest, UnregisteringFromADoublyListedEventTakesOutOneEntry) {
    EmptyVoidDelegate event;
    event.Register<&Recorder::OnEvent>(&a);
    event.UnregisterAll();
    event.Register<&Recorder::OnEvent>(&a);
    event.Unregister<&Recorder::OnEvent>(&a);
    // The count goes 1 after the first register, 1 after the clear, 2 after the second register
    // and 1 after the unregister. An event can therefore remain listed with no listeners.
    EXPECT_EQ(Occurrences(event), 1u);
}

TEST_F(CallbackGenericsTest, ANotificationRunsOnTheListAsItStoodWhenItBegan) {
    EmptyVoidDelegate event;
    int lateCalls = 0;
    int key = 0;
    int lateKey = 0;
    // The first listener adds a new one and removes a later one while the notification runs.
    event.Register(EmptyVoidDelegate::Callback::Keyed(&key, [&] {
        log.push_back("first");
        event.Register(EmptyVoidDelegate::Callback::Keyed(&lateKey, [&] { ++lateCalls; }));
        // Takes b out of the live list, but the running notification works on its own copy and
        // still reaches it.
        event.Unregister<&Recorder::OnEvent>(&b);
    }));
    event.Register<&Recorder::OnEvent>(&b);

    event.NotifyAction();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "b"}));  // b was still in the snapshot
    EXPECT_EQ(lateCalls, 0);                                   // registered during the call: not yet

    log.clear();
    // Removing the first listener by its key leaves only the late one, so the next raise logs
    // nothing and adds one to lateCalls.
    event.Unregister(EmptyVoidDelegate::Callback::Keyed(&key, [] {}));
    event.NotifyAction();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(CallbackGenericsTest, AListenerMayUnregisterItselfWhileItIsCalled) {
    GenericVoidDelegate<int> event;
    int key = 0;
    // Held by shared_ptr so that the string lives exactly as long as some copy of the closure
    // does.
    auto captured = std::make_shared<std::string>("still here");
    std::string seen;
    event.Register(GenericVoidDelegate<int>::Callback::Keyed(&key, [&event, &key, &seen, captured](int) {
        event.Unregister(GenericVoidDelegate<int>::Callback::Keyed(&key, [](int) {}));
        seen = *captured;  // the closure must outlive its own removal
    }));
    // Drops the test's own reference, leaving only the closure to keep the string alive. Without
    // this, the read after the removal would succeed even if the closure had been destroyed too
    // early.
    captured.reset();
    event.NotifyAction(1);
    EXPECT_EQ(seen, "still here");
    EXPECT_FALSE(event.HasListeners());
    EXPECT_EQ(Occurrences(event), 0u);
}

TEST_F(CallbackGenericsTest, AListenerExceptionStopsTheNotificationAndReachesTheRaiser) {
    GenericVoidDelegate<int> event;
    int key = 0;
    event.Register<&Recorder::OnNumber>(&a);
    // Registered between a and b, so the log shows that listeners before the throwing one ran and
    // those after it did not.
    event.Register(
        GenericVoidDelegate<int>::Callback::Keyed(&key, [](int) { throw std::runtime_error("boom"); }));
    event.Register<&Recorder::OnNumber>(&b);

    EXPECT_THROW(event.NotifyAction(7), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7"}));
    // The list is intact: the next notification runs the same way.
    EXPECT_EQ(event.ListenerCount(), 3u);
    EXPECT_THROW(event.NotifyAction(8), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "a:8"}));
}

// A listener that is an engine object, so the delegate can tell when it has been destroyed. It
// counts through an outside pointer, which keeps the count readable after the object is gone.
class ObjectListener : public engine::Object {
public:
    explicit ObjectListener(int* calls) : calls_(calls) {}
    void OnEvent() { ++*calls_; }

private:
    int* calls_;
};

TEST_F(CallbackGenericsTest, AListenerWhoseEngineObjectIsGoneIsSkippedSilently) {
    EmptyVoidDelegate event;
    int calls = 0;
    auto listener = std::make_unique<ObjectListener>(&calls);
    event.Register<&ObjectListener::OnEvent>(listener.get());
    event.Register<&Recorder::OnEvent>(&a);
    event.NotifyAction();
    EXPECT_EQ(calls, 1);

    // Capturing starts before the object is destroyed, so the final check covers any message
    // logged by the skipped call.
    engine::LogCapture capture;
    listener.reset();
    // Another object may now sit in the freed slot or memory; it must not be called either.
    auto newcomer = std::make_unique<ObjectListener>(&calls);
    event.NotifyAction();
    EXPECT_EQ(calls, 1);
    // The recorder ran in both raises, so a dead listener is skipped without stopping those behind
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
    EXPECT_TRUE(capture.Text().empty());
}

TEST_F(CallbackGenericsTest, ADestroyedEventLeavesNoRegistryEntryBehind) {
    auto event = std::make_unique<GenericVoidDelegate<int>>();
    // Kept only to compare against registry entries after the event is gone; it must not be
    // dereferenced then.
    RemovableDelegate* address = event.get();
    event->Register<&Recorder::OnNumber>(&a);
    event->UnregisterAll();
    event->Register<&Recorder::OnNumber>(&a);  // listed twice now
    EmptyVoidDelegate survivor;
    survivor.Register<&Recorder::OnEvent>(&b);

    event.reset();
    const auto& all = CallbacksHolder::AllDelegates();
    // Both entries have to go when the event is destroyed, not just the first one found.
    EXPECT_EQ(std::count(all.begin(), all.end(), address), 0);
    EXPECT_EQ(Occurrences(survivor), 1u);
    CallbacksHolder::UnregisterAllDelegates();  // would touch the dead event if it were still listed
    EXPECT_FALSE(survivor.HasListeners());
}

TEST_F(CallbackGenericsTest, PayloadsReachEveryListenerAsGiven) {
    // Values are copied per listener: one that takes its copy away leaves the next one's intact.
    GenericVoidDelegate<std::string> text;
    int key = 0;
    std::string stolen;
    // Registered ahead of the recorder, so a string shared between listeners would already have
    // been moved from when the recorder reads it.
    text.Register(GenericVoidDelegate<std::string>::Callback::Keyed(
        &key, [&stolen](std::string value) { stolen = std::move(value); }));
    text.Register<&Recorder::OnText>(&a);
    text.NotifyAction("gear_01");
    EXPECT_EQ(stolen, "gear_01");
    EXPECT_EQ(log, (std::vector<std::string>{"a:gear_01"}));

    // Lists travel by reference, not copied.
    GenericVoidDelegate<const std::vector<int>&> list;
    std::vector<int> values{1, 2, 3};
    const std::vector<int>* seen = nullptr;
    list.Register(GenericVoidDelegate<const std::vector<int>&>::Callback::Keyed(
        &key, [&seen](const std::vector<int>& v) { seen = &v; }));
    list.NotifyAction(values);
    // Comparing addresses shows that the listener saw the caller's own vector; equal contents
    // would not rule out a copy.
    EXPECT_EQ(seen, &values);
}

TEST_F(CallbackGenericsTest, BrokenListenersAreRefusedWhenMade) {
    using Callback = GenericVoidDelegate<int>::Callback;
    // A null key, an empty function and a null target are each rejected while the callback is
    // being built, before an event could store it.
    EXPECT_THROW(Callback::Keyed(nullptr, [](int) {}), std::invalid_argument);
    EXPECT_THROW(Callback::Keyed(&a, nullptr), std::invalid_argument);
    EXPECT_THROW(Callback::Bind<&Recorder::OnNumber>(static_cast<Recorder*>(nullptr)), std::invalid_argument);
}

}  // namespace
