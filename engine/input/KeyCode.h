#pragma once

namespace engine {

// The keys the game reads. Escape doubles as the phone's back key; the desktop front end maps both to it.
enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    KeypadEnter,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    End,
};

}  // namespace engine
