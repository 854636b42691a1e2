#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

enum class FrameColor {
    Grey = 0,
    Green = 1,
    Blue = 2,
    Purple = 3,
    Orange = 4,
};

// One colour of a card's frame and the rarity names shown in it.
struct RarityFrame {
    FrameColor color = FrameColor::Grey;
    std::vector<std::string> rarity;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> bgGradientContainer;
    engine::Ref<engine::GameObject> bottomBarContainer;
};

// Switches a card's frame to one colour.
class RarityFrameContainer : public engine::Behaviour {
public:
    // Scene data. Every list is expected to hold a Grey frame: colours without a frame fall back to it.
    std::vector<RarityFrame> frames;
    engine::Ref<engine::GameObject> backgroundReference;

    // Frames of the colour show their gradient and container as showFrame says and their bottom bar as
    // showBottombar says; every other frame is switched off, its bottom bar left as it is. A colour without
    // a frame selects Grey; without a Grey frame too, every frame is switched off.
    void SelectRarity(FrameColor color, bool showBottombar, bool showFrame);
    // The colour of the first frame listing the rarity name; Grey for an empty or unlisted name.
    void SelectRarity(const std::string& rarity, bool showBottombar, bool showFrame);

private:
    bool HasColor(FrameColor color) const;
};
