#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/BootE2ESupport.h"
#include "engine/platform/Device.h"
#include "engine/text/TimeSpan.h"
#include "engine/text/WallClock.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/DownloaderPopupBehaviour.h"
#include "standin/routes/ContentRoute.h"

namespace boot_e2e {
namespace {

class RebootE2E : public BootE2E {
protected:
    void ReachMenu() {
        Launch();
        ASSERT_TRUE(RunUntil([&] { return AtMenu(); }));
    }

    // Back at the menu after one more start-up.
    bool RebootedToMenu(int boots) {
        // Both conditions are needed: just after a reboot is requested the old menu is still
        // there, and AtMenu() alone would end the wait at once.
        return RunUntil([&] { return bootBuilds >= boots && AtMenu(); });
    }
};

TEST_F(RebootE2E, TwoRequestsRebootOnceWithFreshManagersAndASecondLogin) {
    ReachMenu();
    // These Refs do not keep their managers alive; they turn false once the objects are destroyed,
    // which is how the test sees that the reboot replaced them.
    const engine::Ref<AzureOnlineManager> online(AzureOnlineManager::instance());
    const engine::Ref<DLCManager> content(DLCManager::instance());
    ASSERT_EQ(Hits("/core/login"), 1u);

    // Both requests come before another frame runs, so the second arrives while the first is still
    // pending.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    GlobalCallbacks::OnRebootGame.NotifyAction();
    ASSERT_TRUE(RebootedToMenu(2));
    // Gives a second reboot time to show itself; it would raise bootBuilds to 3.
    for (int i = 0; i < 120; ++i) Run();
    EXPECT_EQ(bootBuilds, 2) << "one reboot";
    EXPECT_FALSE(online);
    EXPECT_FALSE(content);
    EXPECT_NE(AzureOnlineManager::instance(), nullptr);
    EXPECT_EQ(Hits("/core/login"), 2u) << "the fresh session owner logged in again";
    EXPECT_FALSE(PopupFactory::instance()->sceneTransitionPopup->isShowing);
}

TEST_F(RebootE2E, FiveMinutesInTheBackgroundRebootAndLessResumes) {
    ReachMenu();
    // The time away is UTC; from here on the test moves it (the tear-down puts the system clock back).
    auto wallClock = std::make_shared<engine::ManualWallClock>(engine::DateTime::UtcNow());
    engine::WallClock::Set(wallClock);
    // The two values sit on either side of the 300 s limit. The shorter one goes first because it
    // leaves the game running for the other.
    for (const double away : {299.9, 300.0}) {
        std::vector<float> resumes;
        // The address of resumes is the key under which the callback is registered, and the
        // unregistering below needs the same key.
        GlobalCallbacks::OnAppResumedFromBackground.Register(GenericVoidDelegate<float>::Callback::Keyed(
            &resumes, [&](float seconds) { resumes.push_back(seconds); }));
        const int boots = bootBuilds;
        engine::Device::RaisePause(true);
        wallClock->Advance(engine::TimeSpan::FromSeconds(away));
        engine::Device::RaisePause(false);
        if (away < 300.0) {
            for (int i = 0; i < 120; ++i) Run();
            EXPECT_EQ(bootBuilds, boots) << away;
            ASSERT_EQ(resumes.size(), 1u);
            // 299.9 has no exact float value, hence the tolerance.
            EXPECT_NEAR(resumes.front(), 299.9f, 1e-3f);
            EXPECT_TRUE(AtMenu());
        } else {
            ASSERT_TRUE(RebootedToMenu(boots + 1)) << away;
            // A stay that ends in a reboot must not be reported as a resume as well.
            EXPECT_TRUE(resumes.empty());
        }
        // The key alone identifies the entry, so an empty lambda will do. This has to happen
        // before resumes goes out of scope, since the registered callback writes to it.
        GlobalCallbacks::OnAppResumedFromBackground.Unregister(
            GenericVoidDelegate<float>::Callback::Keyed(&resumes, [](float) {}));
    }
}

TEST_F(RebootE2E, ADamagedArenaBundleIsRejectedAndItsPopupRestartsTheGame) {
    ReachMenu();
    standin::routes::SetBundleDamaged(server->state(), "arena_park_01.json", true);
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    // A league whose arena is the park's.
    transitions->LoadArenaInBackground(LeagueMatch("League_1"), 0.0f);
    // If the league led to another arena, the damaged bundle would never be requested and the rest
    // would prove nothing.
    ASSERT_EQ(transitions->LastArena()->arenaAsset, "Arena_Park_01");
    ASSERT_TRUE(RunUntil([] { return !SimplePopups(DLCManager::DownloadFailedText).empty(); }, 600));
    ASSERT_TRUE(
        RunUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::NotLoaded; }, 600));
    EXPECT_FALSE(Loaded("Arena_Park_01"));
    EXPECT_EQ(SimplePopups(DLCManager::DownloadFailedText).size(), 1u) << "offered once";

