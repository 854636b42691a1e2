/*
 * Finds the arena in the configured list, puts its banner and upper-case name on the preview, and
 * hides the preview when there is no picture to show.
 */
#include "menus/career/ArenaPreviewElement.h"

#include "frame/localization/LocalizedText.h"

void ArenaPreviewElement::Load(const std::string& arenaId) {
    if (arenaId.empty()) gameObject()->SetActive(false);
    for (const ArenaData& arena : enviromentConfig) {
        if (arena.arenaId != arenaId) continue;
        if (engine::Image* background = backgroundRef.Get()) background->SetSprite(arena.banner);
        // The display name is shown as it is, not through the sheet.
        if (engine::Label* title = titleTextRef.Get()) title->SetText(ToDisplayUpper(arena.displayName));
        // The first entry with the id wins.
        break;
    }
    // Tested after the loop, so it also covers an id that matched nothing while the image holds no
    // sprite.
    const engine::Image* background = backgroundRef.Get();
    if (background == nullptr || background->sprite().empty()) gameObject()->SetActive(false);
}
