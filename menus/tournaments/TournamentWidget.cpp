/*
 * Sets the arena sprite and shadow colour for an id clamped to the sprite list; a shorter colour
 * list leaves the shadow as it was.
 */
#include "menus/tournaments/TournamentWidget.h"

#include <algorithm>

void TournamentWidget::Init(std::int32_t arenaId) {
    if (arenaSprites.empty()) return;
    const std::size_t last = arenaSprites.size() - 1;
    // Negative ids are caught before the cast; with 4 sprites, id 7 gives index 3.
    const std::size_t index = arenaId < 0 ? 0 : std::min(static_cast<std::size_t>(arenaId), last);
    if (engine::Image* image = arenaImage.Get()) image->SetSprite(engine::Sprite{arenaSprites[index]});
    if (engine::Image* shadow = shadowImage.Get(); shadow && index < shadowColours.size())
        shadow->SetColor(shadowColours[index]);
}
