/*
 * Visits all badges on each call, so a change of level also hides the old badge.
 */
#include "menus/home/CharacterLevelBadge.h"

#include <cstddef>

void CharacterLevelBadge::SetBadge(int level) {
    for (std::size_t i = 0; i < badges.size(); ++i)
        if (engine::GameObject* badge = badges[i].Get())
            badge->SetActive(level >= 1 && static_cast<std::size_t>(level - 1) == i);
}
