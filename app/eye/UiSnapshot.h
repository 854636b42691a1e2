#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

class SpriteCatalogue;

// One drawn graphic of the UI as a player sees it.
struct UiItem {
    engine::GameObject* object = nullptr;
    engine::Graphic* graphic = nullptr;
    engine::Rect box;     // its rectangle on the screen (pixels from the bottom-left corner)
    engine::Rect clip;    // what the masks above it leave (everything without one)
    engine::Rect shown;   // the part of box inside clip and the screen; empty when nothing of it shows
    float alpha = 0.0f;   // as drawn, canvas groups included
    bool draws = false;   // puts pixels on the screen: an image, a picture, or a label with text, with alpha
    bool opaque = false;  // hides what lies below it over its whole box
    // Lies in a scroll view that moves along x or y: out of the screen that way is not out of reach.
    bool scrollsX = false;
    bool scrollsY = false;
    bool hidden = false;  // an opaque graphic drawn later (not its own child) covers its shown centre
    int order = 0;        // draw order, bottom first

    // The box, or a part of it, leaves the screen along an axis no scroll view above it moves on.
    bool LeavesScreen(const engine::Rect& part, const engine::Rect& screen, float slack) const {
        const bool offX = part.xMin() < screen.xMin() - slack || part.xMax() > screen.xMax() + slack;
        const bool offY = part.yMin() < screen.yMin() - slack || part.yMax() > screen.yMax() + slack;
        return (offX && !scrollsX) || (offY && !scrollsY);
    }
    // Something of it reaches the player's eye.
    bool seen() const { return draws && !hidden && shown.width > 0.5f && shown.height > 0.5f; }
};

// The UI of the running engine at one moment, as it is drawn: every enabled graphic on an active object under
// an enabled root canvas, in draw order (root canvases by sorting order, then parents before children and
// earlier siblings before later ones, as the hit test orders them), with its box, its clip by masks
// (RectMask2D and Mask) and whether it is hidden under opaque images drawn over it. Taken after a frame, when
// the canvases are up to date. Read-only: taking it changes nothing.
class UiSnapshot {
public:
    static UiSnapshot Take(const SpriteCatalogue& sprites);

    const std::vector<UiItem>& items() const { return items_; }
    engine::Rect screen() const { return screen_; }
    // The item of the object's graphic, or null.
    const UiItem* Find(const engine::GameObject* object) const;
    // The topmost opaque item covering the point among those drawn after `above` (an order; -1: all), or
    // null.
    const UiItem* OpaqueCoverAt(engine::Vector2 point, int above = -1) const;
    // An item drawn over most of the screen (a dimmer, a full-screen backdrop): what lies below it is on a
    // lower layer of the screen (a popup's, a covered panel's).
    bool IsScreenLayer(const UiItem& item) const;
    // A screen layer is drawn between the two orders.
    bool LayerBetween(int lowerOrder, int upperOrder) const;

    // The overlap of two rectangles; an empty one (at the overlap's corner) when they do not overlap.
    static engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b);
    // The screen box of a UI object's rectangle.
    static engine::Rect ScreenBox(const engine::GameObject* object);
    // "Root/Child/Grandchild".
    static std::string PathOf(const engine::GameObject* object);

private:
    std::vector<UiItem> items_;
    std::vector<int> layers_;  // orders of the screen layers, ascending
    engine::Rect screen_;
};
