/*
 * Writes a message to both of its labels, switching the animated one on first, and skips whichever
 * is absent.
 */
#include "match/ui/ShotResultMessageContainer.h"

#include "engine/core/GameObject.h"

void ShotResultMessageContainer::SetText(const std::string& text) {
    if (engine::Label* animated = specialAnimatedText.Get()) {
        animated->gameObject()->SetActive(true);
        animated->SetText(text);
    }
    if (engine::Label* label = textRef.Get()) label->SetText(text);
}
