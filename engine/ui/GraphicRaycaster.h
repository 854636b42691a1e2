#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The hit-test switch of a canvas. Canvases are hit-tested without one; a canvas whose GraphicRaycaster is
// disabled is skipped by the hit test (its subtree, down to nested canvases with a raycaster of their own).
// Input blockers switch these off and on.
class GraphicRaycaster : public Behaviour {};

}  // namespace engine
