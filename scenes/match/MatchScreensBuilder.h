#pragma once

class GameplayUIContainer;
class PauseGameUIPanel;

namespace engine {
class Transform;
}

namespace scenes {

// The game scene's end-of-match screens, its pause menu and pause button, under the match canvas; the
// panels are handed to its container.
void BuildMatchScreens(GameplayUIContainer& container, engine::Transform* canvas);

// The pause menu alone, ready for a container of another scene (the minigames share it), and the on-screen
// button that opens it through the scene's container.
PauseGameUIPanel* BuildPauseMenuPanel(engine::Transform* parent);
void BuildPauseMenuButton(engine::Transform* parent);

}  // namespace scenes
