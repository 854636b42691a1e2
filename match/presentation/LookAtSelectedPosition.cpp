/*
 * Listens for selected positions only while enabled, and turns its own transform towards the kick
 * position each event carries.
 */
#include "match/presentation/LookAtSelectedPosition.h"

#include "engine/core/Transform.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"

void LookAtSelectedPosition::OnEnable() {
    GameplayCallbacks::OnPositionSelected.Register<&LookAtSelectedPosition::OnPositionSelected>(this);
}

void LookAtSelectedPosition::OnDisable() {
    // Must name the same method and object as the Register call in OnEnable.
    GameplayCallbacks::OnPositionSelected.Unregister<&LookAtSelectedPosition::OnPositionSelected>(this);
}

void LookAtSelectedPosition::OnPositionSelected(std::shared_ptr<KickEventData> kickEventData) {
    // An event without data leaves the rotation unchanged.
    if (kickEventData) transform()->LookAt(kickEventData->kickPosition);
}
