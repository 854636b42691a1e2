#pragma once

#include "frame/ui/BaseUIPanel.h"

// Panel MainMenuRightPanel: the right-hand column of the home screen.
class MainMenuRightUIPanel : public BaseUIPanel {};
