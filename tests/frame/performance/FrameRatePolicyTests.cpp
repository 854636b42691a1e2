/*
 * Checks how a frame-rate policy set on ApplicationSettings reaches the renderer's target rate.
 * The parameterised test sets a policy, fires menu, game and menu load notifications in turn, and
 * compares the rate after each step with a table row. The other tests set a policy twice, destroy
 * and rebuild the owner, and send a reboot notification. The notifications are static and outlive
 * an owner, so an owner has to leave them when it is destroyed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PerformanceTestSupport.h"
#include "engine/core/GameObject.h"
#include "frame/performance/ApplicationSettings.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/SceneLoadEvents.h"

namespace {

// One policy with the target rate expected after each step, in the order the steps run. The second
// menu load has its own column because it shows the switch back: Half30fpsInMenus gives 30, 30,
// 60, 30.
struct PolicyCase {
    const char* label;
    FrameRateSetting setting;
    int afterSet;
    int afterMenuLoad;
    int afterGameLoad;
    int afterSecondMenuLoad;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in messages
// instead of the struct's raw bytes.
void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.label;
}

class FrameRatePolicy : public perf_test::PerformanceTest,
                        public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(FrameRatePolicy, FollowsThePolicyOnMenuAndGameLoads) {
    const PolicyCase& c = GetParam();
    ApplicationSettings* settings = MakeApplicationSettings();
    // Read before the 45 below replaces the starting rate.
    EXPECT_EQ(render().targetFrameRate(), 60);
    // A rate set elsewhere shows which steps write the rate and which leave it alone.
    render().SetTargetFrameRate(45);

    settings->SetFrameRate(c.setting);
    EXPECT_EQ(settings->activeFrameRate(), c.setting);
    EXPECT_EQ(render().targetFrameRate(), c.afterSet);
    SceneLoadEvents::OnMenuLoad.NotifyAction();
    EXPECT_EQ(render().targetFrameRate(), c.afterMenuLoad);
    SceneLoadEvents::OnGameLoad.NotifyAction();
    EXPECT_EQ(render().targetFrameRate(), c.afterGameLoad);
    SceneLoadEvents::OnMenuLoad.NotifyAction();
    EXPECT_EQ(render().targetFrameRate(), c.afterSecondMenuLoad);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, FrameRatePolicy,
    ::testing::Values(
        // Full60fps is the policy already in force, so setting it does nothing; scene loads are ignored.
        PolicyCase{"full_60", FrameRateSetting::Full60fps, 45, 45, 45, 45},
        PolicyCase{"half_30", FrameRateSetting::Half30fps, 30, 30, 30, 30},
        PolicyCase{"half_30_in_menus", FrameRateSetting::Half30fpsInMenus, 30, 30, 60, 30}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.label); });

class FrameRateOwner : public perf_test::PerformanceTest {};

TEST_F(FrameRateOwner, SettingTheSamePolicyAgainDoesNothing) {
    ApplicationSettings* settings = MakeApplicationSettings();
    settings->SetFrameRate(FrameRateSetting::Half30fps);
    render().SetTargetFrameRate(45);
    settings->SetFrameRate(FrameRateSetting::Half30fps);
    EXPECT_EQ(render().targetFrameRate(), 45);
    // A different policy is written even though the rate was changed elsewhere, so the skip above
    // depends on the policy and not on the current rate.
    settings->SetFrameRate(FrameRateSetting::Full60fps);
    EXPECT_EQ(render().targetFrameRate(), 60);
}

TEST_F(FrameRateOwner, ADestroyedOwnerStopsListeningAndARebuiltOneListensAgain) {
    ApplicationSettings* first = MakeApplicationSettings();
    first->SetFrameRate(FrameRateSetting::Half30fpsInMenus);
    engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(SceneLoadEvents::OnMenuLoad.ListenerCount(), 0u);
    EXPECT_EQ(SceneLoadEvents::OnGameLoad.ListenerCount(), 0u);

    // What a soft reboot does: drop every listener, then build the managers again.
    GlobalCallbacks::UnregisterAll();
    ApplicationSettings* rebuilt = MakeApplicationSettings();
    rebuilt->SetFrameRate(FrameRateSetting::Half30fpsInMenus);
    // Setting the policy already brought the rate to 30, so the game load goes first: 60 and then
    // 30 show that both notifications reach the rebuilt owner.
    SceneLoadEvents::OnGameLoad.NotifyAction();
    EXPECT_EQ(render().targetFrameRate(), 60);
    SceneLoadEvents::OnMenuLoad.NotifyAction();
    EXPECT_EQ(render().targetFrameRate(), 30);
}

TEST_F(FrameRateOwner, ASoftRebootKeepsThePolicy) {
    ApplicationSettings* settings = MakeApplicationSettings();
    settings->SetFrameRate(FrameRateSetting::Half30fpsInMenus);
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(settings->activeFrameRate(), FrameRateSetting::Half30fpsInMenus);
}

}  // namespace
