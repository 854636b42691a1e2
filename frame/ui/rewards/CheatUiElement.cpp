/*
 * Destroys the game object it sits on in Awake, so the whole control goes.
 */
#include "frame/ui/rewards/CheatUiElement.h"

#include "engine/core/GameObject.h"

void CheatUiElement::Awake() {
    engine::Destroy(gameObject());
}
