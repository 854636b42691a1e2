/*
 * Connects a script's enabled flag and routines to the running engine. The flag is kept here,
 * while Runtime acts on its changes and its scheduler runs the routines.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() {
    // Makes the runtime drop its pointers to this script; with no runtime there is nothing to
    // forget.
    if (Runtime* runtime = Runtime::Current()) runtime->ForgetBehaviour(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is set first because the refresh has to see the new value. Without a runtime or
    // object, only the flag changes.
    if (Runtime* runtime = Runtime::Current(); runtime && gameObject()) runtime->RefreshBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !IsDestroying() && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (IsDestroying() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("Routine not started: '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                   "' is inactive or being destroyed");
        return {};
    }
    return Runtime::Require().routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    if (Runtime* runtime = Runtime::Current()) {
        // Only this script's own routines.
        for (std::uint64_t id : routines_)
            if (id == handle.Id()) {
                runtime->routines().Stop(id);
                // Leaves at once, as stopping a routine may change the list being walked.
                return;
            }
    }
}

void Behaviour::StopAllRoutines() {
    if (Runtime* runtime = Runtime::Current()) runtime->routines().StopAll(this);
}

}  // namespace engine
