/*
 * Shows popups through the factory, answers or closes them, and checks which caller actions run,
 * how many input blocks the factory holds, what the labels and the log say, and when the effects
 * move. The tests share a fixture that sets up a UI world with one factory and a record of the
 * actions called. A table of cases runs through a single test body: show, step, press, step,
 * compare. Tests advance time themselves, so the amount stepped before a check decides whether a
 * popup is still showing, fully shown, closing or destroyed. The rate-us tests add localised text,
 * and the last test checks button sprites without any popup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sheets/CSVData.h"
#include "frame/sheets/CSVLoader.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/DownloaderPopupBehaviour.h"
#include "frame/ui/GenericButtonSpriteVariants.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/RateUsPopupBehaviour.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "frame/ui/SimpleTemporaryPopupBehaviour.h"
#include "frame/ui/StarButton.h"
#include "frame/ui/UiLog.h"

using namespace uitest;

namespace {

// What the caller's actions saw.
struct Calls {
    // Plain counters rather than flags, so an action that runs twice for one tap shows up as 2
    // where 1 is expected.
    int ok = 0;
    int yes = 0;
    int no = 0;
    // One entry per call, holding the number passed to the rating action. The list therefore shows
    // both how often it ran and with what: {5} for a rating, {-1} for putting it off.
    std::vector<int> rated;
};

// googletest builds a new fixture object for each test, so calls starts from zero and factory is
// the one added for that test.
class PopupTest : public UiWorld {
protected:
    // The UiWorld base is complete before this body runs, so the factory can be added to a
    // finished world and is ready when the test body starts.
    PopupTest() { factory = AddFactory(); }

    // Asks for the count kept under this factory. blocker->IsBlocked() takes no owner, so the
    // tests use that one to ask whether input is blocked at all.
    int FactoryBlocks() const { return blocker->GetBlockCount(factory); }
    // A Ref turns false once its object is destroyed, while a raw pointer would still look valid.
    // Tests must take the Ref while the popup is alive.
    static bool Gone(const engine::Ref<BasePopup>& popup) { return !popup; }

    // Not owned here: the fixture never deletes it.
    PopupFactory* factory = nullptr;
    Calls calls;
};

// What ends a case. All but CallerClose stand for a button on the popup; CallerClose means the
// code that showed the popup takes it down with DisableObject.
enum class Answer { Ok, Close, Overlay, Yes, No, Rate, Later, CallerClose };

// One table row. show is called, blocksWhileUp is checked straight after it, answer is given, and
// the remaining fields are the totals expected in Calls and whether the popup is gone afterwards.
struct ActionCase {
    const char* name;
    // Gets the factory and the record as arguments, because the rows are built before a fixture
    // exists that they could capture.
    std::function<BasePopup*(PopupFactory&, Calls&)> show;
    int blocksWhileUp;
    Answer answer;
    int ok, yes, no;
    std::vector<int> rated;
    // False means the popup survives its answer, and the test body then taps the same button a
    // second time.
    bool closes;
};

// Adds GetParam() to the popup fixture, so each row runs in a world of its own.
class PopupActionTest : public PopupTest, public ::testing::WithParamInterface<ActionCase> {};

// Finds the button that gives an answer. The row has to pair the answer with a popup type that has
// it: the Ok, Rate and Later branches cast without a check, while Yes and No give null for another
// type. Null makes the test body fail its ASSERT_NE instead of crashing.
engine::Button* ButtonFor(BasePopup* popup, Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return static_cast<SimplePopupBehaviour*>(popup)->okAction.Get();
        case Answer::Close:
            // The close button and the overlay belong to the base popup, so no cast is needed for
            // either.
            return popup->closeButton.Get();
        case Answer::Overlay:
            return popup->overlay.Get();
        case Answer::Yes:
            if (auto* g = dynamic_cast<GenericPopupBehavior*>(popup)) return g->yesAction.Get();
            return nullptr;
        case Answer::No:
            if (auto* g = dynamic_cast<GenericPopupBehavior*>(popup)) return g->noAction.Get();
            return nullptr;
        case Answer::Rate:
            return static_cast<RateUsPopupBehaviour*>(popup)->yesAction.Get();
        case Answer::Later:
            return static_cast<RateUsPopupBehaviour*>(popup)->noAction.Get();
        case Answer::CallerClose:
            return nullptr;
    }
    return nullptr;
}

// Runs one table row. The block count is read three times: right after the show, right after the
// answer with no time stepped, and again after the hide, so a late second release or a late new
// block would be noticed too.
TEST_P(PopupActionTest, RunsTheRightActionsOnceAndReleasesOnlyItsOwnBlock) {
    const ActionCase& c = GetParam();
    BasePopup* popup = c.show(*factory, calls);
    ASSERT_NE(popup, nullptr);
    // Taken now because the popup may be destroyed during the steps below. From then on the raw
    // pointer may be used only if the popup is known to stay.
    engine::Ref<BasePopup> ref(popup);
    EXPECT_EQ(FactoryBlocks(), c.blocksWhileUp);
    StepSeconds(1.0f);  // shown, and delayed buttons work again
    EXPECT_EQ(popup->state(), BasePopup::State::Shown);

    // No button is involved here, so any action that runs comes from the close itself. The Simple
    // row expects its ok action to run this way as well.
    if (c.answer == Answer::CallerClose) {
        popup->DisableObject();
    } else {
        engine::Button* button = ButtonFor(popup, c.answer);
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }
    EXPECT_EQ(FactoryBlocks(), 0) << "released at the close, not once the hide is over";
    // Long enough for the hide effect to finish, so a popup that closes has been destroyed by the
    // time Gone is asked.
    StepSeconds(0.5f);
    EXPECT_EQ(calls.ok, c.ok);
    EXPECT_EQ(calls.yes, c.yes);
    EXPECT_EQ(calls.no, c.no);
    EXPECT_EQ(calls.rated, c.rated);
    EXPECT_EQ(FactoryBlocks(), 0);
    EXPECT_EQ(Gone(ref), c.closes);
    // For a closing row the pointer now dangles, so the second tap below must not be reached.
    if (c.closes) return;
    // A popup that stays up runs its action again on the next tap.
    ButtonFor(popup, c.answer)->onClick.Invoke();
    // Only the version update row gets here: ok goes from 1 to 2, while the block count stays 0
    // because the first tap has already released it.
    EXPECT_EQ(calls.ok, c.ok + 1);
    EXPECT_EQ(FactoryBlocks(), 0);
}

// The lambda captures a reference parameter by reference, which binds to the fixture's Calls and
// not to this function's frame. It therefore stays valid when the button is pressed later.
BasePopup* Simple(PopupFactory& f, Calls& c) {
    return f.ShowSimplePopup("Title", "Text", [&c] { ++c.ok; });
}
// The yes action comes before the no action in the call. The table tells them apart, as each one
// raises its own counter.
BasePopup* Generic(PopupFactory& f, Calls& c) {
    return f.ShowGenericPopup(
        "Title", "Text", [&c] { ++c.yes; }, [&c] { ++c.no; });
}
// A question that a tap on the dimmed background may answer. The flag has to be set before the
// test steps time, or the overlay would be set up without it.
BasePopup* GenericOverlayDismisses(PopupFactory& f, Calls& c) {
    BasePopup* popup = Generic(f, c);
    popup->overlayDismissesPopUp = true;  // read when the overlay is set up, after this frame
    return popup;
}
// Records the number the popup hands over. With no star tapped the Rate row expects 5, the rating
// the popup opens with, and the Later row expects -1.
BasePopup* RateUs(PopupFactory& f, Calls& c) {
    return f.ShowRateUs([&c](int stars) { c.rated.push_back(stars); });
}

// The numbers in a row stand for blocksWhileUp, then after the answer ok, yes and no.
// SimpleCloseButton, for instance, reads 1 block, Close, ok 1, yes 0, no 0: closing a plain
// message counts as OK. For a question, close and overlay count as no, and its rows expect 0
// blocks. The function at the end makes each row's name part of the test name, so names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Factory, PopupActionTest,
    ::testing::Values(
        ActionCase{"SimpleOk", Simple, 1, Answer::Ok, 1, 0, 0, {}, true},
        ActionCase{"SimpleCloseButton", Simple, 1, Answer::Close, 1, 0, 0, {}, true},
        ActionCase{"SimpleWithoutActionStillCloses",
                   [](PopupFactory& f, Calls&) -> BasePopup* { return f.ShowSimplePopup("T", "D", nullptr); },
                   1,
                   Answer::Ok,
                   0,
                   0,
                   0,
                   {},
                   true},
        ActionCase{"ErrorPopupOk",
                   [](PopupFactory& f, Calls& c) -> BasePopup* {
                       // This call takes only a description and no title, yet it is expected to
                       // block and answer exactly as the plain message does.
                       return f.ShowSimpleErrorPopup("D", [&c] { ++c.ok; });
                   },
                   1,
                   Answer::Ok,
                   1,
                   0,
                   0,
                   {},
                   true},
        ActionCase{"BlockingSimpleOk",
                   [](PopupFactory& f, Calls& c) -> BasePopup* {
                       // Pressing OK closes this popup and releases its one block, so blocking
                       // here does not mean that the player cannot dismiss it.
                       return f.ShowBlockingSimplePopup("T", "D", [&c] { ++c.ok; });
                   },
                   1,
                   Answer::Ok,
                   1,
                   0,
                   0,
                   {},
                   true},
        ActionCase{"VersionUpdateStaysUp",
                   [](PopupFactory& f, Calls& c) -> BasePopup* {
                       // The one row that ends in false: OK runs the action and releases the
                       // block, but the popup stays on screen.
                       return f.ShowVersionUpdatePopup("T", "D", [&c] { ++c.ok; });
                   },
                   1,
                   Answer::Ok,
                   1,
                   0,
                   0,
                   {},
                   false},
        ActionCase{"GenericYes", Generic, 0, Answer::Yes, 0, 1, 0, {}, true},
        ActionCase{"GenericNo", Generic, 0, Answer::No, 0, 0, 1, {}, true},
        ActionCase{"GenericCloseButtonSaysNo", Generic, 0, Answer::Close, 0, 0, 1, {}, true},
        ActionCase{"GenericOverlaySaysNo", GenericOverlayDismisses, 0, Answer::Overlay, 0, 0, 1, {}, true},
        ActionCase{"PlayWithGemsYes",
                   [](PopupFactory& f, Calls& c) -> BasePopup* {
                       // The gems question follows the same rules as the plain one: no block is
                       // taken, and yes runs only the yes action.
                       return f.ShowGenericPlayWithGems(
                           "T", "D", [&c] { ++c.yes; }, [&c] { ++c.no; });
                   },
                   0,
                   Answer::Yes,
                   0,
                   1,
                   0,
                   {},
                   true},
        ActionCase{"ExpandedNo",
                   [](PopupFactory& f, Calls& c) -> BasePopup* {
                       // The expanded layout is answered with no, so between them the two variant
                       // rows cover both actions.
                       return f.ShowGenericExpandedPopup(
                           "T", "D", [&c] { ++c.yes; }, [&c] { ++c.no; });
                   },
                   0,
                   Answer::No,
                   0,
                   0,
                   1,
                   {},
                   true},
        ActionCase{"RateUsRate", RateUs, 1, Answer::Rate, 0, 0, 0, {5}, true},
        ActionCase{"RateUsLater", RateUs, 1, Answer::Later, 0, 0, 0, {-1}, true},
        ActionCase{"BlockingPopupClosedByCaller",
                   [](PopupFactory& f, Calls&) -> BasePopup* { return f.ShowBlockingPopup("T", "D"); },
                   1,
                   Answer::CallerClose,
                   0,
                   0,
                   0,
                   {},
                   true},
        ActionCase{"DownloaderClosedByCaller",
                   [](PopupFactory& f, Calls&) -> BasePopup* { return f.ShowDownloader(5 * 1048576); },
                   1,
                   Answer::CallerClose,
                   0,
                   0,
                   0,
                   {},
                   true},
        ActionCase{"SimpleClosedByCallerRunsDismiss", Simple, 1, Answer::CallerClose, 1, 0, 0, {}, true}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// A headless run sees popups only in its log: each is logged as it shows, with its title and message as
// plain text on one line, and so is the answer taken (or a close without one).
TEST_F(PopupTest, EachPopupIsLoggedAsItShowsAndAsItIsAnswered) {
    using Button = std::function<void(BasePopup*)>;
    // These helpers cast without a check, so each case below must pair a helper with a popup that
    // really has that button.
    const Button ok = [](BasePopup* p) { static_cast<SimplePopupBehaviour*>(p)->okAction->onClick.Invoke(); };
    const Button yes = [](BasePopup* p) {
        static_cast<GenericPopupBehavior*>(p)->yesAction->onClick.Invoke();
    };
    const Button no = [](BasePopup* p) { static_cast<GenericPopupBehavior*>(p)->noAction->onClick.Invoke(); };
    // Works for any popup with a close button, as the field sits on the base type. The log is
    // expected to say that no answer was given, even for a message whose ok action a close would
    // run.
    const Button closeButton = [](BasePopup* p) { p->closeButton->onClick.Invoke(); };
    const Button caller = [](BasePopup* p) { p->DisableObject(); };
    // Presses the button that puts the rating off, which is why the rate us case expects "later"
    // in the log.
    const Button rate = [](BasePopup* p) {
        static_cast<RateUsPopupBehaviour*>(p)->noAction->onClick.Invoke();
    };
    // shown and answered are pieces of text looked for anywhere in the captured log, so the log
    // may add to a line around them.
    struct Case {
        const char* name;
        std::function<BasePopup*(PopupFactory&)> show;
        Button press;
        const char* shown;
        const char* answered;
    };
    // Holds everything the log has to flatten: the line feed becomes a space, the colour tags
    // vanish, &lt;html&gt; turns into <html>, and the \r\n pair becomes a single space. What is
    // left is "Code 500: bad <html> reply".
    const std::string markup = "Code 500:\n<color=#ff0000>bad</color> &lt;html&gt;\r\nreply";
    const Case cases[] = {
        {"message", [&](PopupFactory& f) { return f.ShowSimplePopup("<b>Server</b>", markup, nullptr); }, ok,
         "Popup shown [message] \"Server\": Code 500: bad <html> reply",
         "Popup answered [message] \"Server\": OK"},
        {"message closed by its close button",
         [](PopupFactory& f) { return f.ShowSimplePopup("T", "D", nullptr); }, closeButton,
         "Popup shown [message] \"T\": D", "Popup closed without an answer [message] \"T\""},
        {"question, yes",
         [](PopupFactory& f) { return f.ShowGenericPopup("Quit?", "Sure", nullptr, nullptr); }, yes,
         "Popup shown [question] \"Quit?\": Sure", "Popup answered [question] \"Quit?\": yes"},
        {"question, no",
         [](PopupFactory& f) { return f.ShowGenericExpandedPopup("Quit?", "Sure", nullptr, nullptr); }, no,
         "Popup shown [question] \"Quit?\": Sure", "Popup answered [question] \"Quit?\": no"},
        {"blocking message", [](PopupFactory& f) { return f.ShowBlockingSimplePopup("T", "D", nullptr); }, ok,
         "Popup shown [blocking message] \"T\": D", "Popup answered [blocking message] \"T\": OK"},
        {"version update", [](PopupFactory& f) { return f.ShowVersionUpdatePopup("New", "Get it", nullptr); },
         ok, "Popup shown [version update] \"New\": Get it", "Popup answered [version update] \"New\": OK"},
        {"blocking, closed by the caller",
         [](PopupFactory& f) { return f.ShowBlockingPopup("Flagged", "Bye"); }, caller,
         "Popup shown [blocking] \"Flagged\": Bye", "Popup closed without an answer [blocking] \"Flagged\""},
        {"rate us", [](PopupFactory& f) { return f.ShowRateUs(nullptr); }, rate, "Popup shown [rate us]",
         "Popup answered [rate us]: later"},
        {"download", [](PopupFactory& f) { return f.ShowDownloader(2048); }, caller,
         "Popup shown [download]: 2048 bytes", "Popup closed without an answer [download]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, started before the show. Lines of an earlier popup cannot
        // satisfy this case, and the line written during the show is not missed.
        engine::LogCapture log;
        // Held as a Ref because most of these popups are destroyed before the end of the loop
        // body, where the survivor is looked up.
        const engine::Ref<BasePopup> popup(c.show(*factory));
        ASSERT_TRUE(popup);
        EXPECT_TRUE(log.Contains(c.shown)) << log.Text();
        // The answer must not be in the log yet. Otherwise finding it after the press would prove
        // nothing.
        EXPECT_FALSE(log.Contains(c.answered)) << log.Text();
        StepSeconds(1.0f);
        c.press(popup.Get());
        EXPECT_TRUE(log.Contains(c.answered)) << log.Text();
        StepSeconds(0.5f);
        if (BasePopup* left = popup.Get()) left->DisableObject();  // the version popup stays up
        StepSeconds(0.5f);
    }
}

// Building a popup and showing it are separate steps for the Get... calls, and the log line
// belongs to the second. Half a second passes in between to prove that time alone does not trigger
// it.
TEST_F(PopupTest, APopupBuiltHiddenIsLoggedWhenItShows) {
    engine::LogCapture log;
    auto* popup = factory->GetSimplePopup("Reward", "A bag", nullptr);
    StepSeconds(0.5f);
    EXPECT_FALSE(log.Contains("Popup shown")) << log.Text();
    popup->ShowAfterInitialize();
    // Checked without a step in between, so the line has to be written during ShowAfterInitialize
    // itself.
    EXPECT_TRUE(log.Contains("Popup shown [message] \"Reward\": A bag")) << log.Text();
}

TEST(UiLogTest, PlainTextIsOneLineOfBoundedLength) {
    // The tags go, the tab becomes a space and the control byte 1 becomes a question mark. The
    // literal is split in two because \x01c would be read as one hex escape, the byte 0x1c.
    EXPECT_EQ(UiLog::PlainText("<b>a</b>\tb\x01"
                               "c"),
              "a b?c");
    // 400 characters are cut to 300, and the three dots come on top, which makes 303.
    const std::string longText(400, 'x');
    EXPECT_EQ(UiLog::PlainText(longText), std::string(300, 'x') + "...");
    // The cut never splits a character.
    const std::string accents = std::string(299, 'x') + "\xc3\xa9\xc3\xa9";
    // The input is 301 characters in 303 bytes, as each é takes two bytes. The result keeps 300
    // characters, which is 301 bytes before the dots; a cut at byte 300 would have left half an é.
    EXPECT_EQ(UiLog::PlainText(accents), std::string(299, 'x') + "\xc3\xa9...");
}

// Blocks are counted, not just switched on and off: two popups make 2, and closing one leaves 1.
// The older popup is closed first, so the count cannot depend on closing in reverse order.
TEST_F(PopupTest, TwoOkPopupsAddUpAndClosingOneLeavesTheOther) {
    auto* first = factory->ShowSimplePopup("A", "a", nullptr);
    factory->ShowSimplePopup("B", "b", nullptr);
    EXPECT_EQ(FactoryBlocks(), 2);
    StepSeconds(1.0f);
    first->okAction->onClick.Invoke();
    StepSeconds(0.5f);
    EXPECT_EQ(FactoryBlocks(), 1);
    EXPECT_TRUE(blocker->IsBlocked());
}

// The yes/no popup takes no count, so answering it must not release the OK popup's count under it.
TEST_F(PopupTest, AnsweringAQuestionNeverUnblocksInputUnderAnotherPopup) {
    factory->ShowSimplePopup("A", "a", nullptr);
    auto* question = factory->ShowGenericPopup("Q", "q", nullptr, nullptr);
    StepSeconds(1.0f);
    // The question never took a block. If its close released one regardless, the count would drop
    // from 1 to 0 and input would open up under popup A.
    question->yesAction->onClick.Invoke();
    StepSeconds(0.5f);
    EXPECT_EQ(FactoryBlocks(), 1);
    EXPECT_TRUE(blocker->IsBlocked());
}

// Two popups hold 2 blocks. The version popup stays up after OK and can be tapped again, so it has
// to remember that its block is gone: three taps take 2 to 1, not to 0, and popup A keeps its own.
TEST_F(PopupTest, VersionPopupReleasesItsCountOnceHoweverOftenOkIsTapped) {
    factory->ShowSimplePopup("A", "a", nullptr);
    auto* update = factory->ShowVersionUpdatePopup("U", "u", nullptr);
    EXPECT_EQ(FactoryBlocks(), 2);
    StepSeconds(1.0f);
    // No time is stepped between the taps, so the second and third arrive straight after the first
    // release.
    for (int i = 0; i < 3; ++i) update->okAction->onClick.Invoke();
    EXPECT_EQ(FactoryBlocks(), 1);
}

TEST_F(PopupTest, WithoutAPanelContainerNothingIsBlocked) {
    // Has to come before the show, because the factory would otherwise take its block with the
    // container still there.
    engine::DestroyImmediate(ui);
    auto* popup = factory->ShowSimplePopup("A", "a", nullptr);
    ASSERT_NE(popup, nullptr);
    // The popup still gets built, but it must not believe it holds a block, or its close would
    // release one that was never taken.
    EXPECT_FALSE(popup->HoldsInputBlock());
    factory->BlockUIInput();  // no container: nothing to do, and no crash
    factory->UnblockUIInput();
}

// The Get... calls build a popup with its panel off and no block taken. It stops at Initialised
// however much time is stepped, until ShowAfterInitialize moves it on.
TEST_F(PopupTest, PopupsBuiltHiddenWaitForShowAfterInitialize) {
    auto* popup = factory->GetSimplePopup("T", "D", [this] { ++calls.ok; });
    EXPECT_FALSE(popup->mainPanel->activeSelf());
    EXPECT_EQ(FactoryBlocks(), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(popup->state(), BasePopup::State::Initialised);
    popup->ShowAfterInitialize();
    StepSeconds(0.5f);
    EXPECT_EQ(popup->state(), BasePopup::State::Shown);
    popup->okAction->onClick.Invoke();
    EXPECT_EQ(calls.ok, 1);

    // The yes action is null and only no is given. The close button at the end must find the no
    // action, matching the table's rule that closing a question means no.
    auto* question = factory->GetGenericPopup("Title", "Body", nullptr, [this] { ++calls.no; });
    // Read before the show: the texts are set while the popup is built, so a caller can still
    // change them while it is hidden.
    EXPECT_EQ(question->titleRef->text(), "Title");
    EXPECT_EQ(question->description->text(), "Body");
    question->ShowAfterInitialize();
    StepSeconds(1.0f);
    question->closeButton->onClick.Invoke();
    EXPECT_EQ(calls.no, 1);
}

// The labels are read with no step after the show, so the texts must be in place when the call
// returns.
TEST_F(PopupTest, TitlesAndDescriptionsReachTheLabels) {
    auto* popup = factory->ShowSimplePopup("Hello", "World", nullptr);
    EXPECT_EQ(popup->title->text(), "Hello");
    EXPECT_EQ(popup->description->text(), "World");
    // Takes only the description. The title is looked up by text id, and as this fixture loads no
    // texts, the id itself comes back.
    auto* blocking = factory->ShowErrorBlockingPopup("Down");
    EXPECT_EQ(blocking->title->text(), "[ERROR_ERROR]") << "no texts loaded: the id in brackets";
    EXPECT_EQ(blocking->description->text(), "Down");
}

// Server messages are escaped by whoever shows them, so their tags show as text instead of markup.
TEST_F(PopupTest, AnEscapedServerMessageShowsLiterally) {
    // Mixes a closed tag, a lone ampersand and a tag that is never closed. GetParsedText gives the
    // text as it reads once markup is handled, so getting the same string back shows that escaping
    // loses and adds nothing.
    const std::string server = "<color=red>Free gems</color> & <b>more";
    auto* popup = factory->ShowSimplePopup("Error", engine::RichText::Escape(server), nullptr);
    EXPECT_EQ(popup->description->GetParsedText(), server);
}

TEST_F(PopupTest, BlockingPopupGoesOverEveryOtherPopup) {
    factory->ShowSimplePopup("A", "a", nullptr);
    auto* blocking = factory->ShowBlockingPopup("T", "D");
    factory->ShowSimplePopup("B", "b", nullptr);
    (void)blocking;
    // Built before B, but B is a later sibling; the blocking one was moved last when it was shown.
    engine::Transform* canvas = factory->canvas->transform();
    int blockingIndex = blocking->transform()->GetSiblingIndex();
    // Siblings count from 0, so B, added last, sits at childCount - 1 and the blocking popup right
    // below it. It covers what was there when it was shown, not what comes later.
    EXPECT_EQ(blockingIndex, canvas->childCount() - 2);
}

// Follows one show along a timeline. The stepped times add up, so the checks fall at 0.1, 0.25,
// 0.35 and 0.55 seconds.
TEST_F(PopupTest, ShowGrowsTheBodyAfterHalfTheShowTimeAndTheCloseButtonOverTheSecondHalf) {
    auto* popup = factory->ShowSimplePopup("T", "D", nullptr);
    engine::Transform* body = popup->mainPanel->transform();
    engine::Transform* close = popup->closeButton->transform();
    // Still in the first half of the show time, so both scales are exactly 0 and not merely small.
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(body->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(close->localScale().x, 0.0f);
    StepSeconds(0.15f);  // 0.25 s
    EXPECT_GT(body->localScale().x, 0.0f);
    EXPECT_LT(body->localScale().x, 1.0f);
    EXPECT_GT(close->localScale().x, 0.0f);
    StepSeconds(0.1f);  // 0.35 s
    EXPECT_FLOAT_EQ(close->localScale().x, 1.0f);
    EXPECT_LT(body->localScale().x, 1.0f) << "the body grows until 0.45 s";
    // The full-size close button does not end the show: the state stays Showing until the body has
    // finished as well.
    EXPECT_EQ(popup->state(), BasePopup::State::Showing);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(body->localScale().x, 1.0f);
    EXPECT_EQ(popup->state(), BasePopup::State::Shown);
}

// Effects run on scaled time. The second stepped at scale 0 moves nothing, and it is not made up
// for later either: the popup needs the next second, at scale 1, to reach Shown.
TEST_F(PopupTest, ShowEffectsStandStillWhileTheGameIsPaused) {
    auto* popup = factory->ShowSimplePopup("T", "D", nullptr);
    harness.runtime().SetTimeScale(0.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(popup->mainPanel->transform()->localScale().x, 0.0f);
    harness.runtime().SetTimeScale(1.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(popup->state(), BasePopup::State::Shown);
}

// Both buttons start switched off. The checks at 0.75 and 0.85 seconds bracket the 0.8 second
// delay, leaving room for the length of a frame.
TEST_F(PopupTest, YesNoButtonsWorkAgainAfterPointEightSeconds) {
    auto* popup = factory->ShowGenericPopup("Q", "q", nullptr, nullptr);
    EXPECT_FALSE(popup->yesAction->interactable());
    EXPECT_FALSE(popup->noAction->interactable());
    StepSeconds(0.75f);
    EXPECT_FALSE(popup->yesAction->interactable());
    StepSeconds(0.1f);
    EXPECT_TRUE(popup->yesAction->interactable());
    EXPECT_TRUE(popup->noAction->interactable());
}

TEST_F(PopupTest, OverlayFadesOutAndGetsItsColourBackForReuse) {
    auto* popup = factory->ShowSimplePopup("T", "D", nullptr);
    engine::Ref<BasePopup> ref(popup);
    // The graphic behind the overlay button is what dims the screen, so its alpha is the fade that
    // can be measured.
    engine::Graphic* dim = popup->overlay->targetGraphic();
    StepSeconds(1.0f);
    const float shownAlpha = dim->color().a;
    EXPECT_FLOAT_EQ(shownAlpha, 0.7f);
    popup->DisableObject();
    // A short step lands inside the fade, while the popup still exists and its colour can be read.
    // After the longer step that follows, dim and popup must not be touched.
    StepSeconds(0.05f);
    EXPECT_LT(dim->color().a, shownAlpha);
    StepSeconds(0.5f);
    EXPECT_FALSE(ref) << "destroyed once hidden";
}

// With hideOnClose set, the close switches the object off and keeps it. That is where the
// overlay's colour matters again: after fading out it has to be back at 0.7, or the next show
// would start with a faded background.
TEST_F(PopupTest, APopupKeptForReuseOnlyHides) {
    auto* popup = factory->GetSimplePopup("T", "D", nullptr);
    popup->hideOnClose = true;
    popup->ShowAfterInitialize();
    StepSeconds(1.0f);
    popup->DisableObject();
    StepSeconds(0.5f);
    // An ASSERT, because the lines after it use the pointer and would read a destroyed object if
    // the popup had not been kept.
    ASSERT_TRUE(engine::IsAlive(popup));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(popup->overlay->targetGraphic()->color().a, 0.7f);
    // The popup was built hidden, so without this flag the Initialize below would leave it waiting
    // for ShowAfterInitialize.
    popup->SetShowOnInitialize(true);
    popup->Initialize(factory->canvas.Get(), nullptr, true);
    StepSeconds(1.0f);
    EXPECT_EQ(popup->state(), BasePopup::State::Shown);
}

TEST_F(PopupTest, DownloaderShowsWholeMebibytes) {
    // 1048576 bytes make one MB, and the rest is dropped: the extra 1000 bytes still give 5.
    auto* popup = factory->ShowDownloader(5 * 1048576 + 1000);
    EXPECT_EQ(popup->totalMB(), 5);
    EXPECT_EQ(popup->progressLabel->text(), "0 MB of 0 MB") << "set up before the total is known";
    // The fraction and the byte count are independent inputs. The slider shows the 0.5 it was
    // given although 2 of 5 MB would be 0.4, and the label uses only the bytes.
    popup->SetProgress(0.5f, 2 * 1048576 + 10);
    EXPECT_EQ(popup->progressLabel->text(), "2 MB of 5 MB");
    EXPECT_FLOAT_EQ(popup->sliderFillProgress->value(), 0.5f);
    // One byte short of a full MB gives 0, so the value is rounded down and not to the nearest.
    EXPECT_EQ(DownloaderPopupBehaviour::BytesToMB(1048575), 0);
}

TEST_F(PopupTest, BundleOfferWithoutAnItemClosesAtOnceAndReleasesItsBlock) {
    // Registers a bare template under a name of its own: just the popup component and a body. It
    // has no overlay, buttons or labels, so the popup has to cope with those being unset.
    engine::Templates::Register("test/Offer", [](engine::GameObject& root) {
        engine::RectTransform::Ensure(&root);
        auto* popup = root.AddComponent<MainMenuTriggeredBundlePopup>();
        engine::GameObject* body = engine::GameObject::Create("Body", root.transform());
        engine::RectTransform::Ensure(body);
        popup->mainPanel = body;
    });
    auto* offer = factory->ShowMainMenuTriggeredPopup(nullptr, nullptr, "test/Offer");
    ASSERT_NE(offer, nullptr);
    // Read without stepping time. The popup has begun to close by the time the show call returns,
    // and the block is already released while the hide is still to come.
    EXPECT_EQ(offer->state(), BasePopup::State::Closing);
    EXPECT_EQ(FactoryBlocks(), 0);
}

// A popup built under a switched-off canvas never shows, so nothing could ever answer it: it must not keep
// the count the factory took for it.
TEST_F(PopupTest, APopupThatCannotShowLeavesInputUnblocked) {
    // The factory functions that the action table expects to hold a block, with two exceptions:
    // the error and version popups are left out. Each lambda returns the base type so that one
    // list can hold them all.
    const std::vector<std::pair<const char*, std::function<BasePopup*()>>> shows = {
        {"Simple", [&] { return factory->ShowSimplePopup("T", "D", nullptr); }},
        {"BlockingSimple", [&] { return factory->ShowBlockingSimplePopup("T", "D", nullptr); }},
        {"Blocking", [&] { return factory->ShowBlockingPopup("T", "D"); }},
        {"Downloader", [&] { return factory->ShowDownloader(1048576); }},
        {"RateUs", [&] { return factory->ShowRateUs(nullptr); }},
    };
    // Switched off before the first show, so every popup in the list is built under an inactive
    // parent.
    factory->canvas->gameObject()->SetActive(false);
    for (const auto& [name, show] : shows) {
        BasePopup* popup = show();
        ASSERT_NE(popup, nullptr) << name;
        EXPECT_FALSE(popup->HoldsInputBlock()) << name;
        // The popups are not removed between rounds, so a leaked block would stay in the count.
        // Checking inside the loop names the first popup that leaked it.
        EXPECT_EQ(FactoryBlocks(), 0) << name;
    }
    // One more frame, in case a block were taken late, after the show call had returned.
    Step();
    EXPECT_FALSE(blocker->IsBlocked());
}

TEST_F(PopupTest, TemporaryMessageRemovesItselfWhenItsEffectEnds) {
    // The popup is not taken from the call but searched for under the canvas, where exactly one
    // must be found.
    factory->ShowSimpleTemporaryPopup("Saved");
    auto popups = factory->canvas->gameObject()->GetComponentsInChildren<SimpleTemporaryPopupBehaviour>(true);
    ASSERT_EQ(popups.size(), 1u);
    engine::Ref<SimpleTemporaryPopupBehaviour> ref(popups.front());
    EXPECT_EQ(popups.front()->messageText->text(), "Saved");
    EXPECT_FALSE(blocker->IsBlocked());
    // The times add up to 1.7 seconds before the message starts to leave. It must therefore still
    // exist at 1.5 and be gone at 2.5.
    StepSeconds(1.5f);
    EXPECT_TRUE(ref) << "delay 0.5 s, up 0.2 s, hold 1 s";
    StepSeconds(1.0f);
    EXPECT_FALSE(ref);
}

// --- rate-us stars

class RateUsTest : public PopupTest {
protected:
    // Sets up one localised text in a fixed language. The preferences file carries a new Guid in
    // its name, so tests running at the same time do not write to the same file.
    RateUsTest()
        : prefsFile_(std::filesystem::temp_directory_path() /
                     ("freekick-rateus-" + engine::Guid::NewGuid().ToStringN())) {
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        engine::Device::SetSystemLanguage("en");
        engine::GameObject* go = engine::GameObject::Create("LocalizationManager");
        // Kept inactive while the component is added and given its texts. Activating it further
        // down lets it start with the data in place; on an active object it would start before
        // localLocaleAsset is set.
        go->SetActive(false);
        auto* texts = go->AddComponent<LocalizationManager>();
        // One row of the text table: the Language column holds the text id, and EN-US holds the
        // wording the tests expect for the language set above. The placeholder appears twice to
        // show that both are filled in.
        CSVData row;
        row.Set("Language", "RATE_US_ABOUT_TO_RATE");
        row.Set("EN-US", "Rate {0} stars? {0}!");
        texts->localLocaleAsset = CSVLoader::GetSaveString({row});
        go->SetActive(true);
        Step();
    }
    // The device language and the preferences path are static settings that would outlive this
    // fixture, so they are put back for the tests that follow. The path is switched away before
    // the file is removed.
    ~RateUsTest() override {
        engine::Device::ResetForTesting();
        engine::Preferences::SetFilePathForTesting("");
        // Selects the overload of remove that reports errors instead of throwing, since an
        // exception must not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove(prefsFile_, ignored);
    }

    // Which stars show full, from the first.
    std::string Stars(RateUsPopupBehaviour* popup) {
        // A rating of 2 reads "**...", one character per star.
        std::string shown;
        for (const auto& star : popup->starButtons) shown += star->IsFull() ? '*' : '.';
        return shown;
    }

    // Kept so that the destructor removes the very file the constructor chose.
    std::filesystem::path prefsFile_;
};

TEST_F(RateUsTest, TextCarriesTheRating) {
    auto* popup = factory->ShowRateUs(nullptr);
    EXPECT_EQ(popup->rateText->text(), "Rate 5 stars? 5!");
    // The text must follow the tap at once, as no time is stepped before it is read again.
    popup->ClickStar(2);
    EXPECT_EQ(popup->rateText->text(), "Rate 2 stars? 2!");
}

// Going from 5 to 2 empties stars 5, 4 and 3 in that order. The first one changes inside the click
// itself and the others follow one per step.
TEST_F(RateUsTest, StarsChangeOneAfterAnotherFromTheOldRatingDown) {
    auto* popup = factory->ShowRateUs(nullptr);
    ASSERT_EQ(Stars(popup), "*****");
    popup->ClickStar(2);
    EXPECT_EQ(Stars(popup), "****.") << "star 5 at once";
    Step();
    EXPECT_EQ(Stars(popup), "***..") << "star 4 after 0.05 s";
    Step();
    EXPECT_EQ(Stars(popup), "**...") << "star 3 after 0.1 s";
    // Extra steps to show that the run stops at the new rating and leaves stars 1 and 2 full.
    Step(3);
    EXPECT_EQ(Stars(popup), "**...");
    EXPECT_EQ(popup->ratedStars, 2);
}

TEST_F(RateUsTest, StarsChangeOneAfterAnotherFromTheOldRatingUp) {
    auto* popup = factory->ShowRateUs(nullptr);
    popup->ClickStar(2);
    // Lets the downward run finish first, so the upward one starts from a settled "**...".
    Step(5);
    popup->ClickStar(5);
    // Unlike the way down, nothing changes within the click: star 3 fills on the first step, star
    // 4 on the second and star 5 on the third.
    EXPECT_EQ(Stars(popup), "**...");
    Step();
    EXPECT_EQ(Stars(popup), "***..");
    Step();
    EXPECT_EQ(Stars(popup), "****.");
    Step();
    EXPECT_EQ(Stars(popup), "*****");
}

TEST_F(RateUsTest, TappingAStarRatesThroughItsButton) {
    auto* popup = factory->ShowRateUs(nullptr);
    // The list counts from 0 and ratings from 1, so index 2 must give a rating of 3.
    popup->starButtons[2]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(popup->ratedStars, 3);
}

// --- button variants

TEST(GenericButtonSpriteVariantsTest, SetButtonVariantSwapsTheSpriteOnceForTheActiveType) {
    // There is no fixture here, so the test brings its own harness, which has to exist before the
    // first object is created.
    engine::testing::Harness harness;
    const engine::Sprite blue{"btn_blue", 10, 10};
    const engine::Sprite red{"btn_red", 10, 10};
    engine::GameObject* go = engine::GameObject::Create("Button");
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(blue);
    // Inactive while the component is set up, so that it starts with its image and its list of
    // variants already assigned.
    go->SetActive(false);
    auto* variants = go->AddComponent<GenericButtonSpriteVariants>();
    variants->backgroundRef = image;
    variants->buttonVariants = {{GenericButtonVariantTypes::Generic_Blue, blue},
                                {GenericButtonVariantTypes::Generic_Red, red}};
    go->SetActive(true);
    EXPECT_EQ(variants->activeVariant, GenericButtonVariantTypes::Generic_Blue);

    variants->SetButtonVariant(GenericButtonVariantTypes::Generic_Red);
    EXPECT_EQ(image->sprite(), red);
    image->SetSprite(blue);  // someone else changed it
    // The repeat is recognised by the remembered type, not by looking at the picture, so the image
    // keeps the sprite that was set from outside.
    variants->SetButtonVariant(GenericButtonVariantTypes::Generic_Red);
    EXPECT_EQ(image->sprite(), blue) << "the active type does nothing";
    // Green is not in the list. The remembered type must stay red, or it would name a variant that
    // the button never showed.
    variants->SetButtonVariant(GenericButtonVariantTypes::Generic_Green);
    EXPECT_EQ(variants->activeVariant, GenericButtonVariantTypes::Generic_Red) << "no such variant: nothing";
}

}  // namespace
