#pragma once

#include "engine/core/Behaviour.h"
#include "frame/ui/UIPanel.h"

// A loadout tile whose tap opens a screen of its own (the skin and celebration tiles).
class LoadoutPanelScreenTile : public engine::Behaviour {
public:
    void OnClick();

protected:
    explicit LoadoutPanelScreenTile(UIPanel screen) : screen_(screen) {}

private:
    UIPanel screen_;
};
