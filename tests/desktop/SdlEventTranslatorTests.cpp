/*
 * Feeds hand-made SDL events to the translator and checks the input events it appends and the
 * window signal it returns. Small helpers fill in just the fields an event needs. A table covers
 * single events, each with a fresh translator, and the later tests send sequences through one
 * translator because it remembers which fingers are down and whether the window was minimised.
 * Sizes must be set before any event whose position is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/desktop/SdlEventTranslator.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::SdlEventTranslator;
using engine::WindowSignal;

// SDL marks a mouse event it made from a touch by putting SDL_TOUCH_MOUSEID in the which field.
// The default of 0 stands for a real mouse.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Finger positions are fractions of the window, from 0 to 1 and counted from the top-left corner,
// unlike the whole window units of the mouse. The default touch id only has to differ from
// SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Sets only the precise amounts and not the whole-number ones, so the translator has to read the
// precise fields to see any movement.
SDL_Event Wheel(float x, float y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

struct Row {
    std::string name;
    SDL_Event event;
    std::vector<InputEvent::Type> types;  // what comes out, in order
    // The id and position are compared for mouse and finger rows only. Rows for keys, the wheel
    // and dropped events leave them at their defaults.
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// A 540 x 960 window with a 1080 x 1920 drawable (a high-DPI screen): positions come out flipped to the
// bottom-left origin, doubled, at the pixel's centre.
TEST(SdlEventTranslatorTest, InputEventTable) {
    // For the mouse, x = 539 becomes (539 + 0.5) * 2 = 1079, and y = 0 becomes 1920 - (0 + 0.5) *
    // 2 = 1919. A finger gets no half pixel: 0.5 * 1080 = 540 and 1920 - 0.25 * 1920 = 1440.
    const std::vector<Row> rows = {
        {"left button at the top-left corner",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0),
         {InputEvent::Type::MouseButtonDown},
         0,
         1.0f,
         1919.0f},
        {"right button up at the bottom-right corner",
         MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 539, 959),
         {InputEvent::Type::MouseButtonUp},
         1,
         1079.0f,
         1.0f},
        {"middle button",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 270, 480),
         {InputEvent::Type::MouseButtonDown},
         2,
         541.0f,
         959.0f},
        {"a fourth button is not the game's", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10), {}},
        {"mouse made from a touch is dropped",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID),
         {}},
        {"finger in the middle",
         Finger(SDL_FINGERDOWN, 991234567890LL, 0.5f, 0.25f),
         {InputEvent::Type::PointerDown},
         0,
         540.0f,
         1440.0f},
        {"touch made from the mouse is dropped",
         Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
         {}},
        {"a finger never seen going down does not move", Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), {}},
        {"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), {InputEvent::Type::KeyDown}},
        {"the Back key", Key(SDL_KEYDOWN, SDLK_AC_BACK), {InputEvent::Type::KeyDown}},
        {"a held key's repeats", Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), {}},
        {"a key the game does not read", Key(SDL_KEYDOWN, SDLK_F5), {}},
        {"wheel", Wheel(0.0f, 2.0f, SDL_MOUSEWHEEL_NORMAL), {InputEvent::Type::Scroll}},
    };
    for (const Row& row : rows) {
        // A new translator for each row keeps a finger put down in one row from being known in the
        // next, which the row with the unseen finger depends on.
        SdlEventTranslator translator;
        translator.SetSizes(540, 960, 1080, 1920);
        std::vector<InputEvent> out;
        EXPECT_EQ(translator.Translate(row.event, out), WindowSignal::None) << row.name;
        ASSERT_EQ(out.size(), row.types.size()) << row.name;
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].type, row.types[i]) << row.name;
        if (out.empty()) continue;
        const InputEvent& e = out.front();
        // Both key rows must give Escape, so the Back key reaches the game as the same key.
        if (e.type == InputEvent::Type::KeyDown) {
            EXPECT_EQ(e.key, KeyCode::Escape) << row.name;
        } else if (e.type == InputEvent::Type::Scroll) {
            EXPECT_FLOAT_EQ(e.scrollDelta.y, 2.0f) << row.name;
        } else {
            EXPECT_EQ(e.id, row.id) << row.name;
            EXPECT_FLOAT_EQ(e.position.x, row.x) << row.name;
            EXPECT_FLOAT_EQ(e.position.y, row.y) << row.name;
        }
    }
}

TEST(SdlEventTranslatorTest, FingersGetTheLowestFreeNumberWhileDown) {
    SdlEventTranslator translator;
    // Window and drawable have the same size, so a fraction is simply multiplied by 100.
    translator.SetSizes(100, 100, 100, 100);
    std::vector<InputEvent> out;
    // This id doesn't fit in 32 bits, so the translator has to keep SDL's full id and hand out
    // small numbers of its own.
    translator.Translate(Finger(SDL_FINGERDOWN, 9000000001LL, 0.1f, 0.1f), out);
    translator.Translate(Finger(SDL_FINGERDOWN, 42, 0.2f, 0.2f), out);
    translator.Translate(Finger(SDL_FINGERMOTION, 42, 0.3f, 0.4f), out);
    translator.Translate(Finger(SDL_FINGERUP, 9000000001LL, 0.1f, 0.1f), out);
    translator.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), out);  // takes the freed 0
    translator.Translate(Finger(SDL_FINGERUP, 42, 0.3f, 0.4f), out);
    ASSERT_EQ(out.size(), 6u);
    const std::vector<std::pair<InputEvent::Type, int>> expected = {
        {InputEvent::Type::PointerDown, 0}, {InputEvent::Type::PointerDown, 1},
        {InputEvent::Type::PointerMove, 1}, {InputEvent::Type::PointerUp, 0},
        {InputEvent::Type::PointerDown, 0}, {InputEvent::Type::PointerUp, 1}};
    // Each call appends to the same vector, so the index follows the order of the calls above.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out[i].type, expected[i].first) << i;
        EXPECT_EQ(out[i].id, expected[i].second) << i;
    }
    // The move to (0.3, 0.4) gives x = 30 and y = 100 - 40 = 60.
    EXPECT_FLOAT_EQ(out[2].position.x, 30.0f);
    EXPECT_FLOAT_EQ(out[2].position.y, 60.0f);  // flipped
    // Three fingers went down and two came up, which leaves the one with id 7.
    EXPECT_EQ(translator.activeFingers(), 1);
}

TEST(SdlEventTranslatorTest, FlippedWheelAndTypedText) {
    SdlEventTranslator translator;
    std::vector<InputEvent> out;
    // With a flipped wheel SDL reports the amounts with the opposite sign, so the translator
    // negates them: (1.5, -1) becomes (-1.5, 1).
    translator.Translate(Wheel(1.5f, -1.0f, SDL_MOUSEWHEEL_FLIPPED), out);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in an array of fixed size, and snprintf keeps the copy and its
    // closing zero inside it. The bytes are UTF-8 for three characters, two of them two bytes
    // long, and must come out unchanged.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9t\xC3\xA9");
    translator.Translate(text, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].scrollDelta.x, -1.5f);
    EXPECT_FLOAT_EQ(out[0].scrollDelta.y, 1.0f);
    EXPECT_EQ(out[1].type, InputEvent::Type::Text);
    EXPECT_EQ(out[1].text, "\xC3\xA9t\xC3\xA9");
}

TEST(SdlEventTranslatorTest, WindowSignals) {
    // One translator takes the whole sequence, because what a restore means depends on the events
    // before it. Changing the order of the calls changes the expected signals.
    SdlEventTranslator translator;
    std::vector<InputEvent> out;
    EXPECT_EQ(translator.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED), out), WindowSignal::Resized);
    // Restoring a window that was only maximised is no resume.
    EXPECT_EQ(translator.Translate(Window(SDL_WINDOWEVENT_RESTORED), out), WindowSignal::None);
    EXPECT_EQ(translator.Translate(Window(SDL_WINDOWEVENT_MINIMIZED), out), WindowSignal::Minimized);
    // A second minimise while already minimised gives no signal, so a pause is reported once for
    // each resume.
    EXPECT_EQ(translator.Translate(Window(SDL_WINDOWEVENT_MINIMIZED), out), WindowSignal::None);
    EXPECT_EQ(translator.Translate(Window(SDL_WINDOWEVENT_RESTORED), out), WindowSignal::Restored);
    EXPECT_EQ(translator.Translate(Window(SDL_WINDOWEVENT_CLOSE), out), WindowSignal::CloseRequested);
    // Closing the window and SDL's own quit event lead to the same signal, so a caller has one
    // case to handle.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translator.Translate(quit, out), WindowSignal::CloseRequested);
    // Window events show up only in the return value and never add to the input events.
    EXPECT_TRUE(out.empty());
}

}  // namespace
