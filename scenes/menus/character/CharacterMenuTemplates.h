#pragma once

namespace scenes {

// The character menu's screens: the loadout screen with its tiles and stat bars, and the character panel
// with its carousel of character cards and shortage bubble, the gear list and the gear popup.
inline constexpr const char* kCharacterMenuMainTemplate = "menu/CharacterMenuMain";
inline constexpr const char* kCharacterMenuCharacterTemplate = "menu/CharacterMenuCharacter";
inline constexpr const char* kCharacterPreviewCardTemplate = "menu/CharacterPreviewCard";
inline constexpr const char* kCharacterPortraitTileTemplate = "menu/CharacterPortraitTile";
inline constexpr const char* kGearListTemplate = "menu/CharacterMenuGear";
inline constexpr const char* kGearItemTemplate = "menu/CharacterMenuGearItem";
inline constexpr const char* kGearPopupTemplate = "menu/CharacterMenuGearPopup";

void RegisterCharacterMenuTemplates();

}  // namespace scenes
