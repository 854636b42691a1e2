#pragma once

#include <string>

#include "frame/tracking/EventObject.h"

// Stand-in until the analytics fan-out lands; it replaces this file with its own tutorial event.
// A tutorial step reached, as analytics reports it.
class FTUEEvent : public EventObject {
public:
    std::string ftue_step_id;
    std::string state;
};
