#pragma once

class GameplayUIContainer;

namespace engine {
class Transform;
}

namespace scenes {

// The game scene's end-of-match screens, its pause menu and pause button, under the match canvas; the
// panels are handed to its container.
void BuildMatchScreens(GameplayUIContainer& container, engine::Transform* canvas);

}  // namespace scenes
