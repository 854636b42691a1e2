/*
 * Gathers a kind's anchors anew on each call, giving an empty list without a container.
 */
#include "minigames/TargetTypeDefinition.h"

#include "engine/core/GameObject.h"

std::vector<TargetAnchor*> TargetAnchorSet::SpawnAnchors() const {
    const engine::Transform* container = spawnAnchorContainer.Get();
    if (container == nullptr) return {};
    return container->gameObject()->GetComponentsInChildren<TargetAnchor>();
}
