#pragma once

#include <string>
#include <vector>

#include "app/eye/Finding.h"
#include "app/eye/SpriteCatalogue.h"
#include "app/eye/UiSnapshot.h"

class WorldInSight;

namespace engine {
class GameObject;
class Label;
class Selectable;
}  // namespace engine

// The screen audit: what a player would see wrong on the live screens, read from the scene after a frame
// (the canvases up to date) without drawing anything, so it runs headless and in the window alike. It
// changes nothing in the game. Run() checks, in this order, every finding kind of Finding.h:
//   raw-text       seen labels showing a missing-key marker ("[KEY]"), an upper-case id ("WORD_WORD"), an
//                  unfilled "{0}", "NaN", "inf" or a negative amount
//   text-fit       seen labels whose laid-out text overflows the rectangle (ellipsis labels excepted),
//                  breaks inside a word, or runs off the screen (outside scroll views), measured with the
//                  text measurer installed (the window's font, or the same metrics table headless)
//   unreachable    seen interactable controls whose centre the event system's hit test does not give to
//                  them (covered by another target; a layer over most of the screen, a popup's dimmer, is
//                  no fault: everything below it waits), or that lie outside the screen (outside scroll
//                  views; a control scrolled out of its view is no fault)
//   label-overlap  two seen labels of different parents whose text boxes overlap by more than a tenth of
//                  the smaller, on the same layer of the screen, unless one is declared an overlay of the
//                  other (or of an object above it)
//   world-hidden   the world objects the screens and phases up now declare (ScreenDeclarations::MustSee)
//                  that are gone, inactive, draw nothing, lie behind or outside the main camera's view, or
//                  lie under an opaque UI image at their projected centre
//   sprite         seen images naming a sprite the table lacks, or none unless declared a plain shape;
//                  pictures no camera draws or file holds; inline sprites whose index the table's inline
//                  list lacks, that have no meaning, or that draw another icon than their meaning's
//   empty-content  a tile or section (an object with its own backdrop, holding a label) with an empty band
//                  over half its height under its heading (an upper-case caption at the top) or above its
//                  bottom text (a price, a name): a heading or price with nothing under it
// "Seen" is drawn with alpha, on the screen, not clipped away and not under an opaque image drawn later.
// A fault is reported once per object and kind, on the object (the later-drawn label of an overlapping pair).
class ScreenAudit {
public:
    explicit ScreenAudit(SpriteCatalogue sprites);

    // Every finding on the live screens now, named as on `screen`.
    std::vector<Finding> Run(const std::string& screen) const;
    std::vector<Finding> Run(const std::string& screen, const UiSnapshot& ui) const;

    // Whether a player can tap the control now: it is seen, interactable, its centre is inside the screen
    // and its clip, and the hit test at its centre gives it (or a child) the tap. *why says why not.
    bool IsReachable(const engine::Selectable& control, const UiSnapshot& ui,
                     std::string* why = nullptr) const;
    // The controls IsReachable accepts, in draw order.
    std::vector<engine::Selectable*> ReachableControls(const UiSnapshot& ui) const;
    UiSnapshot Snapshot() const { return UiSnapshot::Take(sprites_); }

    const SpriteCatalogue& sprites() const { return sprites_; }

    // The labels a player reads now, in draw order, with the plain text each shows.
    static std::vector<std::pair<const engine::Label*, std::string>> SeenTexts(const UiSnapshot& ui);
    // Every world declaration (ScreenDeclarations::MustSee) of the loaded scenes, up or not.
    static std::vector<const WorldInSight*> DeclaredSights();
    // Why a player does not see the world object now (empty: they do): gone, inactive, drawing nothing,
    // behind or outside the main camera's view, or under an opaque UI image at its projected centre.
    static std::string WorldProblem(const engine::GameObject* object, const UiSnapshot& ui);
    // The box the label's laid-out text takes on the screen (alignment and scale applied).
    static engine::Rect TextBox(const engine::Label& label, const engine::Rect& box);

private:
    void CheckRawText(const std::string& screen, const UiSnapshot& ui, std::vector<Finding>& out) const;
    void CheckTextFit(const std::string& screen, const UiSnapshot& ui, std::vector<Finding>& out) const;
    void CheckControls(const std::string& screen, const UiSnapshot& ui, std::vector<Finding>& out) const;
    void CheckLabelOverlap(const std::string& screen, const UiSnapshot& ui, std::vector<Finding>& out) const;
    void CheckWorld(const std::string& screen, const UiSnapshot& ui, std::vector<Finding>& out) const;
    void CheckSprites(const std::string& screen, const UiSnapshot& ui, std::vector<Finding>& out) const;
    void CheckEmptyContent(const std::string& screen, const UiSnapshot& ui, std::vector<Finding>& out) const;

    SpriteCatalogue sprites_;
};
