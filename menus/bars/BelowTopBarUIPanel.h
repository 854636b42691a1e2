#pragma once

#include "frame/ui/BaseUIPanel.h"

// Panel BelowTopBar: the strip of home-screen buttons under the top bar.
class BelowTopBarUIPanel : public BaseUIPanel {};
