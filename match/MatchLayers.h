#pragma once

#include <string_view>

// The game's named physics and render layers, one table for the whole game. The engine knows only its
// own layers; the game names its user layers once at start-up (RegisterLayerNames), and everything else
// finds a layer by its name.
class MatchLayers {
public:
    static constexpr std::string_view WallLayer = "WallLayer";  // wall elements the shot checks
    static constexpr std::string_view LoadingCharacters = "LoadingCharacters";  // the pre-match previews
    static constexpr std::string_view SpecialLayer_1 = "SpecialLayer_1";        // minigame obstacles
    static constexpr std::string_view GoalAimSurface = "GoalAimSurface";        // what a drawn line aims at

    // Names the layers; calling it again changes nothing.
    static void RegisterLayerNames();

    // The mask of one of the layers above (registering them first); 0 for a name the table lacks.
    static int MaskOf(std::string_view name);
};