    const int boots = bootBuilds;
    SimplePopups(DLCManager::DownloadFailedText).front()->okAction->onClick.Invoke();
    // The count is compared with the one taken before the click, so the start-up that led to the
    // first menu cannot satisfy it.
    ASSERT_TRUE(RebootedToMenu(boots + 1));
    EXPECT_TRUE(SimplePopups(DLCManager::DownloadFailedText).empty());

    // Mended, the same arena loads; its download ends well within the 0.1 s before the progress popup.
    standin::routes::SetBundleDamaged(server->state(), "arena_park_01.json", false);
    // Asks for the instance again, because the pointer taken above belongs to the run before the
    // restart.
    SceneTransitionManager::instance()->LoadArenaInBackground(LeagueMatch("League_1"), 0.0f);
    bool popupSeen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Remembered across frames, since a popup that opened and closed before the arena was
            // loaded would be missed by a single look at the end.
            popupSeen = popupSeen || DLCManager::instance()->downloaderPopup() != nullptr;
            return SceneTransitionManager::instance()->ArenaLoadingState() == ArenaLoadingState::Loaded;
        },
        600));
    EXPECT_TRUE(Loaded("Arena_Park_01"));
    EXPECT_FALSE(popupSeen) << "a quick download shows no popup";
}

TEST_F(RebootE2E, ASlowDownloadShowsItsPopupAndALostConnectionEndsInTheRestartOffer) {
    ReachMenu();
    standin::Fault slow = KindFault(standin::FaultKind::Delay);
    slow.delaySeconds = 60;
    server->SetFault("/static-client/content/bundles/arena_park_01.json", slow);
    DLCManager* content = DLCManager::instance();
    // Taken before the load starts, so that one more request than this can only come after it.
    const std::size_t requests = server->RequestCount();
    SceneTransitionManager::instance()->LoadArenaInBackground(LeagueMatch("League_1"), 0.0f);
    // Frames that do not move the clock until the bundle's request is at the stand-in, which holds it back:
    // the download has begun and the 0.1 s before its popup have not.
    bool asked = false;
    for (int i = 0; i < 200 && !asked; ++i) {
        Frames(1, 0.0f);
        // Each pass waits up to 50 ms for the server, so 200 passes allow about 10 s before the
        // test gives up.
        asked = server->WaitForRequestCount(requests + 1, std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(asked);
    ASSERT_TRUE(content->IsDownloading());
    // 3 x 0.02 s = 0.06 s, still short of 0.1 s; the five frames further down bring it to 0.16 s.
    Frames(3, 0.02f);
    EXPECT_EQ(content->downloaderPopup(), nullptr) << "no popup in the first 0.1 s";
    Frames(5, 0.02f);
    ASSERT_NE(content->downloaderPopup(), nullptr);
    ASSERT_TRUE(content->downloaderPopup()->progressLabel);
    EXPECT_EQ(content->downloaderPopup()->progressLabel->text(), "0 MB of 0 MB") << "a small bundle";

    // The bundle's request is still being held, so stopping the server cuts the download off in
    // the middle.
    server->Stop();
    ASSERT_TRUE(RunUntil([] { return !SimplePopups(DLCManager::DownloadFailedText).empty(); }, 600));
    EXPECT_EQ(content->downloaderPopup(), nullptr) << "the progress popup is closed";
}

TEST_F(RebootE2E, ADeadCatalogueDoesNotHoldTheStartUpForEver) {
    standin::Fault down = ResultCodeFault(500, 500, 0);
    // Set before Launch, so the first request for the catalogue already fails.
    server->SetFault("/static-client/content/catalogue.json", down);
    Launch();
    ASSERT_TRUE(RunUntil([] { return !BlockingPopups(DLCManager::CatalogueCheckFailedText).empty(); }, 600));
    ASSERT_TRUE(RunUntil([] { return Splash() != nullptr && Splash()->currentStep() == "DLCManager"; }, 600));
    engine::Ref<SplashScreenLoader> splash(Splash());

    // The step's wait is bounded at 120 s: nothing at 110 s, the connection popup by 125 s.
    const std::string connection = LocalizationManager::instance()->GetString("STRING_SERVER_CONNECTION");
    // 440 x 0.25 s = 110 s; the 60 frames after the checks add 15 s and pass the limit.
    for (int i = 0; i < 440; ++i) Run(0.25f);
    EXPECT_TRUE(SimplePopups(connection).empty()) << "given up before 120 s";
    EXPECT_FALSE(splash->HasGivenUp());
    for (int i = 0; i < 60; ++i) Run(0.25f);
    ASSERT_FALSE(SimplePopups(connection).empty()) << "the bounded wait ends in the connection popup";
    EXPECT_TRUE(splash->HasGivenUp());
    EXPECT_FALSE(Loaded("MainMenu"));

    // Has to come before the click, or the restarted game would meet the same failure.
    server->ClearFault("/static-client/content/catalogue.json");
    SimplePopups(connection).front()->okAction->onClick.Invoke();
    ASSERT_TRUE(RebootedToMenu(2)) << "the restart gets through once the catalogue answers";
    EXPECT_TRUE(BlockingPopups(DLCManager::CatalogueCheckFailedText).empty())
        << "no popup of the old run is left";
}

}  // namespace
}  // namespace boot_e2e
