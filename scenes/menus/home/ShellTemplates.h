#pragma once

#include <cstdint>

#include "engine/core/Transform.h"

class MainMenuUIContainer;
class NotificationDotUI;
enum class NotificationTrigger : std::uint32_t;

namespace scenes {

// The menu shell's own parts of the menu scene: the start-of-menu checks, the options screen with its
// legal and about popups, the change-name popup, the inbox and its button, the tutorial overlays.
void RegisterShellTemplates();
void BuildShellMenuParts(MainMenuUIContainer& container, engine::Transform* panels);
// A bubble at the top right corner of a button or tile, bound to the triggers.
NotificationDotUI* AddNotificationDot(engine::Transform* button, NotificationTrigger triggers,
                                      bool showCount = false);

}  // namespace scenes
