#pragma once

#include <optional>
#include <string>
#include <string_view>

// One fault the screen audit sees on a screen, as a player would meet it: the screen it is on (the scene and
// the panel on top, "MainMenu/ShopMenu"), the object's path from its root ("MenuUI/Panels/Shop/Title"), its
// kind, and one line saying what is wrong. Kinds by their names in logs and the allow-list:
//   raw-text       a text id, a missing-key marker, an unfilled "{0}", NaN, inf or a negative amount shown
//   text-fit       text overflowing its rectangle, broken inside a word, or running off the screen
//   unreachable    a visible control a tap cannot reach: covered at its centre, or off the screen
//   label-overlap  two labels drawn over each other
//   world-hidden   a world object the screen needs is inactive, out of the camera's view or under the UI
//   sprite         an image with an unknown sprite or none, or an inline icon other than its meaning's
//   empty-content  a tile, cell, row or section with a heading or price and nothing under it
enum class FindingKind { RawText, TextFit, Unreachable, LabelOverlap, WorldHidden, Sprite, EmptyContent };

inline constexpr FindingKind kAllFindingKinds[] = {
    FindingKind::RawText,     FindingKind::TextFit, FindingKind::Unreachable,  FindingKind::LabelOverlap,
    FindingKind::WorldHidden, FindingKind::Sprite,  FindingKind::EmptyContent,
};

const char* FindingKindName(FindingKind kind);
std::optional<FindingKind> ParseFindingKind(std::string_view name);

struct Finding {
    std::string screen;
    std::string path;
    FindingKind kind = FindingKind::RawText;
    std::string reason;

    // "screen | path | kind | reason", the form logs and the allow-list use.
    std::string Line() const;
    // The same screen, object and kind (the reason may carry changing numbers).
    bool SameFault(const Finding& other) const {
        return kind == other.kind && screen == other.screen && path == other.path;
    }
};
