/*
 * Checks how time is split between menus and matches by raising the game's global events and
 * stepping the engine clock by hand. Entering the main menu starts the menu time, entering the
 * game scene sends it to the backend and starts the match time, and finishing the match clears
 * that again. The reports are read from a recorded route, the match time from the manager or the
 * static IPlayTime access.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/services/IPlayTime.h"
#include "frame/spine/GlobalCallbacks.h"
#include "online/client/ClientTestSupport.h"
#include "services/PlaytimeManager.h"
#include "support/FakeOnlineSession.h"
#include "support/MadeObjects.h"

namespace {

// The play-time manager with a logged-in backend client on the stand-in, whose menu-playtime route records
// what it is sent.
class PlaytimeTest : public client_test::ClientTest {
protected:
    void SetUp() override {
        client_test::ClientTest::SetUp();
        LoginAs("playtime-device");
        // The session needs the client before LogIn, and the manager is made last, when both are
        // ready.
        online.sdk = sdk;
        online.LogIn();
        Route("POST", "/game/record-menu-playtime", reported);
        manager = made.Make<PlaytimeManager>("PlaytimeManager");
    }
    void TearDown() override {
        made.DestroyAll();
        // The time scale is global and would slow or stop the tests that follow if a failing test
        // left it changed.
        engine::Time::SetTimeScale(1.0f);
        online.sdk.reset();
        client_test::ClientTest::TearDown();
    }
    // Game time in steps of a quarter second, which add up exactly.
    void Spend(float seconds) {
        // A length that is no multiple of a quarter is rounded up to the next step: 1.1 takes five
        // steps, 1.25 seconds.
        for (float t = 0.0f; t < seconds; t += 0.25f) harness.Step(0.25f);
    }
    std::vector<long long> Reported() {
        // Lets the requests still under way reach the recorder before it is read.
        Settle();
        std::vector<long long> values;
        // A body without the "r" field yields -1, which no expected list contains.
        for (const client_test::SeenRequest& request : reported.Seen())
            values.push_back(request.json.value("r", -1LL));
        return values;
    }

    prefs_test::PrefsFolder prefs;
    test_support::FakeOnlineSession online;
    test_support::MadeObjects made;
    client_test::Recorder reported;
    PlaytimeManager* manager = nullptr;
};

TEST_F(PlaytimeTest, TheMenuTimeIsReportedInWholeSecondsWithHalvesToEven) {
    struct Case {
        float menuSeconds;
        long long reported;
    };
    std::vector<long long> expected;
    // 2.5 becoming 2 rules out rounding halves up, 3.5 becoming 4 rules out cutting off, and 2.75
    // shows ordinary rounding.
    for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{2.75f, 3}}) {
        GlobalCallbacks::OnEnterMainMenu.NotifyAction();
        Spend(c.menuSeconds);
        GlobalCallbacks::OnEnterGameScene.NotifyAction();
        // Match time that must not leak into the next round's menu time.
        Spend(1.0f);
        GlobalCallbacks::OnGameFinished.NotifyAction();
        expected.push_back(c.reported);
    }
    EXPECT_EQ(Reported(), expected);
}

TEST_F(PlaytimeTest, NothingIsReportedBeforeTheMenuWasEnteredAndAfterAMatchEvenZeroIs) {
    GlobalCallbacks::OnEnterGameScene.NotifyAction();  // the intro match of a first start
    Spend(2.0f);
    GlobalCallbacks::OnGameFinished.NotifyAction();
    EXPECT_TRUE(Reported().empty());
    Spend(3.0f);  // the end-of-match screens count nowhere
    GlobalCallbacks::OnEnterGameScene.NotifyAction();
    // Once a match has finished the menu time counts as known, so zero is sent where the first
    // start sent nothing.
    EXPECT_EQ(Reported(), std::vector<long long>{0});
}

TEST_F(PlaytimeTest, TheMatchTimeIsInGameTimeAndGoesWithTheFinishedMatch) {
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    GlobalCallbacks::OnEnterGameScene.NotifyAction();
    Spend(3.5f);
    engine::Time::SetTimeScale(0.0f);
    Spend(2.0f);  // a paused match
    engine::Time::SetTimeScale(1.0f);
    // 3.5 seconds at normal speed plus 2 at scale zero remain 3.5, which rounds to 4.
    EXPECT_EQ(manager->GetCurrentGamePlayTime(), 4);
    EXPECT_EQ(IPlayTime::CurrentGamePlayTime(), 4);
    GlobalCallbacks::OnGameFinished.NotifyAction();
    EXPECT_EQ(IPlayTime::CurrentGamePlayTime(), 0);
    EXPECT_EQ(manager->currentState(), PlaytimeManager::State::None);
}

TEST_F(PlaytimeTest, AMatchAbandonedByASoftRebootCountsNowhere) {
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    Spend(1.0f);
    GlobalCallbacks::OnEnterGameScene.NotifyAction();
    Spend(5.0f);
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(manager->GetCurrentGamePlayTime(), 0);
    EXPECT_TRUE(manager->playTime().empty());
    GlobalCallbacks::OnGameFinished.NotifyAction();  // the forfeit
    // After the reboot the manager no longer follows these events: a finished match followed by a
    // new one would otherwise send a second report.
    GlobalCallbacks::OnEnterGameScene.NotifyAction();
    Spend(1.0f);
    EXPECT_EQ(Reported(), std::vector<long long>{1})
        << "only the report of the match start before the reboot";
    EXPECT_TRUE(manager->playTime().empty());
}

TEST_F(PlaytimeTest, WithoutTheManagerThereIsNoPlayTime) {
    made.DestroyAll();
    // Destroying the manager also clears the static instance, and the static getter answers 0
    // without one.
    EXPECT_EQ(IPlayTime::Instance(), nullptr);
    EXPECT_EQ(IPlayTime::CurrentGamePlayTime(), 0);
}

}  // namespace
