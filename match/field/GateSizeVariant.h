#pragma once

#include "engine/core/Behaviour.h"

// Marks the goal-size variants of a scene (the curve minigame shows one of several goals).
class GateSizeVariant : public engine::Behaviour {};
