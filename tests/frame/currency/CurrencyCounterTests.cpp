/*
 * Drives one currency counter through the GlobalCallbacks hub and compares its label, frame by
 * frame, with a timeline worked out separately from the same ease. The fixture builds the counter
 * with 100 gold in hand; a test then announces a change or requests an unconfirmed amount and
 * steps the harness. Announcing does not touch the inventory, so a test that wants a new amount
 * has to hold it first. The hub is shared state, which is why the counter is destroyed before the
 * listener counts are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Ease.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/currency/CurrencyHolder.h"

namespace rewardstest {
namespace {

using Models::CurrencyValue;

class CounterTest : public RewardsWorld {
protected:
    // The gold is held before the counter exists, because the label is expected to show 100
    // without a frame passing. The id and the label are assigned inside the BuildScope so that
    // they are set by the time the counter starts.
    CounterTest() {
        data.Hold("Currency_Gold", 100);
        BuildScope scope;
        engine::GameObject* go = Element("GoldCounter", canvas->transform());
        holder = go->AddComponent<CurrencyHolder>();
        holder->currencyId = "Currency_Gold";
        holder->valueLabel = LabelElement("Value", go->transform());
    }
    ~CounterTest() override {
        // The hub outlives the test's objects; nothing of this test may stay registered.
        EXPECT_EQ(GlobalCallbacks::OnCurrenciesUpdated.ListenerCount(), 0u);
        EXPECT_EQ(GlobalCallbacks::RequestFakeCurrencyDisplay.ListenerCount(), 0u);
    }
    // Runs before the fixture's destructor, so the counter has already left the hub when the
    // listener counts are checked there.
    void TearDown() override { engine::DestroyImmediate(holder->gameObject()); }

    std::string Shown() const { return holder->valueLabel->text(); }
    void Announce(std::vector<CurrencyValue> differences) {
        GlobalCallbacks::OnCurrenciesUpdated.NotifyAction(differences);
    }
    // Listeners receive the address of this by-value parameter, so the pointer is good for the
    // duration of the call and no longer.
    void Fake(CurrencyValue value, float duration) {
        GlobalCallbacks::RequestFakeCurrencyDisplay.NotifyAction(&value, duration);
    }

    // What the label shows at each frame of a count from `from` to `to` that starts after `delay` and lasts
    // `duration` (the tween facility's default out-quad ease, whole numbers rounded half to even).
    static std::vector<std::string> ExpectedTimeline(std::int64_t from, std::int64_t to, float delay,
                                                     float duration, int frames) {
        std::vector<std::string> values;
        for (int frame = 1; frame <= frames; ++frame) {
            // With frames of 0.05 s, a count from 100 to 160 after 0.25 s has t = 0.05 in frame 6:
            // the ease gives 1 - 0.95 x 0.95 = 0.0975, and 105.85 becomes 106. The 1e-6 margins
            // below keep float error in the frame sum from moving the start or the end by a frame.
            const double t = frame * static_cast<double>(kFrame) - delay;
            std::int64_t value = from;
            if (t >= duration - 1e-6) {
                value = to;
            } else if (t > 1e-6) {
                const float e =
                    engine::EaseFunctions::Evaluate(engine::Ease::OutQuad, static_cast<float>(t / duration));
                value = static_cast<std::int64_t>(
                    engine::RoundHalfToEven(from + (to - from) * static_cast<double>(e)));
            }
            values.push_back(std::to_string(value));
        }
        return values;
    }

    std::vector<std::string> RecordFrames(int frames) {
        std::vector<std::string> values;
        for (int i = 0; i < frames; ++i) {
            // Steps before reading, so entry i is the label after i + 1 frames, the same indexing
            // as ExpectedTimeline.
            harness.Step();
            values.push_back(Shown());
        }
        return values;
    }

    CurrencyHolder* holder = nullptr;
};

TEST_F(CounterTest, EnablingShowsTheInventoryAmountAtOnce) {
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(holder->lastValue, 100);
}

TEST_F(CounterTest, ACurrencyUpdateHoldsForAQuarterSecondThenCountsUpForOneSecond) {
    data.Hold("Currency_Gold", 160);
    // The gems entry comes first, so the counter has to look for its own id in the list. lastValue
    // takes the new target at once, while the label still waits.
    Announce({{"Currency_Gems", 5}, {"Currency_Gold", 60}});
    EXPECT_EQ(holder->lastValue, 160);
    EXPECT_EQ(Shown(), "100");

    const std::vector<std::string> shown = RecordFrames(30);
    EXPECT_EQ(shown, ExpectedTimeline(100, 160, 0.25f, 1.0f, 30));
    // The landmarks of that timeline: 100 through 0.25 s, half-way (0.75 s) three quarters up, 160 at 1.25 s.
    EXPECT_EQ(shown[4], "100");
    EXPECT_EQ(shown[14], "145");
    EXPECT_EQ(shown[24], "160");
    EXPECT_EQ(shown[29], "160");
}

TEST_F(CounterTest, UpdatesOfOtherCurrenciesLeaveTheCounterAlone) {
    data.Hold("Currency_Gold", 900);
    Announce({{"Currency_Gems", 5}});
    harness.StepSeconds(2.0);
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(holder->lastValue, 100);
}

TEST_F(CounterTest, ASecondUpdateDuringACountStartsFromTheNewTarget) {
    data.Hold("Currency_Gold", 160);
    Announce({{"Currency_Gold", 60}});
    harness.StepSeconds(0.5);  // part-way up
    const std::int64_t partWay = std::stoll(Shown());
    EXPECT_GT(partWay, 100);
    EXPECT_LT(partWay, 160);

    // Half a second in, the label shows about 126, yet the new count is expected to begin at 160:
    // it starts from the stored target, not from what is on screen.
    Fake({"Currency_Gold", 200}, 0.5f);
    const std::vector<std::string> shown = RecordFrames(12);
    EXPECT_EQ(shown, ExpectedTimeline(160, 200, 0.0f, 0.5f, 12));
}

struct FakeCase {
    std::string name;
    CurrencyValue value;
    float duration;
    std::string afterOneFrame;
    std::string atTheEnd;
};

class FakeDisplays : public CounterTest, public ::testing::WithParamInterface<FakeCase> {};

TEST_P(FakeDisplays, ShowAnUnconfirmedAmount) {
    const FakeCase& c = GetParam();
    Fake(c.value, c.duration);
    harness.Step();
    EXPECT_EQ(Shown(), c.afterOneFrame);
    harness.StepSeconds(1.0);
    EXPECT_EQ(Shown(), c.atTheEnd);
}

// In the counting case one frame is a tenth of 0.5 s, so the ease gives 1 - 0.9 x 0.9 = 0.19 and
// 100 - 60 x 0.19 = 88.6 shows as 89. A duration of 0.05 s, one frame, already counts as
// immediate.
INSTANTIATE_TEST_SUITE_P(
    Displays, FakeDisplays,
    ::testing::Values(FakeCase{"ShortDurationIsImmediate", {"Currency_Gold", 40}, 0.05f, "40", "40"},
                      FakeCase{"ZeroDurationIsImmediate", {"Currency_Gold", 40}, 0.0f, "40", "40"},
                      FakeCase{"LongerDurationCounts", {"Currency_Gold", 40}, 0.5f, "89", "40"},
                      FakeCase{"OtherCurrencyIgnored", {"Currency_Gems", 40}, 0.0f, "100", "100"}),
    [](const ::testing::TestParamInfo<FakeCase>& info) { return info.param.name; });

TEST_F(CounterTest, AnImmediateValueStopsACountStillRunning) {
    Fake({"Currency_Gold", 500}, 1.0f);
    harness.StepSeconds(0.3);
    // The count to 500 has 0.7 s left here. The wait of 1.0 s goes past its end, so a tween that
    // survived would overwrite the 70.
    holder->UpdateValue(70, false, 1.0f, 0.0f);
    harness.StepSeconds(1.0);
    EXPECT_EQ(Shown(), "70");
}

TEST_F(CounterTest, ADisabledCounterIgnoresEventsAndCatchesUpWhenEnabled) {
    holder->gameObject()->SetActive(false);
    EXPECT_EQ(GlobalCallbacks::OnCurrenciesUpdated.ListenerCount(), 0u);
    data.Hold("Currency_Gold", 130);
    Announce({{"Currency_Gold", 30}});
    Fake({"Currency_Gold", 1}, 0.0f);
    harness.StepSeconds(1.0);
    EXPECT_EQ(Shown(), "100");

    holder->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(), "130");
}

TEST_F(CounterTest, ACounterWithoutCurrencyShowsZeroAndIgnoresEveryEvent) {
    holder->gameObject()->SetActive(false);
    holder->currencyId.clear();
    holder->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(), "0");
    // The empty id equals the counter's own, so a plain comparison would match; a counter without
    // currency has to refuse it before comparing. The null request further down must be tolerated
    // too.
    Announce({{"", 5}});
    Fake({"", 5}, 0.0f);
    GlobalCallbacks::RequestFakeCurrencyDisplay.NotifyAction(nullptr, 0.0f);
    EXPECT_EQ(Shown(), "0");
}

TEST_F(CounterTest, TheCounterRegistersItsPositionOnceTheAnimationManagerExists) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(holder->gameObject());
    rect->SetAnchoredPosition({300.0f, 400.0f});
    harness.Step();

    CurrencyAnimationsManager* manager = nullptr;
    {
        BuildScope scope;
        engine::GameObject* go = Element("Animations", canvas->transform());
        manager = go->AddComponent<CurrencyAnimationsManager>();
        auto* area = engine::RectTransform::Ensure(Element("Area", canvas->transform()));
        area->SetRect({0, 0}, {1, 1}, {0, 0}, {0, 0});
        manager->animationContainer = area;
    }
    EXPECT_TRUE(manager->animationDestinations.empty());
    harness.Step();
    ASSERT_EQ(manager->animationDestinations.count("Currency_Gold"), 1u);
    // The area fills the canvas with its pivot at the centre, as the counter's anchor is.
    const engine::Vector2 first = manager->animationDestinations.at("Currency_Gold");
    EXPECT_NEAR(first.x, 300.0f, 0.01f);
    EXPECT_NEAR(first.y, 400.0f, 0.01f);

    // Moving the counter does not update the registered point by itself; the old x of 300 stays
    // until ForceUpdateAnimationDestination is called.
    rect->SetAnchoredPosition({-200.0f, 50.0f});
    harness.Step();
    EXPECT_NEAR(manager->animationDestinations.at("Currency_Gold").x, 300.0f, 0.01f);
    holder->ForceUpdateAnimationDestination();
    EXPECT_NEAR(manager->animationDestinations.at("Currency_Gold").x, -200.0f, 0.01f);
    EXPECT_NEAR(manager->animationDestinations.at("Currency_Gold").y, 50.0f, 0.01f);
}

}  // namespace
}  // namespace rewardstest
