#pragma once

#include "engine/core/Event.h"

namespace engine {

// The back key (the phone's back button; Escape on the desktop). OnBack() is raised once per press, in
// the input phase of the frame the key goes down; holding the key does not repeat it. While a text field
// is being edited the key belongs to the field (it cancels the edit) and OnBack() is not raised.
class BackAction {
public:
    // The event of the running engine; throws std::logic_error without one.
    static Event<>& OnBack();
};

}  // namespace engine
