#pragma once

namespace scenes {

// The free-kick match scene ("Game", league, tournament and intro matches), built from the shipped scene
// data: the main camera and its controller, the goal and pitch, the ball, the kick spots, the wall, the
// goalkeeper with his skills and save widget, the match sound, both attackers and their containers, the
// shot pipeline, the free-kick controller, the kick timer, the intro, the initialiser that takes the match
// model at the hand-over, and the HUD's panel container. The persistent loaders (characters, gear) are
// the boot scene's. A part whose data cannot be read is left out (logged); the match then plays without
// it where it can.
void BuildGameScene();

}  // namespace scenes
