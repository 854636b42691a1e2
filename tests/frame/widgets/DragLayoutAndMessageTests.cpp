/*
 * Runs small UI widgets on a simulated screen: a drag forwarder, a switch for layout groups, a
 * debug reporter, a typewriter and the message that lets a tap finish its typing. The fixture
 * supplies the harness, scripted input and a canvas; each test builds its elements, steps frames
 * or sends pointer input, and then reads the widgets' state. Timing is counted in frames of 0.05
 * s, so the waits per character decide how much text is visible at each check. MakeMessage wires
 * typewriter and message together for the last three tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frame/ui/widgets/AnchorPositionDebugReporter.h"
#include "frame/ui/widgets/AnimatedMessage.h"
#include "frame/ui/widgets/DragHandler.h"
#include "frame/ui/widgets/LayoutDisableSpacingWhenNoElementsActive.h"
#include "frame/ui/widgets/TypewriterPlayer.h"

using namespace engine;
using widgettest::BuildScope;
using widgettest::Element;

namespace {

// A 1000 x 2000 screen with one canvas at scale 2; frames of 0.05 s.
class ScreenTest : public ::testing::Test {
protected:
    // At scale 2 the 1000 x 2000 pixels are 500 x 1000 canvas units. Input positions in the tests
    // are pixels, while element sizes are units.
    ScreenTest() {
        Device::SetScreenSize(1000, 2000);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->SetScaleFactor(2.0f);
        harness.Step();
    }
    // The screen size is set through static calls and would otherwise carry over into later tests.
    ~ScreenTest() override { Device::ResetForTesting(); }

    // Must stay above the input script, which is constructed from a reference to it.
    engine::testing::Harness harness{0.05f};
    engine::testing::InputScript input{harness};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// ------------------------------------------------------------------------------------------------ drags

TEST_F(ScreenTest, DragHandlerPassesTheGestureOnToListenersAddedAfterItsEnable) {
    GameObject* strip = Element("Carousel", canvasObject->transform());
    RectTransform::Ensure(strip)->SetSizeDelta({400, 400});
    strip->AddComponent<Image>();
    // Switched off before the handler is added, so the handler is not enabled yet and the test can
    // subscribe ahead of its first enable.
    strip->SetActive(false);
    auto* drag = strip->AddComponent<DragHandler>();
    std::vector<std::string> heard;
    drag->OnBeginDragDelegate.Subscribe([&](PointerEventData&) { heard.push_back("early"); });
    strip->SetActive(true);  // the enable drops the early listener
    drag->OnBeginDragDelegate.Subscribe([&](PointerEventData& e) {
        heard.push_back("begin@" + std::to_string(static_cast<int>(e.position.x)));
    });
    drag->OnDragDelegate.Subscribe([&](PointerEventData&) { heard.push_back("drag"); });
    drag->OnEndDragDelegate.Subscribe([&](PointerEventData&) { heard.push_back("end"); });
    // 60 pixels in 3 moves puts the pointer at 520, 540 and 560. The gesture begins at 520, and
    // that same move also counts as a drag, which gives three drags for three moves.
    input.Drag({500, 1000}, {560, 1000}, 3);
    // Each move past the threshold is a drag, the first one right after the begin.
    EXPECT_EQ(heard, (std::vector<std::string>{"begin@520", "drag", "drag", "drag", "end"}));
    // Cleared so that the second gesture is judged alone: an empty list then means that none of
    // the three delegates kept its listener.
    heard.clear();
    strip->SetActive(false);
    strip->SetActive(true);
    input.Drag({500, 1000}, {560, 1000}, 3);
    EXPECT_TRUE(heard.empty()) << "switched off and on, it forgot its listeners";
}

// ------------------------------------------------------------------------------------------------ layout
// switch

TEST_F(ScreenTest, AGroupWithEveryChildHiddenStopsLayingOut) {
    GameObject* row = Element("Badges", canvasObject->transform());
    auto* group = row->AddComponent<VerticalLayoutGroup>();
    row->AddComponent<LayoutDisableSpacingWhenNoElementsActive>();
    GameObject* a = Element("A", row->transform());
    GameObject* b = Element("B", row->transform());
    // The switch is read only after a frame has run, here and after each change to the children
    // below.
    harness.Step();
    EXPECT_TRUE(group->enabled());
    a->SetActive(false);
    b->SetActive(false);
    harness.Step();
    EXPECT_FALSE(group->enabled());
    // One active child out of two is enough to turn the group back on.
    b->SetActive(true);
    harness.Step();
    EXPECT_TRUE(group->enabled());
}

TEST_F(ScreenTest, TheLayoutSwitchWithoutAGroupSaysSoOnce) {
    // The capture starts before the component exists, so an error logged at its creation would be
    // counted as well. Three frames then show that the message is not repeated on each of them.
    LogCapture log;
    Element("Badges", canvasObject->transform())->AddComponent<LayoutDisableSpacingWhenNoElementsActive>();
    harness.StepFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("has no layout group"));
}

TEST_F(ScreenTest, TheDebugReporterMakesItsElementARectangle) {
    // Created directly instead of through Element, and the transform is fetched only after the
    // component is added, so the check sees whatever transform the object has by then.
    GameObject* go = GameObject::Create("Marker");
    go->AddComponent<AnchorPositionDebugReporter>();
    EXPECT_NE(dynamic_cast<RectTransform*>(go->transform()), nullptr);
}

// ------------------------------------------------------------------------------------------------ typewriter

TEST_F(ScreenTest, TheTypewriterTypesOnRealTimeAndCanBeSkipped) {
    GameObject* go = Element("Message", canvasObject->transform());
    auto* label = go->AddComponent<Label>();
    auto* player = go->AddComponent<TypewriterPlayer>();
    // A character takes two frames of 0.05 s, so the 4 frames stepped below reveal 2 characters,
    // "Go".
    player->waitForNormalChars = 0.1f;
    std::vector<std::string> events;
    player->onTypewriterStart.AddListener([&] { events.push_back("start"); });
    player->onTextShowed.AddListener([&] { events.push_back("shown"); });
    harness.runtime().SetTimeScale(0.0f);  // a paused game still gets its message
    // The bold tags are markup and take no typing time: the visible text is the 5 characters of
    // "Goal!".
    player->ShowText("<b>Goal</b>!");
    EXPECT_EQ(label->visibleText(), "");
    harness.StepFrames(4);
    EXPECT_EQ(label->visibleText(), "Go");
    EXPECT_TRUE(player->isShowingText());
    player->SkipTypewriter();
    EXPECT_EQ(label->visibleText(), "Goal!");
    EXPECT_FALSE(player->isShowingText());
    // Types the same text again from the start. 5 characters at two frames each need exactly the
    // 10 frames stepped next.
    player->StartShowingText();
    harness.StepFrames(10);
    EXPECT_EQ(label->visibleText(), "Goal!");
    // A skipped run and a run typed to its end both report one start and one shown.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "shown", "start", "shown"}));
    player->SkipTypewriter();
    EXPECT_EQ(events.size(), 4u) << "nothing to skip";
}

// A message with its typewriter bound as the scene data binds it.
AnimatedMessage* MakeMessage(Transform* parent, bool readInput, const std::string& overlayTemplate) {
    // The scope stays open until the function returns, so the template name, the player and the
    // listeners are all in place before the build ends. Setting them afterwards would be too late
    // for the overlay, which the tests read straight after this call.
    BuildScope scope;
    GameObject* go = Element("Tutorial", parent);
    go->AddComponent<Label>();
    auto* player = go->AddComponent<TypewriterPlayer>();
    auto* message = go->AddComponent<AnimatedMessage>();
    // Picks how a tap is noticed: true reads the input directly, false relies on a button overlay
    // made from the template.
    message->UseUpdateInsteadOfOverlayToSkipText = readInput;
    message->skipOverlayTemplate = overlayTemplate;
    message->animatorPlayer = player;
    // Set on the message and not on the player; the overlay test checks that the player's own wait
    // becomes 0.05.
    message->waitBetweenChars = 0.05f;  // a character a frame
    // These two listeners are how the message learns that typing began or ended. Without them
    // textIsBeingTyped would not follow the player.
    player->onTypewriterStart.AddPersistentListener([message] { message->OnTypewriterStart(); });
    player->onTextShowed.AddPersistentListener([message] { message->OnTextShowed(); });
    return message;
}

// Each test that uses this name registers its own builder for it before making a message.
constexpr const char* kSkipOverlay = "WidgetTests/SkipOverlay";

TEST_F(ScreenTest, TheSkipOverlayCoversTheScreenAndATapOnItFinishesTheText) {
    Templates::Register(kSkipOverlay, [](GameObject& root) {
        RectTransform::Ensure(&root);
        root.AddComponent<Image>();
        root.AddComponent<Button>();
    });
    // An image that could take the tap itself. The overlay has to come after it among the canvas's
    // children to be hit first.
    Element("Background", canvasObject->transform())->AddComponent<Image>();
    AnimatedMessage* message = MakeMessage(canvasObject->transform(), false, kSkipOverlay);
    GameObject* overlay = message->skipOverlayObject();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform()->parent(), canvasObject->transform());
    EXPECT_EQ(overlay->transform()->GetSiblingIndex(), canvasObject->transform()->childCount() - 1);
    EXPECT_EQ(message->animatorPlayer->waitForNormalChars, 0.05f);
    harness.Step();
    auto* rect = dynamic_cast<RectTransform*>(overlay->transform());
    // 1000 / 2 * 1.1 = 550 and 2000 / 2 * 1.1 = 1100.
    EXPECT_EQ(rect->sizeDelta(), Vector2(550, 1100)) << "1.1 screens in canvas units";
    EXPECT_EQ(rect->localScale(), Vector3(1, 1, 0));

    auto* label = message->GetComponent<Label>();
    message->animatorPlayer->ShowText("Draw a line to shoot");
    EXPECT_TRUE(message->textIsBeingTyped);
    EXPECT_TRUE(overlay->activeSelf());
    // The text has 20 characters at one a frame, so it is far from finished when the tap comes and
    // only a skip can complete it.
    harness.StepFrames(2);
    input.Tap({500, 1000});
    EXPECT_EQ(label->visibleText(), "Draw a line to shoot");
    EXPECT_FALSE(message->textIsBeingTyped);
    EXPECT_FALSE(overlay->activeSelf()) << "out of the way once the text shows";

    // The id is taken while the overlay is alive; after the frame below the old pointer must not
    // be followed, and the id can still be asked about.
    const ObjectId overlayId = overlay->GetInstanceId();
    message->gameObject()->SetActive(false);
    harness.Step();
    EXPECT_FALSE(IsAlive(overlayId));
    message->gameObject()->SetActive(true);
    GameObject* fresh = message->skipOverlayObject();
    EXPECT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf()) << "a new overlay for every enable";
}

TEST_F(ScreenTest, ReadingTheInputATapSkipsOnlyWhileTextIsBeingTyped) {
    // With input reading on there is no overlay to build, and skipOverlayObject returns a
    // placeholder child of the message instead of null.
    AnimatedMessage* message = MakeMessage(canvasObject->transform(), true, "");
    GameObject* dummy = message->skipOverlayObject();
    EXPECT_EQ(dummy->name(), "dummy");
    EXPECT_EQ(dummy->transform()->parent(), message->transform());
    auto* label = message->GetComponent<Label>();
    // The text goes straight to the label, past the player, so no typing has started and the tap
    // below has nothing to finish.
    label->SetText("Well played");
    input.Tap({10, 10});  // nothing typed yet: nothing happens
    EXPECT_FALSE(message->textIsBeingTyped);
    EXPECT_EQ(label->maxVisibleCharacters(), Label::kAllCharacters);
    // Types the text the label already holds. It is 11 characters long, so three frames leave it
    // unfinished.
    message->animatorPlayer->StartShowingText();
    harness.StepFrames(3);
    ASSERT_TRUE(message->textIsBeingTyped);
    // Press and release are sent separately to show that the text is completed when the pointer
    // goes down, without waiting for it to come up.
    input.Press({10, 10});
    EXPECT_EQ(label->visibleText(), "Well played");
    EXPECT_FALSE(message->textIsBeingTyped);
    input.Release({10, 10});
}

TEST_F(ScreenTest, WithoutACanvasOrTemplateTheMessageStillWorksButCannotBeTappedAway) {
    Templates::Register(kSkipOverlay, [](GameObject& root) { root.AddComponent<Button>(); });
    LogCapture log;
    // The template is registered here, so the missing canvas is the only reason for the
    // placeholder.
    AnimatedMessage* loose = MakeMessage(nullptr, false, kSkipOverlay);
    EXPECT_TRUE(log.Contains("not under a canvas"));
    EXPECT_EQ(loose->skipOverlayObject()->name(), "dummy");
    AnimatedMessage* unknown = MakeMessage(canvasObject->transform(), false, "NoSuchTemplate");
    EXPECT_TRUE(log.Contains("\"NoSuchTemplate\" is not registered"));
    // Two characters at one a frame are done within three frames: typing completes by itself even
    // though no overlay could be made.
    unknown->animatorPlayer->ShowText("Hi");
    harness.StepFrames(3);
    EXPECT_EQ(unknown->GetComponent<Label>()->visibleText(), "Hi");
    EXPECT_FALSE(unknown->textIsBeingTyped);
}

}  // namespace
