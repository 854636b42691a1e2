#pragma once

class BagUIRefs;
class MainMenuUIContainer;

namespace scenes {

// The menu's economy screens: the bag row with its cells, the bag unlock popup, the rewards reveal with its
// card slots, the reward cards and the 3D bags (primitives with "Open", "PushItem" and "Done").
inline constexpr const char* kBagsPanelTemplate = "menu/BagsPanel";
inline constexpr const char* kBagUnlockPopupTemplate = "menu/BagUnlockPopup";
inline constexpr const char* kBagRewardsPopupTemplate = "menu/BagRewardsPopup";

void RegisterEconomyTemplates();
// The reward cards in the template registry (unless it has others) and the 3D bag stage of the reveal.
void BuildEconomyStage(MainMenuUIContainer& container);
// The shipped bag art: icon and 3D model by the bag ids of the bundle configuration; lives as long as the
// process.
const BagUIRefs& ShippedBagRefs();

}  // namespace scenes
