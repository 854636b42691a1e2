#include "scenes/SceneCatalogue.h"

#include "match/MatchLayers.h"
#include "scenes/ArenaScenes.h"
#include "scenes/BootScene.h"
#include "scenes/GameLinks.h"
#include "scenes/GoalKeeperBuilder.h"
#include "scenes/MatchScenes.h"
#include "scenes/MenuScene.h"
#include "scenes/PanelsDemoScene.h"
#include "scenes/UiTemplates.h"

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
