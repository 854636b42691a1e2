#pragma once

namespace scenes {

// The 3D characters' corner of a scene: the character selection controller with the menu character's
// container and root, the two versus roots with their cameras (drawing into their own textures, only the
// "LoadingCharacters" layer) and lights.
void BuildCharacterStage(bool loadMainCharacter);

}  // namespace scenes
