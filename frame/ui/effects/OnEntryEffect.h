#pragma once

#include "frame/ui/effects/UiEffect.h"

// An effect that plays once each time its element is enabled (its panel or parent switched on).
class OnEntryEffect : public UiEffect {
protected:
    OnEntryEffect() = default;
};
