#pragma once

#include <optional>
#include <string>

#include "engine/tasks/Task.h"

// What the ball needs of the gear catalogue and of the model loads: the model reference of a gear id, and
// loading that model's template. The gear loader installs the real one; a scene without it shows the
// default ball only.
class BallGearModels {
public:
    virtual ~BallGearModels() = default;

    // The model reference of a gear id; none when the catalogue lacks the id.
    virtual std::optional<std::string> GearPreview(const std::string& gearId) const = 0;
    // Loads a model template by reference. Completes with the name of a template to instantiate, or none
    // when the load failed. A loaded template stays loaded for the scene's life.
    virtual engine::Task<std::optional<std::string>> LoadModelTemplate(const std::string& reference) = 0;
};
