#pragma once

#include "menus/missions/TaskInstanceBehaviour.h"

// A task whose XP has been claimed: the title only.
class ClaimedTaskInstanceBehaviour : public TaskInstanceBehaviour {
protected:
    void LocalInit() override {}
};
