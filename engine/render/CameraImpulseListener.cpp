/*
 * Keeps the listener in the camera system's list while enabled; the list is updated before the
 * derived class's hook runs.
 */
#include "engine/render/CameraImpulseListener.h"

#include "engine/render/CameraSystem.h"

namespace engine {

void CameraImpulseListener::OnEnable() {
    CameraSystem::Current().impulseListeners.Add(this);
    OnListenerEnable();
}

void CameraImpulseListener::OnDisable() {
    if (CameraSystem* system = CameraSystem::Find()) system->impulseListeners.Remove(this);
    OnListenerDisable();
}

}  // namespace engine
