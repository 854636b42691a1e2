#include "scenes/SceneCatalogue.h"

#include "scenes/ArenaScenes.h"
#include "scenes/BootScene.h"
#include "scenes/GameLayers.h"
#include "scenes/GameLinks.h"
#include "scenes/MatchScenes.h"
#include "scenes/MenuScene.h"
#include "scenes/PanelsDemoScene.h"
#include "scenes/UiTemplates.h"

namespace scenes {

void RegisterAll() {
    RegisterGameLayers();
    RegisterBootScene();
    RegisterMenuScene();
    RegisterMatchScenes();
    RegisterArenaScenes();
    RegisterUiTemplates();
    RegisterPanelsDemoScene();
    // The frame's scene moves and reboot reach the match, the meta managers and the session owner here.
    GameLinks::Install();
}

}  // namespace scenes
