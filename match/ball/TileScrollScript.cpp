/*
 * Moves the rectangle each frame from its current position, after OnEnable has centred it.
 */
#include "match/ball/TileScrollScript.h"

#include "engine/core/Time.h"

void TileScrollScript::OnEnable() {
    if (!image) return;
    currentPosition = image->position();
    currentPosition.y = (minY + maxY) / 2.0f;
    image->SetPosition(currentPosition);
}

void TileScrollScript::Update() {
    if (!image) return;
    currentPosition = image->position();
    currentPosition.y += speedY * static_cast<float>(direction) * engine::Time::deltaTime();
    image->SetPosition(currentPosition);
    // The direction is tested with the limit, so a rectangle still beyond it after turning is not
    // turned back again.
    if ((direction == -1 && currentPosition.y <= minY) || (direction == 1 && currentPosition.y >= maxY))
        direction = -direction;
}
