#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "menus/character/LoadoutPanelScreenTile.h"

// The loadout's celebration tile: a fixed picture (nothing fills it yet).
class LoadoutPanelCelebrationTile : public LoadoutPanelScreenTile {
public:
    LoadoutPanelCelebrationTile() : LoadoutPanelScreenTile(UIPanel::CharacterMenu_Celebration) {}

    // Scene data.
    engine::Ref<engine::Image> celebrationImage;

    void LoadCelebration() {}
};
