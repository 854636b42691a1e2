/*
 * Records its object's direct children once on waking, then, while enabled, listens for the
 * free-kick-ready event and sets every recorded child active or inactive by whether the kicker is
 * the local player.
 */
#include "match/sound/HideWhenGkPerspective.h"

#include "engine/core/Transform.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/PlayerData.h"

void HideWhenGkPerspective::Awake() {
    allChildren.clear();
    for (engine::Transform* child : transform()->children()) allChildren.emplace_back(child->gameObject());
}

void HideWhenGkPerspective::OnEnable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&HideWhenGkPerspective::OnReadyToStartFreeKick>(this);
}

void HideWhenGkPerspective::OnDisable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&HideWhenGkPerspective::OnReadyToStartFreeKick>(
        this);
}

void HideWhenGkPerspective::OnReadyToStartFreeKick(std::shared_ptr<PlayerData> attacker) {
    // A null attacker counts as not local and hides the children.
    const bool local = attacker != nullptr && attacker->isLocalPlayer;
    for (const engine::Ref<engine::GameObject>& child : allChildren)
        if (child) child->SetActive(local);
}
