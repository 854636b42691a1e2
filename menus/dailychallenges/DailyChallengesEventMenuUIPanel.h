#pragma once

#include "frame/ui/BaseUIPanel.h"

// The daily challenges' events panel: it has no behaviour of its own (the list lives in the events screen,
// as a sub-menu), and nothing places it.
class DailyChallengesEventMenuUIPanel : public BaseUIPanel {};
