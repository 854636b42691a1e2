#include "frame/spine/SceneLoadEvents.h"

// Constant-initialised, like the application event hub.
constinit EmptyVoidDelegate SceneLoadEvents::OnMenuLoad;
constinit EmptyVoidDelegate SceneLoadEvents::OnGameLoad;
