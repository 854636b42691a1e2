#pragma once

namespace scenes {

// The character menu's screens: the loadout screen with its tiles and stat bars, and the character panel
// with its carousel of character cards and shortage bubble.
inline constexpr const char* kCharacterMenuMainTemplate = "menu/CharacterMenuMain";
inline constexpr const char* kCharacterMenuCharacterTemplate = "menu/CharacterMenuCharacter";
inline constexpr const char* kCharacterPreviewCardTemplate = "menu/CharacterPreviewCard";

void RegisterCharacterMenuTemplates();

}  // namespace scenes
