#include "scenes/boot/SceneCatalogue.h"

#include "match/MatchLayers.h"
#include "scenes/boot/BootScene.h"
#include "scenes/boot/GameLinks.h"
#include "scenes/kit/PanelsDemoScene.h"
#include "scenes/kit/UiTemplates.h"
#include "scenes/match/ArenaScenes.h"
#include "scenes/match/GoalKeeperBuilder.h"
#include "scenes/match/MatchScenes.h"
#include "scenes/menus/home/MenuScene.h"

namespace scenes {

void RegisterAll() {
    // The game's layer names come first: scene builders put objects on them.
    MatchLayers::RegisterLayerNames();
    RegisterBootScene();
    RegisterMenuScene();
    RegisterMatchScenes();
    RegisterArenaScenes();
    GoalKeeperBuilder::RegisterPreviewScene();
    RegisterUiTemplates();
    RegisterPanelsDemoScene();
    // The frame's scene moves and reboot reach the match, the meta managers and the session owner here.
    GameLinks::Install();
    // The meta managers reach the privacy checks and the local notifications here.
}

}  // namespace scenes
