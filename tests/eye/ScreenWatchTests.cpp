// The watch of a normal run audits each screen once it has settled, and reports each fault once.
#include <gtest/gtest.h>

#include <string>

#include "app/eye/ScreenWatch.h"
#include "engine/core/Log.h"
#include "eye/EyeTestSupport.h"

namespace eye_test {
namespace {

class ScreenWatchTest : public EyeTest {
protected:
    void Frames(ScreenWatch& watch, int count) {
        for (int i = 0; i < count; ++i) {
            harness.Step();
            watch.AfterFrame();
        }
    }
};

TEST_F(ScreenWatchTest, AuditsASettledScreenOnceAndEachFaultOnce) {
    ScreenWatch watch{ScreenAudit(FixtureSprites())};
    engine::Label* tag = Text("Tag", root(), {}, {600, 100}, "SHOP_TAG_POPULAR");
    // Something coming and going every frame: the screen never settles.
    engine::GameObject* blink = Text("Blink", root(), {0, 500}, {600, 100}, "TAP")->gameObject();
    for (int i = 0; i < 120; ++i) {
        blink->SetActive(i % 2 == 0);
        Frames(watch, 1);
    }
    EXPECT_EQ(watch.auditsRun(), 0);
    Frames(watch, 120);  // two seconds at rest
    EXPECT_EQ(watch.auditsRun(), 1);
    EXPECT_TRUE(watch.CurrentScreenAudited());
    // Another screen with the same fault still on it: audited, the fault counted once.
    Text("Popup", root(), {0, -500}, {600, 100}, "Ends in {0}");
    Frames(watch, 120);
    EXPECT_EQ(watch.auditsRun(), 2);
    ASSERT_EQ(watch.findings().size(), 2u);
    EXPECT_EQ(watch.findings()[0].path, "Canvas/Tag");
    EXPECT_EQ(watch.Summary(), "Screen audit: 2 findings (raw-text 2) in 2 screens");
    (void)tag;
}

// A screen blocked for input is given the time a player would wait before its block counts.
TEST_F(ScreenWatchTest, AuditsABlockedScreenOnlyOnceTheBlockLasts) {
    ScreenWatch watch{ScreenAudit(FixtureSprites())};
    Control("Close", root(), {}, {200, 100}, "CLOSE");
    canvasObject->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
    Frames(watch, 120);
    EXPECT_EQ(watch.auditsRun(), 0);
    Frames(watch, 90);
    EXPECT_EQ(watch.auditsRun(), 1);
    ASSERT_EQ(watch.findings().size(), 1u);
    EXPECT_EQ(watch.findings()[0].kind, FindingKind::Unreachable);
}

TEST_F(ScreenWatchTest, CountsWhatTheAllowListLacksAndItsStaleLines) {
    const std::string screen = ScreenWatch::CurrentScreen();
    std::optional<AllowList> list = AllowList::Parse(
        screen + " | Canvas/Tag | raw-text\n" + screen + " | Canvas/Gone | sprite\nElsewhere | X | sprite\n",
        nullptr);
    ASSERT_TRUE(list.has_value());
    ScreenWatch watch(ScreenAudit(FixtureSprites()), std::move(list));
    Text("Tag", root(), {}, {600, 100}, "SHOP_TAG_POPULAR");
    Text("Timer", root(), {0, -500}, {600, 100}, "Ends in {0}");
    Frames(watch, 120);
    EXPECT_EQ(watch.freshFindings(), 1);
    EXPECT_EQ(watch.Summary(), "Screen audit: 2 findings (raw-text 2) in 1 screens, 1 not on the allow-list");
    EXPECT_EQ(watch.StaleLines(),
              std::vector<std::string>{"line 2: " + screen + " | Canvas/Gone | sprite matches nothing"});
}

}  // namespace
}  // namespace eye_test
