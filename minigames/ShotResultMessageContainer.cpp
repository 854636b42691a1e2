/*
 * Keeps a banner's text and passes it to the label, if any.
 */
#include "minigames/ShotResultMessageContainer.h"

#include <utility>

void ShotResultMessageContainer::SetText(std::string value) {
    text = std::move(value);
    if (engine::Label* shown = label.Get()) shown->SetText(text);
}
