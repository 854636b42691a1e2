#pragma once

#include "engine/math/Color.h"

namespace scenes {

// The menu scene's UI templates: the bars and the home-screen strip, the right-hand column, the last-game
// card and the fly-in icons of the currencies and points the menu animates.
inline constexpr const char* kTopBarTemplate = "menu/TopBar";
inline constexpr const char* kBelowTopBarTemplate = "menu/BelowTopBar";
inline constexpr const char* kBottomBarTemplate = "menu/BottomBar";
inline constexpr const char* kMainMenuRightPanelTemplate = "menu/MainMenuRightPanel";
inline constexpr const char* kLastGameResultTemplate = "menu/LastGameResult";
// The fly-in icon of a currency id: this prefix followed by the id.
inline constexpr const char* kFlyInIconTemplatePrefix = "menu/FlyInIcon/";

// The colours the bars are drawn in.
inline constexpr engine::Color kTopBarColor{0.05f, 0.08f, 0.2f, 1.0f};
inline constexpr engine::Color kBottomBarColor{0.05f, 0.08f, 0.2f, 1.0f};
inline constexpr engine::Color kMenuBackdropColor{0.1f, 0.12f, 0.3f, 1.0f};

// Registers the templates above (idempotent: registering again replaces the builders).
void RegisterMenuTemplates();

}  // namespace scenes
