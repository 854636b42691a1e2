#pragma once

#include "frame/ui/BaseUIPanel.h"

// A screen that lives inside the events screen (tournament, battle pass, daily challenges): not a panel of
// the container, so it animates itself in and out and closes the bottom bar while it is open.
class EventSubMenu : public BaseUIPanel {
public:
    bool isOpen = false;

    virtual void InitSubMenu() {}
    // Plays the in-animation, which calls Init with no options first.
    virtual void OpenSubMenu();
    virtual void CloseSubMenu();
};
