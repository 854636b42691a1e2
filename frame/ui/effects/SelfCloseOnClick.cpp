/*
 * Destroys the scene object that carries it, not just the component.
 */
#include "frame/ui/effects/SelfCloseOnClick.h"

#include "engine/core/GameObject.h"

void SelfCloseOnClick::SelfClose() {
    engine::Destroy(gameObject());
}
