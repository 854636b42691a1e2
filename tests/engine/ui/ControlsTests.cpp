/*
 * Drives the UI controls with simulated taps, keys and typed text, and checks their state, their
 * look and the order of the events they report. Input goes in through the fixture's input helper
 * at positions given from the canvas centre, and listeners add what they hear to a list, so one
 * comparison covers which events came, in which order and with what values. The event type those
 * listeners hang on is tested first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

using namespace engine;

// Persistent listeners run before the runtime ones, even when added after them. Removing an id
// that was never handed out does nothing.
TEST(UiEventTest, ListenersByIdPersistentBindingsSurviveRemoveAll) {
    UiEvent<int> event;
    std::vector<std::string> calls;
    event.AddListener([&](int v) { calls.push_back("runtime" + std::to_string(v)); });
    std::uint64_t second = event.AddListener([&](int) { calls.push_back("removed"); });
    event.AddPersistentListener([&](int v) { calls.push_back("bound" + std::to_string(v)); });
    event.RemoveListener(second);
    event.RemoveListener(9999);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"bound1", "runtime1"}));

    event.RemoveAllListeners();
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"bound2"}));
    EXPECT_EQ(event.listenerCount(), 0u);
    EXPECT_EQ(event.persistentListenerCount(), 1u);

    // Removed during the call: not called afterwards; added during it: waits for the next call.
    UiEvent<> chain;
    int a = 0, b = 0;
    std::uint64_t idB = 0;
    // The first listener removes the second and adds a third while the event is being invoked. idB
    // is captured by reference because it is assigned only after this lambda is made. If the
    // removed listener still ran, b would be 100; if the new one ran at once, it would be 1.
    chain.AddListener([&] {
        ++a;
        chain.RemoveListener(idB);
        chain.AddListener([&] { ++b; });
    });
    idB = chain.AddListener([&] { b += 100; });
    chain.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

class ControlsTest : public UiTest {
protected:
    // The starting state is set silently and the listener is added last, so changes holds only
    // what the test itself causes.
    Toggle* MakeToggle(const std::string& name, Vector2 position, ToggleGroup* group, bool on) {
        Image* image = Box(name, root(), position, {100, 100});
        auto* toggle = image->gameObject()->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(on);
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener(
            [this, name](bool v) { changes.push_back(name + (v ? "=on" : "=off")); });
        return toggle;
    }
    std::vector<std::string> changes;
};

// The tap on B switches A off first and then reports B, so a listener never hears of two toggles
// on at once.
TEST_F(ControlsTest, ToggleGroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    auto* group = MakeRect("Tabs", root(), {0, 500}, {10, 10})->gameObject()->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {-200, 0}, group, true);
    Toggle* b = MakeToggle("B", {0, 0}, group, false);
    Toggle* c = MakeToggle("C", {200, 0}, group, false);

    input.Tap(Screen({0, 0}));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"A=off", "B=on"}));

    changes.clear();
    input.Tap(Screen({0, 0}));
    EXPECT_TRUE(b->isOn()) << "the one that is on cannot be switched off";
    EXPECT_TRUE(changes.empty()) << "and nothing is reported";

    group->SetAllowSwitchOff(true);
    input.Tap(Screen({0, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"B=off"}));

    changes.clear();
    c->SetIsOn(true);
    // The silent change of A still enforces the one-on rule: C goes off, but neither change
    // reaches the list, which keeps only C=on.
    a->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(c->isOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), a);
    EXPECT_EQ(changes, (std::vector<std::string>{"C=on"}))
        << "a silent change switches the others off silently";

    group->SetAllowSwitchOff(false);
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn()) << "code may switch all off";
    group->EnsureValidState();
    EXPECT_TRUE(a->isOn()) << "the first toggle is put back on";
}

// The mark is hidden as soon as it is assigned to a toggle that is off. It lies over the toggle's
// centre, where the taps land, and must not keep them from the toggle.
TEST_F(ControlsTest, ToggleOutsideAGroupFlipsAndShowsItsMark) {
    Toggle* t = MakeToggle("Sound", {0, 0}, nullptr, false);
    Image* mark = Box("Mark", t->transform(), {0, 0}, {50, 50});
    t->SetGraphic(mark);
    EXPECT_FLOAT_EQ(mark->rendererColor().a, 0);
    input.Tap(Screen({0, 0}));
    EXPECT_TRUE(t->isOn());
    EXPECT_FLOAT_EQ(mark->rendererColor().a, 1);
    input.Tap(Screen({0, 0}));
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"Sound=on", "Sound=off"}));
}

TEST_F(ControlsTest, SliderClampsRoundsAndSetsWithoutNotify) {
    auto* slider = Box("Slider", root(), {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    EXPECT_FLOAT_EQ(slider->value(), 10) << "raised to the new minimum";
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetValueWithoutNotify(15);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    // The 10 comes from raising the minimum above the old value, the 20 from the clamped 25. The
    // silent 15 is missing.
    EXPECT_EQ(values, (std::vector<float>{10, 20}));

    slider->SetWholeNumbers(true);
    slider->SetValue(12.5f);
    EXPECT_FLOAT_EQ(slider->value(), 12) << "halves to even";
    // With whole numbers on, a normalized 0.75 means 10 + 0.75 * 10 = 17.5, which goes up to the
    // even 18, just as 12.5 went down to 12.
    slider->SetNormalizedValue(0.75f);
    EXPECT_FLOAT_EQ(slider->value(), 18);

    // The range has no width now, so a plain (value - min) / (max - min) would divide zero by
    // zero; the slider reports 0 instead.
    slider->SetMaxValue(10);  // min == max
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
    slider->SetNormalizedValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

// The slider spans -200 to 200, so a finger at -100 gives (-100 + 200) / 400 = 0.25. Both areas
// are stretched over the whole slider, which makes the anchors of fill and handle equal to the
// normalized value.
TEST_F(ControlsTest, SliderFollowsTheFingerAndMovesItsFillAndHandle) {
    Image* back = Box("Slider", root(), {0, 0}, {400, 40});
    auto* slider = back->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = MakeRect("FillArea", back->transform(), {0, 0}, {0, 0});
    fillArea->SetAnchorMin({0, 0});
    fillArea->SetAnchorMax({1, 1});
    RectTransform* fill = Box("Fill", fillArea, {0, 0}, {0, 0})->rectTransform();
    RectTransform* handleArea = MakeRect("HandleArea", back->transform(), {0, 0}, {0, 0});
    handleArea->SetAnchorMin({0, 0});
    handleArea->SetAnchorMax({1, 1});
    RectTransform* handle = Box("Handle", handleArea, {0, 0}, {20, 0})->rectTransform();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);

    input.Press(Screen({-100, 0}));  // a quarter along
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4f);
    EXPECT_NEAR(handle->anchorMin().x, 0.25f, 1e-4f);
    input.MoveTo(Screen({-98, 0}));  // follows at once: no drag threshold for sliders
    EXPECT_NEAR(slider->value(), 0.255f, 1e-4f);
    // Far outside the slider the pressed finger still drives it, and the value stops at the
    // maximum.
    input.MoveTo(Screen({500, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 1);
    input.Release(Screen({500, 0}));

    slider->SetDirection(Slider::Direction::RightToLeft);
    // The position is three quarters from the left, which is one quarter when counted from the
    // right.
    input.Tap(Screen({100, 0}));
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
}

TEST_F(ControlsTest, InputFieldTakesTypedTextByItsContentType) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    using T = InputField::ContentType;
    // A limit of 0 means no limit, and otherwise it counts characters, not bytes: each two-byte
    // pair in the third row is one character. Integers keep a minus only at the front. Names lose
    // leading and doubled spaces, get a capital at each word and lower case after it, and here
    // keep the first apostrophe but drop the second.
    const Case cases[] = {
        {T::Standard, 0, "Hi <b>you</b>!", "Hi <b>you</b>!"},
        {T::Standard, 5, "abcdefgh", "abcde"},
        {T::Standard, 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {T::IntegerNumber, 0, "-12-3a4.5", "-12345"},
        {T::Alphanumeric, 0, "ab_C 9!", "abC9"},
        {T::Name, 0, " john  o'neil SMITH's-", "John O'neil Smiths"},
        {T::Name, 4, "mary ann", "Mary"},
    };
    // Each row goes through both ways in, SetText and typing, which must filter alike. The field
    // is destroyed at once so that the next row's tap reaches the new field and not the old one.
    for (const Case& c : cases) {
        GameObject* go = Box("Field", root(), {0, 0}, {400, 80})->gameObject();
        auto* field = go->AddComponent<InputField>();
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.expected) << "set: " << c.typed;
        // Typing adds to the text already there, so the field is emptied first.
        field->SetText("");
        input.Tap(Screen({0, 0}));
        ASSERT_TRUE(field->isFocused());
        input.Type(c.typed);
        EXPECT_EQ(field->text(), c.expected) << "typed: " << c.typed;
        DestroyImmediate(go);
    }
}

TEST_F(ControlsTest, InputFieldEditsSubmitsAndCancels) {
    GameObject* go = Box("Field", root(), {0, 0}, {400, 80})->gameObject();
    auto* field = go->AddComponent<InputField>();
    Label* label = MakeRect("Text", go->transform(), {0, 0}, {400, 80})->gameObject()->AddComponent<Label>();
    Label* placeholder =
        MakeRect("Placeholder", go->transform(), {0, 0}, {400, 80})->gameObject()->AddComponent<Label>();
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    EXPECT_TRUE(placeholder->enabled());
    std::vector<std::string> log;
    field->onValueChanged.AddListener([&](const std::string& t) { log.push_back("change:" + t); });
    field->onSubmit.AddListener([&](const std::string& t) { log.push_back("submit:" + t); });
    field->onEndEdit.AddListener([&](const std::string& t) { log.push_back("end:" + t); });

    input.Tap(Screen({0, 0}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), go);
    // The typed string arrives as one change, not one per character, and the backspace as a
    // second.
    input.Type("<b>ab");
    input.PressKey(KeyCode::Backspace);
    EXPECT_EQ(label->text(), "<b>a");
    EXPECT_FALSE(label->richText()) << "typed text never becomes markup";
    EXPECT_FALSE(placeholder->enabled());
    input.PressKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"change:<b>ab", "change:<b>a", "submit:<b>a", "end:<b>a"}));

    log.clear();
    // The new edit goes on at the end of the kept text. Escape restores what the field held when
    // this edit began, reported as a change and an end but not as a submit.
    input.Tap(Screen({0, 0}));
    input.Type("zz");
    input.PressKey(KeyCode::Escape);
    EXPECT_EQ(field->text(), "<b>a") << "cancel puts the text back";
    EXPECT_EQ(log, (std::vector<std::string>{"change:<b>azz", "change:<b>a", "end:<b>a"}));

    log.clear();
    input.Tap(Screen({0, 0}));
    input.Type("c");
    // Losing focus this way keeps the new text, and it too ends the edit without a submit.
    input.Tap(Screen({0, 500}));  // a tap elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"change:<b>ac", "end:<b>ac"}));
    input.Type("x");
    EXPECT_EQ(field->text(), "<b>ac") << "no focus, no typing";
}

// The action follows the moment the key goes down, not the key being held.
TEST_F(ControlsTest, BackActionFiresOncePerPressAndNotWhileEditing) {
    int backs = 0;
    Subscription sub(BackAction::OnBack(), [&] { ++backs; });
    Input::InjectKey(KeyCode::Escape, true);
    harness.StepFrames(3);  // held for three frames
    EXPECT_EQ(backs, 1);
    Input::InjectKey(KeyCode::Escape, false);
    harness.Step();
    input.PressKey(KeyCode::Escape);
    EXPECT_EQ(backs, 2);
    // Down, up and down again within one frame are two presses, one per frame.
    Input::InjectKey(KeyCode::Escape, true);
    // The second press must not be merged with the first or lost. It waits for a later frame, so
    // three frames are enough to take the count from 2 to 4.
    Input::InjectKey(KeyCode::Escape, false);
    Input::InjectKey(KeyCode::Escape, true);
    harness.StepFrames(3);
    EXPECT_EQ(backs, 4);
    Input::InjectKey(KeyCode::Escape, false);
    harness.Step();

    // While a field has focus, Escape belongs to it. The same key reaches the back action again as
    // soon as the edit is over.
    auto* field = Box("Field", root(), {0, 0}, {400, 80})->gameObject()->AddComponent<InputField>();
    input.Tap(Screen({0, 0}));
    ASSERT_TRUE(field->isFocused());
    input.PressKey(KeyCode::Escape);
    EXPECT_EQ(backs, 4) << "the key cancelled the edit instead";
    EXPECT_FALSE(field->isFocused());
    input.PressKey(KeyCode::Escape);
    EXPECT_EQ(backs, 5);
}

TEST_F(ControlsTest, ImageFillIsClampedAndNativeSizeComesFromTheSprite) {
    Image* image = Box("Bar", root(), {0, 0}, {10, 10});
    // NaN needs care because its comparisons are false, so a clamp built on plain comparisons
    // could let it through; here it becomes 0.
    for (auto [given, kept] : {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {std::nanf(""), 0.0f}}) {
        image->SetFillAmount(given);
        EXPECT_FLOAT_EQ(image->fillAmount(), kept) << given;
    }
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, 10) << "no sprite, no change";
    image->SetSprite({"bar", 64, 32});
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, 64);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().height, 32);
    EXPECT_FLOAT_EQ(image->preferredWidth(), 64);
    image->SetType(Image::Type::Sliced);
    EXPECT_FLOAT_EQ(image->preferredWidth(), 0) << "a sliced image stretches to whatever it is given";
}

TEST_F(ControlsTest, ButtonLookFollowsItsState) {
    Image* image = Box("Button", root(), {0, 0}, {200, 100});
    auto* button = image->gameObject()->AddComponent<Button>();
    ASSERT_EQ(button->targetGraphic(), image);
    // A copy of the colours, to compare the look with at each state.
    const ColorBlock colors = button->colors();

    input.Press(Screen({0, 0}));
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_FLOAT_EQ(image->rendererColor().r, colors.pressedColor.r);
    input.Release(Screen({0, 0}));
    // Not back to normal: the press also selected the button, and it stays selected after the
    // finger is lifted.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
    button->SetInteractable(false);
    EXPECT_FLOAT_EQ(image->rendererColor().a, colors.disabledColor.a);
    EXPECT_FLOAT_EQ(image->color().a, 1) << "the game's colour is untouched";
    button->SetInteractable(true);

    image->SetSprite({"up", 10, 10});
    // Only the pressed state gets a sprite of its own; the others are left empty.
    SpriteState sprites;
    sprites.pressedSprite = {"down", 10, 10};
    button->SetSpriteState(sprites);
    button->SetTransition(Selectable::Transition::SpriteSwap);
    EXPECT_FLOAT_EQ(image->rendererColor().r, 1) << "the tint goes with the old transition";
    input.Press(Screen({0, 0}));
    EXPECT_EQ(image->overrideSprite().id, "down");
    EXPECT_EQ(image->sprite().id, "up");
    input.Release(Screen({0, 0}));
    // Selected has no sprite here, so the override reads as the image's own again. The image's
    // sprite itself was not changed by the swap.
    EXPECT_EQ(image->overrideSprite().id, "up");
}
