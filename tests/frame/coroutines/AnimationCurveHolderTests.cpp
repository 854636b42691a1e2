/*
 * Checks how named animation curves are read from a JSON content file and what a caller gets when
 * a curve is missing. The file is read when the holder component is added, so the content folder
 * and its text must be in place before that. Entries that cannot be used are logged and skipped,
 * and a lookup that finds no curve returns one shared fallback. The first tests use the shipped
 * curves, while the file tests point an environment variable at a temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/spine/ContentPaths.h"
#include "frame/spine/GlobalCallbacks.h"

using namespace engine;

namespace {

// Lists the ten names the shipped file must define. A new shipped curve belongs here and in the
// size checks of 10 below.
constexpr CurveTemplates kAll[] = {CurveTemplates::BasicConvex,        CurveTemplates::BasicConcave,
                                   CurveTemplates::BasicJello,         CurveTemplates::BasicBAM,
                                   CurveTemplates::BasicSmallerBAM,    CurveTemplates::BasicPulse,
                                   CurveTemplates::PopupAnimation,     CurveTemplates::SlightBounce,
                                   CurveTemplates::EventSmallerBounce, CurveTemplates::PopupRelease};

TEST(AnimationCurveHolderTest, FallbackWithoutAHolderIsTheSmoothStep) {
    engine::testing::Harness harness;
    ASSERT_FALSE(AnimationCurveHolder::exists());
    // The lookup is static and works without a holder. The fallback follows 3t² - 2t³: at 0.25
    // that is 0.1875 - 0.03125 = 0.15625. Outside the range 0 to 1 it stays at the nearer end
    // value.
    const AnimationCurve& curve = AnimationCurveHolder::GetCurve(CurveTemplates::PopupAnimation);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
    EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 1.0f);
}

TEST(AnimationCurveHolderTest, ShippedCurvesAreRegisteredAndShaped) {
    engine::testing::Harness harness;
    auto* holder = GameObject::Create("curves")->AddComponent<AnimationCurveHolder>();
    ASSERT_EQ(holder->AnimationCurveDictionary.size(), 10u);
    for (CurveTemplates name : kAll) {
        const AnimationCurve& curve = AnimationCurveHolder::GetCurve(name);
        // Addresses are compared, not values: a lookup hands out a reference to the stored curve,
        // never to a temporary copy.
        EXPECT_EQ(&curve, &AnimationCurveHolder::GetCurve(name)) << "the same object every time";
        EXPECT_NE(&curve, &AnimationCurveHolder::FallbackCurve()) << AnimationCurveHolder::NameOf(name);
        // The pulse begins and ends at its resting value of 1, while the others rise from 0 to 1.
        const float start = name == CurveTemplates::BasicPulse ? 1.0f : 0.0f;
        EXPECT_EQ(curve.Evaluate(0.0f), start) << AnimationCurveHolder::NameOf(name);
        EXPECT_EQ(curve.Evaluate(1.0f), 1.0f) << AnimationCurveHolder::NameOf(name);
        const AnimationCurveWrapper& wrapper = holder->AnimationCurveDictionary.at(name);
        EXPECT_EQ(wrapper.StartTime(), 0.0f);
        EXPECT_EQ(wrapper.EndTime(), 1.0f);
        EXPECT_EQ(wrapper.StartValue(), start);
        EXPECT_EQ(wrapper.EndValue(), 1.0f);
    }
    // The bouncing ones overshoot on the way; the pulse swells above 1.
    EXPECT_GT(AnimationCurveHolder::GetCurve(CurveTemplates::PopupAnimation).Evaluate(0.7f), 1.0f);
    EXPECT_GT(AnimationCurveHolder::GetCurve(CurveTemplates::BasicPulse).Evaluate(0.5f), 1.0f);
    // Zero stands for a value the dictionary has no entry for, which must give the fallback
    // instead of throwing.
    EXPECT_EQ(&AnimationCurveHolder::GetCurve(static_cast<CurveTemplates>(0)),
              &AnimationCurveHolder::FallbackCurve());
}

TEST(AnimationCurveHolderTest, SoftRebootKeepsTheCurves) {
    engine::testing::Harness harness;
    auto* holder = GameObject::Create("curves")->AddComponent<AnimationCurveHolder>();
    // The holder has to come through the reboot notification with its dictionary intact, as
    // nothing here loads the file again.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(holder->AnimationCurveDictionary.size(), 10u);
}

// A content folder of the test's own, named through GAME_CONTENT_DIR.
class CurveFileTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so dir_ is already set. The last argument of
    // setenv replaces a value inherited from the environment.
    CurveFileTest() {
        std::filesystem::create_directories(dir_ / "curves");
        setenv("GAME_CONTENT_DIR", dir_.c_str(), 1);
    }
    ~CurveFileTest() override {
        // Without this, later tests in the same process would look for the shipped curves in a
        // folder that no longer exists.
        unsetenv("GAME_CONTENT_DIR");
        std::filesystem::remove_all(dir_);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a holder reads it.
    void Write(const std::string& text) { std::ofstream(dir_ / "curves" / "curves.json") << text; }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("curve-holder-test-" + std::to_string(getpid()));
};

TEST_F(CurveFileTest, ContentFolderComesFromTheEnvironment) {
    EXPECT_EQ(ContentPaths::Root(), dir_.string());
    EXPECT_EQ(ContentPaths::Resolve("curves/curves.json"), dir_.string() + "/curves/curves.json");
    LogCapture log;
    // Names that climb out of the folder or are absolute resolve to an empty string and leave a
    // log entry, so a content name cannot reach files elsewhere.
    EXPECT_EQ(ContentPaths::Resolve("../secrets"), "");
    EXPECT_EQ(ContentPaths::Resolve("/etc/passwd"), "");
    EXPECT_TRUE(log.Contains("refused content name"));
}

TEST_F(CurveFileTest, ADuplicateNameKeepsTheFirstAndLoadingGoesOn) {
    Write(R"({"curves": [
        {"name": "BasicConvex", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"name": "BasicConvex", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 5}]},
        {"name": "NoSuchCurve", "keys": [{"time": 0, "value": 0}]},
        {"name": "BasicConcave", "keys": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1, "inTangent": 2}]}
    ]})");
    LogCapture log;
    engine::testing::Harness harness;
    auto* holder = GameObject::Create("curves")->AddComponent<AnimationCurveHolder>();
    EXPECT_TRUE(log.Contains("BasicConvex is configured twice"));
    EXPECT_TRUE(log.Contains("unknown name"));
    // Four entries leave two curves: the repeated BasicConvex and the unknown name are dropped,
    // and BasicConcave behind them is still read.
    EXPECT_EQ(holder->AnimationCurveDictionary.size(), 2u);
    // The rejected duplicate ends at 5, so a value of 1 proves that the first definition was kept.
    EXPECT_EQ(AnimationCurveHolder::GetCurve(CurveTemplates::BasicConvex).Evaluate(1.0f), 1.0f);
    // 0.125 * 2 (in-tangent scaled by the interval) taken off the smooth step at the middle
    EXPECT_FLOAT_EQ(AnimationCurveHolder::GetCurve(CurveTemplates::BasicConcave).Evaluate(0.5f), 0.25f);
    EXPECT_EQ(&AnimationCurveHolder::GetCurve(CurveTemplates::BasicPulse),
              &AnimationCurveHolder::FallbackCurve());
}

TEST_F(CurveFileTest, AnUnreadableFileLeavesEveryCurveOnTheFallback) {
    Write("{ not json");
    LogCapture log;
    engine::testing::Harness harness;
    auto* holder = GameObject::Create("curves")->AddComponent<AnimationCurveHolder>();
    // A file that does not parse registers nothing at all, and the lookups then behave as if no
    // holder existed.
    EXPECT_TRUE(holder->AnimationCurveDictionary.empty());
    EXPECT_TRUE(log.Contains("is not a curve file"));
    EXPECT_FLOAT_EQ(AnimationCurveHolder::GetCurve(CurveTemplates::BasicConvex).Evaluate(0.25f), 0.15625f);
}

TEST_F(CurveFileTest, AMalformedKeySkipsOnlyItsCurve) {
    Write(R"({"curves": [
        {"name": "BasicJello", "keys": [{"time": "soon", "value": 0}]},
        {"name": "BasicBAM", "keys": []},
        {"name": "BasicPulse", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}
    ]})");
    LogCapture log;
    engine::testing::Harness harness;
    auto* holder = GameObject::Create("curves")->AddComponent<AnimationCurveHolder>();
    // Only BasicPulse is left: a time given as text and an empty key list each cost just the curve
    // they belong to.
    EXPECT_EQ(holder->AnimationCurveDictionary.size(), 1u);
    EXPECT_TRUE(log.Contains("BasicJello has a malformed key"));
    EXPECT_TRUE(log.Contains("BasicBAM has no keys"));
}

TEST(AnimationCurveWrapperTest, NeedsAKey) {
    // A curve without keys has no first or last key to report, so the wrapper refuses it on
    // construction.
    EXPECT_THROW(AnimationCurveWrapper(AnimationCurve{}), std::invalid_argument);
    // The keys are given out of order on purpose. Start and end go by time, so the key at -1
    // supplies the start value 3 and the key at 4 the end value 7.
    AnimationCurveWrapper wrapper(AnimationCurve{{0.5f, 2}, {-1, 3}, {4, 7}});
    EXPECT_EQ(wrapper.StartTime(), -1.0f);
    EXPECT_EQ(wrapper.StartValue(), 3.0f);
    EXPECT_EQ(wrapper.EndTime(), 4.0f);
    EXPECT_EQ(wrapper.EndValue(), 7.0f);
    EXPECT_EQ(wrapper.Curve().length(), 3);
}

}  // namespace
