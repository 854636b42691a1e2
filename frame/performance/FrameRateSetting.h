#pragma once

#include <optional>
#include <string_view>

// Frame-rate policies: 60 everywhere, 30 everywhere, or 30 in the menus and 60 in matches.
// ApplicationSettings names this type as its own.
enum class FrameRateSetting : int { Full60fps = 0, Half30fps = 1, Half30fpsInMenus = 2 };

inline std::optional<FrameRateSetting> ParseFrameRateSetting(std::string_view name) {
    if (name == "Full60fps") return FrameRateSetting::Full60fps;
    if (name == "Half30fps") return FrameRateSetting::Half30fps;
    if (name == "Half30fpsInMenus") return FrameRateSetting::Half30fpsInMenus;
    return std::nullopt;
}
