#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "menus/character/LoadoutPanelScreenTile.h"

// The loadout's skin tile: a fixed picture (nothing fills it yet).
class LoadoutPanelSkinTile : public LoadoutPanelScreenTile {
public:
    LoadoutPanelSkinTile() : LoadoutPanelScreenTile(UIPanel::CharacterMenu_Skin) {}

    // Scene data.
    engine::Ref<engine::Image> skinImage;

    void LoadSkin() {}
};
