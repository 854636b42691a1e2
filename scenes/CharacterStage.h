#pragma once

namespace engine {
class RawImage;
class GameObject;
}  // namespace engine

namespace scenes {

// The size of the pictures the versus cameras take; the screens show them by their textures' names.
inline constexpr int kVersusPictureWidth = 512;
inline constexpr int kVersusPictureHeight = 768;

// The 3D characters' corner of a scene: the character selection controller with the menu character's
// container and root, the two versus roots with their cameras (drawing into their own textures, only the
// "LoadingCharacters" layer, named after the preview tags of the render-texture manager) and lights. Returns
// the menu character's container.
engine::GameObject* BuildCharacterStage(bool loadMainCharacter);

// The picture of the left or right versus camera on `go` (a screen's character frame).
engine::RawImage* AddVersusPicture(engine::GameObject* go, bool left);

}  // namespace scenes
