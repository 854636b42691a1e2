#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "online/models/ProfileRecords.h"

// The tap target of a tutorial hint: completes its step (the tournament hints complete their whole group;
// the character-attributes hint also closes the character screen and, a frame later, lets the menu offer the
// play-button step).
class FtueCompleteStepBehaviour : public engine::Behaviour {
public:
    using FtueStep = Online::Server::Models::FtueStep;

    FtueStep step = FtueStep::StepNone;

    void Complete();
};
