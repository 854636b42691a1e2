#pragma once

#include "engine/ui/Graphic.h"

// An invisible tap area: a graphic the hit test finds but that draws nothing.
class ButtonNoGraphics : public engine::Graphic {};
