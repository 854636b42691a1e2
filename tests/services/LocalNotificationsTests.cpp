/*
 * Follows a local notification from the queue call to the moment it is shown.
 * LocalNotificationsManager collects entries, hands the future ones to the installed notification
 * kit when the app pauses and withdraws them on resume; the first fixture watches this through a
 * recording kit. The second fixture drives DesktopLocalNotificationKit, which mirrors its entries
 * in a schedule file and starts a program once one is due, and the last test joins the two. Time
 * is a manual clock that starts at kNow and moves only when a test advances it. Queue calls are
 * static and need a living manager, so tests make one first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/text/WallClock.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/services/ILocalNotifications.h"
#include "frame/spine/TimerUtility.h"
#include "services/LocalNotificationsManager.h"
#include "services/ServicesTestSupport.h"
#include "services/kits/DesktopLocalNotificationKit.h"

namespace {

using namespace services_test;
using Group = NotificationGroup;

// 2025-03-01 12:00 UTC.
constexpr std::int64_t kNow = 1740830400;

class LocalNotificationsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::WallClock::Set(
            std::make_shared<engine::ManualWallClock>(TimerUtility::ConvertToDateTime(kNow)));
        // Both switches start on, so that tests about other rules are not affected by the filter.
        SetSwitches(true, true);
    }
    void TearDown() override {
        ServicesTest::TearDown();
        engine::WallClock::Set(nullptr);
        // Only one test changes the offset, but resetting it here also covers a test that stops
        // early at a failed assertion.
        engine::DateTime::ResetLocalOffsetForTesting();
    }
    static void SetSwitches(bool bags, bool tours) {
        PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::BagNotificationsKey, bags);
        PlayerPreferencesManager::SetBoolKey(PlayerPreferencesManager::TournamentsNotificationsKey, tours);
    }
    LocalNotificationsManager* MakeManager() {
        return Make<LocalNotificationsManager>("LocalNotificationsManager");
    }
    // Reaches whichever manager currently exists, and takes the message last, unlike the call it
    // wraps, so that most tests can omit it.
    static void Queue(const std::string& title, std::int64_t timestamp, Group group,
                      const std::string& message = "message") {
        LocalNotificationsManager::ScheduleLocalNotificationWithUtcTimestamp(title, message, timestamp,
                                                                             group);
    }
    // Titles in the order in which the kit received them, which some tests rely on.
    std::vector<std::string> ScheduledTitles() const {
        std::vector<std::string> titles;
        for (const ILocalNotificationKit::Notification& n : kits.notifications->scheduled)
            titles.push_back(n.title);
        return titles;
    }
};

TEST_F(LocalNotificationsTest, StartingRegistersTheChannelAndWithdrawsWhatTheSchedulerHeld) {
    MakeManager();
    ASSERT_TRUE(kits.notifications->channel.has_value());
    EXPECT_EQ(kits.notifications->channel->id, "channel_id");
    EXPECT_EQ(kits.notifications->channel->name, "Default Channel");
    EXPECT_EQ(kits.notifications->channel->importance, 3);
    EXPECT_EQ(kits.notifications->channel->description, "Generic notifications");
    // Entries handed over by an earlier run may still be waiting in the scheduler, so starting
    // clears them once.
    EXPECT_EQ(kits.notifications->cancelAlls, 1);
    harness.StepFrames(3);
    EXPECT_EQ(kits.notifications->updates, 3) << "the scheduler gets every frame";
}

TEST_F(LocalNotificationsTest, WithoutAManagerAQueueCallIsIgnored) {
    // The entry is discarded, not kept for later: the manager made afterwards starts empty.
    Queue("Free bag!", kNow + 60, Group::FreeBags);
    LocalNotificationsManager* manager = MakeManager();
    EXPECT_TRUE(manager->Scheduled().empty());
}

TEST_F(LocalNotificationsTest, TheSameTitleReplacesMessageTimeAndGroup) {
    LocalNotificationsManager* manager = MakeManager();
    Queue("Free bag!", kNow + 60, Group::FreeBags, "first");
    Queue("Free bag!", kNow + 90, Group::Tournaments, "second");
    // Entries are keyed by title, so two different notifications with the same title cannot wait
    // side by side.
    ASSERT_EQ(manager->Scheduled().size(), 1u);
    const LocalNotificationsManager::NotificationDescriptor& entry = manager->Scheduled().begin()->second;
    EXPECT_EQ(entry.message, "second");
    EXPECT_EQ(entry.utcTimestamp, kNow + 90);
    EXPECT_EQ(entry.group, Group::Tournaments);
}

TEST_F(LocalNotificationsTest, TheTwoSwitchesFilterWhatIsQueued) {
    struct Case {
        const char* name;
        Group group;
        bool bags;
        bool tours;
        bool queued;
    };
    LocalNotificationsManager* manager = MakeManager();
    // Each single-group case sets the other switch to the opposite value, so reading the wrong
    // switch would fail. Group::All passes with both off.
    for (const Case& c : {Case{"BagWithBagsOff", Group::FreeBags, false, true, false},
                          Case{"BagWithBagsOn", Group::FreeBags, true, false, true},
                          Case{"TournamentWithToursOff", Group::Tournaments, true, false, false},
                          Case{"TournamentWithToursOn", Group::Tournaments, false, true, true},
                          Case{"AllWithBothOff", Group::All, false, false, true}}) {
        SCOPED_TRACE(c.name);
        SetSwitches(c.bags, c.tours);
        // The case name doubles as the title, which keeps the cases apart in the map shared by the
        // whole loop.
        Queue(c.name, kNow + 60, c.group);
        EXPECT_EQ(manager->Scheduled().count(c.name), c.queued ? 1u : 0u);
    }
}

TEST_F(LocalNotificationsTest, AnEntryQueuedWhileItsSwitchWasOnStaysWhenTheSwitchGoesOff) {
    MakeManager();
    Queue("Bag ready", kNow + 60, Group::FreeBags);
    // The switches are consulted when an entry is queued, not when it is handed over, so this
    // change comes too late to remove it.
    SetSwitches(false, false);
    engine::Device::RaisePause(true);
    EXPECT_EQ(ScheduledTitles(), std::vector<std::string>{"Bag ready"});
}

TEST_F(LocalNotificationsTest, AtAPauseOnlyFutureEntriesAreScheduledAndThePastOnesDropped) {
    LocalNotificationsManager* manager = MakeManager();
    Queue("past", kNow - 1, Group::All);
    // The boundary case: an entry due exactly now counts as past, and only a strictly later time
    // is scheduled.
    Queue("now", kNow, Group::All);
    Queue("future", kNow + 1, Group::All);
    engine::Device::RaisePause(true);
    EXPECT_EQ(ScheduledTitles(), std::vector<std::string>{"future"});
    // Handing an entry over does not remove it from the manager, which is what allows the next
    // pause to schedule it again.
    ASSERT_EQ(manager->Scheduled().size(), 1u);
    EXPECT_EQ(manager->Scheduled().count("future"), 1u);
}

TEST_F(LocalNotificationsTest, TheFireTimeIsTheTimeStampInLocalTimeWithTheChannelAndIcons) {
    engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(2));
    MakeManager();
    Queue("future", kNow + 3600, Group::All, "text");
    engine::Device::RaisePause(true);
    ASSERT_EQ(kits.notifications->scheduled.size(), 1u);
    const ILocalNotificationKit::Notification& n = kits.notifications->scheduled[0];
    EXPECT_EQ(n.channelId, "channel_id");
    EXPECT_EQ(n.text, "text");
    // The queue takes UTC seconds but the kit expects local time, so the conversion happens during
    // the hand-over.
    EXPECT_EQ(n.fireTime.Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(n.fireTime.Hour(), 15) << "13:00 UTC is 15:00 two hours east";
    EXPECT_EQ(n.smallIcon, "small_icon");
    EXPECT_EQ(n.largeIcon, "large_icon");
}

TEST_F(LocalNotificationsTest, PauseResumePauseSchedulesAgainAndNothingStaysScheduledInTheForeground) {
    MakeManager();
    int willSchedule = 0;
    // The delegate is static and would outlive the test, keeping a callback that refers to a local
    // counter. The destructor removes it even when an assertion ends the test early; the key
    // identifies the callback, so an empty function is enough here.
    struct Unregister {
        int* key;
        ~Unregister() {
            ILocalNotifications::OnLocalNotificationsWillSchedule.Unregister(
                EmptyVoidDelegate::Callback::Keyed(key, [] {}));
        }
    } unregister{&willSchedule};
    ILocalNotifications::OnLocalNotificationsWillSchedule.Register(
        EmptyVoidDelegate::Callback::Keyed(&willSchedule, [&willSchedule] {
            // Listeners run before the entries are handed over, so what they queue goes out with
            // the same pause.
            ++willSchedule;
            Queue("from a listener", kNow + 600, Group::All);
        }));
    Queue("queued", kNow + 60, Group::All);

    engine::Device::RaisePause(true);
    // Sorted by title the listener's entry would come first. The expected order is that of
    // queueing, which here is also that of the fire times.
    EXPECT_EQ(ScheduledTitles(), (std::vector<std::string>{"queued", "from a listener"}));
    engine::Device::RaisePause(false);
    EXPECT_TRUE(kits.notifications->scheduled.empty());
    engine::Device::RaisePause(true);
    // The listener queues its title a second time, which replaces the old entry, so there are
    // still two and not three.
    EXPECT_EQ(ScheduledTitles(), (std::vector<std::string>{"queued", "from a listener"}));
    EXPECT_EQ(willSchedule, 2);
}

// ---- The desktop scheduler ----

class DesktopSchedulerTest : public LocalNotificationsTest {
protected:
    std::string File() const { return folder / "schedule.json"; }
    // With exceptions off, a missing or damaged file gives a discarded value instead of throwing,
    // which the is_object check can report.
    nlohmann::json Schedule() const {
        std::ifstream in(File());
        return nlohmann::json::parse(in, nullptr, false);
    }
    // A program that writes each of its arguments, NUL-terminated, to args.bin.
    std::string FakeProgram() const {
        const std::string script = folder / "notify.sh";
        // Arguments may contain spaces and newlines, so NUL is the separator that keeps them
        // distinct. The script appends, so a second launch would show up as extra arguments. The
        // stream is closed by the end of the statement, before anything tries to run the file.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"" +
                                     (folder / "args.bin") + "\"\n";
        chmod(script.c_str(), 0755);
        return script;
    }
    std::vector<std::string> Launched() const {
        // The program runs in its own process, so its output is complete only after this wait. If
        // nothing was launched there is no file, and the result is empty.
        engine::Device::WaitForURLOpeners();
        std::ifstream in(folder / "args.bin", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::vector<std::string> args;
        std::string arg;
        for (char c : bytes) {
            if (c != '\0') {
                arg += c;
                continue;
            }
            args.push_back(arg);
            arg.clear();
        }
        return args;
    }
    // Builds a notification as the manager would hand it over, with the fire time in local time.
    static ILocalNotificationKit::Notification At(std::int64_t timestamp, std::string title,
                                                  std::string text) {
        return {"channel_id",    std::move(title),
                std::move(text), TimerUtility::ConvertToDateTime(timestamp).ToLocalTime(),
                "small_icon",    "large_icon"};
    }
    void Advance(std::int64_t seconds) {
        // The cast is unchecked and relies on SetUp having installed a manual clock.
        std::static_pointer_cast<engine::ManualWallClock>(engine::WallClock::Current())
            ->Advance(engine::TimeSpan::FromSeconds(static_cast<double>(seconds)));
    }
};

TEST_F(DesktopSchedulerTest, WhatItHoldsIsInTheScheduleFile) {
    DesktopLocalNotificationKit kit("notify-send", File());
    kit.RegisterChannel({"channel_id", "Default Channel", 3, "Generic notifications"});
    kit.Schedule(At(kNow + 60, "Your Common is ready!", "Open it now."));
    // Schedule has already written the file; neither an Update nor the kit's destruction is needed
    // for that.
    nlohmann::json file = Schedule();
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["channel"]["id"], "channel_id");
    ASSERT_EQ(file["notifications"].size(), 1u);
    EXPECT_EQ(file["notifications"][0]["title"], "Your Common is ready!");
    // The file stores UTC seconds, so the local fire time has to convert back to exactly the value
    // it was made from.
    EXPECT_EQ(file["notifications"][0]["fireTimeUnix"], kNow + 60);
    kit.CancelAll();
    EXPECT_TRUE(Schedule()["notifications"].empty());
}

TEST_F(DesktopSchedulerTest, ADueEntryStartsTheProgramWithEscapedArgumentsAndNoShell) {
    // Launching has to be allowed explicitly; without this the entry would only be logged, as the
    // next test shows.
    engine::Device::SetOpenURLLaunchAllowed(true);
    DesktopLocalNotificationKit kit(FakeProgram(), File());
    // The title looks like an option and contains a command substitution; the body has markup, a
    // control character, quotes and a newline.
    kit.Schedule(At(kNow + 60, "-u critical $(touch pwned)", "Bags & <b>gems</b>\x01 \"now\"\nand more"));
    kit.Schedule(At(kNow + 120, "later", "later"));
    kit.Update();
    EXPECT_TRUE(Launched().empty()) << "not due yet";
    // Reaches the first fire time to the second, so an entry is due at its time and not only after
    // it. The second one still has a minute to go.
    Advance(60);
    kit.Update();
    // The "--" ends the options, so a title starting with a dash remains text. The title arrives
    // unchanged; in the body &, < and > are escaped and the byte 0x01 is dropped, while quotes and
    // the newline stay.
    EXPECT_EQ(Launched(),
              (std::vector<std::string>{"--app-name=Free Kick Duel", "--", "-u critical $(touch pwned)",
                                        "Bags &amp; &lt;b&gt;gems&lt;/b&gt; \"now\"\nand more"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    ASSERT_EQ(kit.Pending().size(), 1u);
    EXPECT_EQ(Schedule()["notifications"].size(), 1u) << "the shown one left the file";
}

TEST_F(DesktopSchedulerTest, WhereLaunchingIsNotAllowedADueEntryIsOnlyLogged) {
    DesktopLocalNotificationKit kit(FakeProgram(), File());
    kit.Schedule(At(kNow + 1, "Free bag!", "Claim it"));
    // Four seconds past the fire time: an entry missed between two updates is still handled, not
    // discarded as stale.
    Advance(5);
    engine::LogCapture log;
    kit.Update();
    EXPECT_TRUE(Launched().empty());
    EXPECT_TRUE(log.Contains("Free bag!: Claim it"));
    // Logging counts as showing it, so the entry leaves the list and is not logged again on the
    // next update.
    EXPECT_TRUE(kit.Pending().empty());
}

TEST_F(DesktopSchedulerTest, ThePauseOfTheManagerWritesItsEntriesAndTheResumeEmptiesTheFile) {
    Kits::Set desktop;
    desktop.localNotifications = std::make_shared<DesktopLocalNotificationKit>("notify-send", File());
    // The kit must be in place before the manager is made, because the manager registers its
    // channel and clears old entries as it starts.
    Kits::Install(desktop);
    MakeManager();
    Queue("Your Rare is ready!", kNow + 1800, Group::FreeBags);
    engine::Device::RaisePause(true);
    ASSERT_EQ(Schedule()["notifications"].size(), 1u);
    EXPECT_EQ(Schedule()["notifications"][0]["title"], "Your Rare is ready!");
    engine::Device::RaisePause(false);
    // The file itself remains with an empty list, so nothing is left to fire while the player is
    // in the game.
    EXPECT_TRUE(Schedule()["notifications"].empty());
}

}  // namespace
