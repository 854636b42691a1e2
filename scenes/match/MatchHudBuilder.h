#pragma once

#include <memory>

class ConfigMain;
class GameplayUIContainer;
namespace engine {
class GameObject;
}

namespace scenes {

// The game scene's UI on its screen canvas: the panel container with its input blocker and the match HUD
// with its widgets, the shot timer and the coach overlay of the intro match.
class MatchHudBuilder {
public:
    static GameplayUIContainer* Build(std::shared_ptr<const ConfigMain> config,
                                      engine::GameObject* canvasObject);
};

}  // namespace scenes
