#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/tasks/Task.h"

// A platform sign-in provider of the sign-in manager: a scene component.
class IPlatformSns : public engine::Behaviour {
public:
    // The sign-in id, or none when the sign-in failed or was cancelled.
    virtual engine::Task<std::optional<std::string>> SignIn() = 0;
};
