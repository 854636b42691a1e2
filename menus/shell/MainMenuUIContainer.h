#pragma once

#include <string>

#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"

// Stand-in until the menu shell lands; it replaces this file with the real main-menu container.
// The menu scene's panel container. It has no panels yet; it acts on the navigation intent a match left
// behind as far as it can and clears it.
class MainMenuUIContainer : public BaseUIContainer {
public:
    using BaseUIContainer::GetPanel;

    BaseUIPanel* GetPanel(UIPanel panel) override {
        (void)panel;
        return nullptr;
    }

    // With a stored intent: ("open", "daily_challenge_single") closes every panel but the top bar and opens
    // the daily challenge of "challenge_id"; ("open", "tournament") closes every panel but the two bars and
    // opens the tournament menu. Either way the intent is cleared. Without one nothing happens.
    void ShowIntentTarget();

    // What the last intent opened ("daily_challenge_single:<id>", "tournament"), for the screens to come.
    const std::string& lastIntentTarget() const { return lastIntentTarget_; }

protected:
    // The menu's starting panels are shown at once here, so the intent comes next.
    void Start() override { ShowIntentTarget(); }

private:
    std::string lastIntentTarget_;
};
