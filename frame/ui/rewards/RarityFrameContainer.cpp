/*
 * Turns a colour or a rarity name into frame objects switched on and off. The name overload only
 * finds the colour and passes it to the colour overload, which does the switching.
 */
#include "frame/ui/rewards/RarityFrameContainer.h"

#include <algorithm>

namespace {

void Switch(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

bool RarityFrameContainer::HasColor(FrameColor color) const {
    return std::any_of(frames.begin(), frames.end(),
                       [color](const RarityFrame& f) { return f.color == color; });
}

void RarityFrameContainer::SelectRarity(FrameColor color, bool showBottombar, bool showFrame) {
    if (frames.empty()) return;
    if (!HasColor(color)) color = FrameColor::Grey;
    // Runs through the whole list without stopping at a match: several frames may share the
    // colour, and the others still have to be switched off.
    for (const RarityFrame& frame : frames) {
        if (frame.color == color) {
            Switch(frame.bottomBarContainer, showBottombar);
            Switch(frame.bgGradientContainer, showFrame);
            Switch(frame.container, showFrame);
        } else {
            Switch(frame.bgGradientContainer, false);
            Switch(frame.container, false);
        }
    }
}

void RarityFrameContainer::SelectRarity(const std::string& rarity, bool showBottombar, bool showFrame) {
    if (frames.empty()) return;
    FrameColor color = FrameColor::Grey;
    if (!rarity.empty()) {
        for (const RarityFrame& frame : frames) {
            // Names match exactly, and list order decides: a name listed under both Blue and
            // Purple takes whichever frame comes first.
            if (std::find(frame.rarity.begin(), frame.rarity.end(), rarity) != frame.rarity.end()) {
                color = frame.color;
                break;
            }
        }
    }
    SelectRarity(color, showBottombar, showFrame);
}
