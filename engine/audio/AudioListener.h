#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"

namespace engine {

// Where the player hears from. The game keeps exactly one, on an object kept across scene loads; enabling
// a second one logs a warning (the first enabled stays the one in use).
class AudioListener final : public Behaviour {
public:
    // The listener in use, or null.
    static AudioListener* active();
    static std::size_t enabledCount();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
