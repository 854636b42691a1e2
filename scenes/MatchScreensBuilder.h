#pragma once

class GameplayUIContainer;

namespace engine {
class Transform;
}

namespace scenes {

// The game scene's end-of-match screens and pause menu, under the match canvas, handed to its container.
void BuildMatchScreens(GameplayUIContainer& container, engine::Transform* canvas);

}  // namespace scenes
