/*
 * Runs whole reboots, from the raise of OnRebootGame to the rebuilt first scene. The raise resets
 * the persistent managers at once; over the next frames a running match is forfeited, the scenes
 * are switched off and unloaded behind the curtain, and "Start" is built again. The fixture's
 * onBuild hook fills each scene as it is built, so the second "Start" gets new managers the same
 * way as the first. Tests tell the end of a reboot from the isReboot flag together with the build
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "frame/boot/BootTestSupport.h"
#include "frame/boot/RebootManager.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"

namespace boot_test {
namespace {

// A persistent manager of the core container that counts its wake-ups and resets.
class CountingManager : public PersistentSingleton<CountingManager> {
public:
    // Static, so the counts outlive the instances and add up across a reboot. They would also
    // carry over between tests, which is why SetUp zeroes them.
    static inline int awakes = 0;
    static inline int resets = 0;

protected:
    void OnAwake() override { ++awakes; }
    void ResetInstance() override { ++resets; }
};

// "Start" is the first scene: the core container with a counting manager, the reboot manager and, outside
// the container, the popup factory (a second copy after a reboot gives way to the first).
class RebootTest : public BootWorld {
protected:
    void SetUp() override {
        CountingManager::awakes = 0;
        CountingManager::resets = 0;
        // Must be set before "Start" is loaded below, since the scene builders call it while
        // building.
        onBuild = [this](const std::string& name) {
            if (name == "Start") {
                engine::GameObject* core = engine::GameObject::Create("CoreManagers");
                engine::GameObject::Create("Counting", core->transform())->AddComponent<CountingManager>();
                engine::Templates::Instantiate(scenes::kPopupFactoryTemplate);
                engine::GameObject::Create("RebootManager")
                    ->AddComponent<RebootManager>()
                    ->coreManagersContainer = core;
            } else if (name == "MainMenu") {
                engine::GameObject* camera = engine::GameObject::Create("Main Camera");
                // The tag on this camera and the link to the rig are what set the two apart from
                // MenuUI, which has neither and is expected to be switched off.
                camera->SetTag(RebootManager::MainCameraTag);
                menuCamera = camera;
                engine::GameObject* rig = engine::GameObject::Create("CameraRig");
                links->cameraRig = rig;
                menuUi = engine::GameObject::Create("MenuUI");
            } else if (name == "Scene_Arena_Zero") {
                stands = engine::GameObject::Create("Stands");
            }
        };
        activeChanges = engine::SceneManager::activeSceneChanged().Subscribe(
            [this](engine::Scene, engine::Scene now) { activeNames.push_back(now.name()); });
        harness.LoadScene("Start");
        Step();
        // Kept so that a test can compare it with the instance found after the reboot.
        factory = PopupFactory::instance();
    }

    void TearDown() override { engine::SceneManager::activeSceneChanged().Unsubscribe(activeChanges); }

    // Until the rebuilt first scene has cleared the reboot flag.
    bool RunReboot() {
        // The flag is also false before a request, so the build count is needed to prove a
        // rebuild. SetUp made the first build, hence 2.
        return StepUntil([&] { return !RebootManager::isReboot && built["Start"] >= 2; }, 400);
    }

    PopupFactory* factory = nullptr;
    // These references turn false once their object is destroyed, which lets a test see when a
    // scene's contents are gone.
    engine::Ref<engine::GameObject> menuCamera;
    engine::Ref<engine::GameObject> menuUi;
    engine::Ref<engine::GameObject> stands;
    std::vector<std::string> activeNames;
    std::uint64_t activeChanges = 0;
};

TEST_F(RebootTest, TwoRequestsInOneFrameRebootOnceWithFreshManagers) {
    // Watches the old instance without keeping it alive; instance() will later return the new one.
    const engine::Ref<CountingManager> before(CountingManager::instance());
    ASSERT_TRUE(before);
    int gameStarts = 0;
    GlobalCallbacks::OnGameStarted.Register(
        EmptyVoidDelegate::Callback::Keyed(&gameStarts, [&] { ++gameStarts; }));

    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(CountingManager::resets, 1) << "every persistent manager resets inside the raise";
    // Comes in the same frame, with the reboot already flagged. The totals of two builds and two
    // awakes below, one each from SetUp, show that it started nothing more.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_TRUE(RebootManager::isReboot);

    ASSERT_TRUE(RunReboot());
    // Three more seconds of frames, in which a second reboot would show itself and the curtain can
    // go away.
    Step(60);
    EXPECT_EQ(built["Start"], 2) << "one reboot";
    EXPECT_EQ(CountingManager::awakes, 2);
    EXPECT_FALSE(before) << "the old managers are gone";
    ASSERT_NE(CountingManager::instance(), nullptr);

    GlobalCallbacks::OnGameStarted.NotifyAction();
    EXPECT_EQ(gameStarts, 0) << "every listener was dropped";

    EXPECT_EQ(PopupFactory::instance(), factory) << "the factory outlives the reboot";
    EXPECT_FALSE(factory->sceneTransitionPopup->isShowing)
        << "the rebuilt first scene takes the curtain away";
    // The empty scene is active only in passing, so it is looked for in the recorded names;
    // ActiveScene shows just the final one.
    EXPECT_NE(std::find(activeNames.begin(), activeNames.end(), RebootManager::EmptyTransitionSceneName),
              activeNames.end());
    EXPECT_EQ(ActiveScene(), "Start");

    // The rebuilt manager listens again: a later request reboots once more.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    ASSERT_TRUE(StepUntil([&] { return !RebootManager::isReboot && built["Start"] >= 3; }, 400));
}

TEST_F(RebootTest, TheCurtainIsUpWhileTheScenesGo) {
    bool curtainUpAtUnload = false;
    int unloads = 0;
    const std::uint64_t watching = engine::SceneManager::sceneUnloaded().Subscribe([&](engine::Scene) {
        ++unloads;
        // Overwritten at each unload, so it holds the state at the latest one. The count of
        // unloads proves that it was written at all.
        curtainUpAtUnload = factory->sceneTransitionPopup->isShowing;
    });
    GlobalCallbacks::OnRebootGame.NotifyAction();
    ASSERT_TRUE(RunReboot());
    engine::SceneManager::sceneUnloaded().Unsubscribe(watching);
    EXPECT_GT(unloads, 0);
    EXPECT_TRUE(curtainUpAtUnload);
}

struct MatchCase {
    const char* what;
    bool ingame;
    std::vector<std::string> expectedStart;  // the log up to the first unloaded scene
};

// Forfeits and unloads are written to one log, so their order can be compared. Both cases run on
// the same world, one reboot after the other.
TEST_F(RebootTest, ARunningMatchIsForfeitedBeforeTheScenesAreClearedAndAFinishedOneIsNot) {
    const std::vector<MatchCase> cases{
        {"running match", true, {"forfeit at time scale 0", "unloaded"}},
        {"finished match", false, {"unloaded"}},
    };
    for (const MatchCase& c : cases) {
        std::vector<std::string> log;
        links->ingame = c.ingame;
        links->log = &log;
        // Half speed differs from both 0 and 1, so a stopped clock, a reset to normal and an
        // untouched scale can be told apart.
        engine::Time::SetTimeScale(0.5f);
        const std::uint64_t watching = engine::SceneManager::sceneUnloaded().Subscribe(
            [&](engine::Scene) { log.push_back("unloaded"); });
        // Builds add up over the cases, so the end of a reboot is measured from here and not from
        // a fixed number.
        const int startBuilds = built["Start"];
        GlobalCallbacks::OnRebootGame.NotifyAction();
        int framesAtZero = 0;
        const bool done = StepUntil(
            [&] {
                if (engine::Time::timeScale() == 0.0f) ++framesAtZero;
                return !RebootManager::isReboot && built["Start"] > startBuilds;
            },
            400);
        engine::SceneManager::sceneUnloaded().Unsubscribe(watching);
        // The log is local to this pass. The link and the subscription are both taken away before
        // the assertion below can leave the test early.
        links->log = nullptr;
        ASSERT_TRUE(done) << c.what;
        // The comparison takes that many entries from the front, and a shorter log would put its
        // end iterator out of range. Later unloads are not compared.
        ASSERT_GE(log.size(), c.expectedStart.size()) << c.what;
        EXPECT_EQ(std::vector<std::string>(log.begin(),
                                           log.begin() + static_cast<std::ptrdiff_t>(c.expectedStart.size())),
                  c.expectedStart)
            << c.what;
        if (c.ingame) {
            // 0.25 s of real time at 0.05 s a frame, while game time stands still.
            EXPECT_GE(framesAtZero, 4) << c.what;
            EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
        } else {
            EXPECT_EQ(framesAtZero, 0) << c.what;
            EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "outside a match the time scale is left alone";
        }
        // The time scale is global, so it is put back for the next case and for later tests.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(RebootTest, TheMenuAndTheArenaAreSwitchedOffButTheCamerasStayUntilTheyGo) {
    harness.LoadScene("MainMenu");
    // Additive, so the menu stays loaded and the reboot has two filled scenes to clear.
    engine::SceneManager::LoadSceneAsync("Scene_Arena_Zero", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntil([&] { return Loaded("Scene_Arena_Zero"); }));
    ASSERT_TRUE(menuCamera && menuUi && stands && links->cameraRig);

    GlobalCallbacks::OnRebootGame.NotifyAction();
    bool sawCleared = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The cleared state lasts only from the switch-off to the unload, so it is looked for
            // each time the condition runs. The references are tested first, which keeps
            // activeSelf from being called on an object already destroyed.
            if (menuCamera && menuUi && stands && links->cameraRig && !menuUi->activeSelf() &&
                !stands->activeSelf()) {
                EXPECT_TRUE(menuCamera->activeSelf());
                EXPECT_TRUE(links->cameraRig->activeSelf());
                sawCleared = true;
            }
            return !RebootManager::isReboot && built["Start"] >= 2;
        },
        400));
    // Without this check the camera expectations inside the condition could be skipped unnoticed.
    EXPECT_TRUE(sawCleared) << "every other root was switched off before the scenes were unloaded";
    EXPECT_FALSE(menuCamera) << "the camera went with its scene";
    EXPECT_FALSE(Loaded("MainMenu"));
    EXPECT_FALSE(Loaded("Scene_Arena_Zero"));
    EXPECT_FALSE(Loaded(RebootManager::EmptyTransitionSceneName)) << "the first scene replaced it";
}

}  // namespace
}  // namespace boot_test
