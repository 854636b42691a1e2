/*
 * Walks the object trees under the root canvases, notes the active graphics with their boxes,
 * clips and alpha, and works out which of them are hidden. Take runs the steps in a fixed order:
 * update the canvases, collect with Walker, sort, number the items, then look for covers and
 * screen layers, which need those numbers. An item's order equals its index in items_, and layers_
 * ascends; the queries rely on both. Without a current UiSystem the snapshot has a screen size but
 * no items.
 */
#include "app/eye/UiSnapshot.h"

#include <algorithm>

#include "app/eye/SpriteCatalogue.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Rect;

// Below this alpha nothing shows; from this one up an image hides what lies below.
constexpr float kSeenAlpha = 0.02f;
constexpr float kOpaqueAlpha = 0.95f;
// A screen layer covers at least this share of the screen's width and height.
constexpr float kLayerShare = 0.9f;
// The clip of what no mask is above.
constexpr Rect kUnclipped = Rect::MinMaxRect(-1e9f, -1e9f, 1e9f, 1e9f);

// A label whose visible text is empty or holds only spaces, tabs and line breaks puts no pixels on
// the screen.
bool HasText(const engine::Label& label) {
    for (char c : label.visibleText())
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return true;
    return false;
}

// An item with its sort key, compared field by field: sortingOrder, then rank, then depth.
struct Drawn {
    UiItem item;
    int sortingOrder = 0;
    int rank = 0;
    int depth = 0;
};

// Collects graphics depth first. The rank_ and depth_ counters run on from one root to the next,
// so a single walker must visit all the roots, in order. The sorting order, rank, clip and scroll
// flags travel down by value, so a change made at one object reaches its descendants but not its
// siblings.
class Walker {
public:
    Walker(const SpriteCatalogue& sprites, Rect screen) : sprites_(sprites), screen_(screen) {}

    void WalkRoot(engine::Canvas* canvas) {
        ++rank_;
        Walk(canvas->gameObject(), canvas->sortingOrder(), rank_, kUnclipped, {}, true);
    }

    std::vector<Drawn> drawn;

private:
    struct Scrolls {
        bool x = false;
        bool y = false;
    };
    void Walk(engine::GameObject* go, int sortingOrder, int rank, Rect clip, Scrolls scrolls, bool isRoot) {
        // Leaving here drops the whole subtree, not just this object.
        if (!go->activeSelf() || go->IsDestroying()) return;
        const std::vector<engine::Canvas*> canvases = go->GetComponents<engine::Canvas>();
        if (!canvases.empty()) {
            const auto enabled = std::find_if(canvases.begin(), canvases.end(),
                                              [](const engine::Canvas* c) { return c->enabled(); });
            if (enabled == canvases.end()) return;  // a switched-off canvas shows nothing
            // A nested canvas that overrides sorting makes its subtree a block of its own. If the
            // root has rank 1 and this canvas gets rank 2 with the same sorting order, the block
            // sorts after everything of rank 1, even siblings that come later in the tree. A root
            // already got its order and rank from WalkRoot.
            if (!isRoot && (*enabled)->overrideSorting()) {
                sortingOrder = (*enabled)->sortingOrder();
                rank = ++rank_;
            }
        }
        const int depth = ++depth_;
        const Rect box = UiSnapshot::ScreenBox(go);
        if (auto* scroll = go->GetComponent<engine::ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
            // Once set, a flag stays set further down, so nested views add their axes together.
            // The scroll view's own graphic gets the flags too.
            scrolls.x = scrolls.x || scroll->horizontal();
            scrolls.y = scrolls.y || scroll->vertical();
        }
        const auto* mask = go->GetComponent<engine::Mask>();
        const bool masking = mask && mask->isActiveAndEnabled();
        if (engine::Graphic* g = go->GetComponent<engine::Graphic>(); g && g->isActiveAndEnabled()) {
            Drawn d;
            d.sortingOrder = sortingOrder;
            d.rank = rank;
            d.depth = depth;
            UiItem& item = d.item;
            item.object = go;
            item.graphic = g;
            item.box = box;
            item.clip = clip;
            // The clip here comes from the ancestors alone; a mask on this object narrows it
            // further down, for the children.
            item.shown = UiSnapshot::Intersect(UiSnapshot::Intersect(box, clip), screen_);
            item.alpha = g->effectiveAlpha();
            item.scrollsX = scrolls.x;
            item.scrollsY = scrolls.y;
            const bool visibleAlpha = item.alpha >= kSeenAlpha;
            if (auto* image = dynamic_cast<engine::Image*>(g)) {
                const bool filledOut =
                    image->type() == engine::Image::Type::Filled && image->fillAmount() <= 0.0f;
                // A mask that hides its graphic still clips its children but draws nothing itself.
                item.draws = visibleAlpha && !filledOut && !(masking && !mask->showMaskGraphic());
                // A partly filled image draws but leaves some of its box open, so it cannot count
                // as a cover.
                const bool whole =
                    image->type() != engine::Image::Type::Filled || image->fillAmount() >= 0.999f;
                item.opaque = item.draws && whole && item.alpha >= kOpaqueAlpha &&
                              sprites_.IsOpaqueShape(image->overrideSprite().id);
            } else if (dynamic_cast<engine::RawImage*>(g) != nullptr) {
                item.draws = visibleAlpha;
                item.opaque = item.draws && item.alpha >= kOpaqueAlpha;
            } else if (auto* label = dynamic_cast<engine::Label*>(g)) {
                item.draws = visibleAlpha && HasText(*label);
            }
            // Items that draw nothing are kept as well, so Find can still return them with draws
            // false.
            drawn.push_back(d);
        }
        if (masking || go->GetComponent<engine::RectMask2D>() != nullptr) {
            const auto* rectMask = go->GetComponent<engine::RectMask2D>();
            if (masking || (rectMask && rectMask->isActiveAndEnabled())) {
                Rect inner = box;
                // Padding counts only when no active Mask is present, and runs left, bottom,
                // right, top. A box from x 0 to 100 with pad.x 10 and pad.z 20 leaves 10 to 80.
                if (!masking && rectMask) {
                    const engine::Vector4 pad = rectMask->padding();
                    inner = Rect::MinMaxRect(box.xMin() + pad.x, box.yMin() + pad.y, box.xMax() - pad.z,
                                             box.yMax() - pad.w);
                }
                clip = UiSnapshot::Intersect(clip, inner);
            }
        }
        // Children come after their parent and in sibling order, which is what gives depth its
        // meaning as a draw order.
        for (engine::Transform* child : go->transform()->children())
            Walk(child->gameObject(), sortingOrder, rank, clip, scrolls, false);
    }

    const SpriteCatalogue& sprites_;
    Rect screen_;
    int rank_ = 0;
    int depth_ = 0;
};

bool IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
    return object->transform()->IsChildOf(ancestor->transform());
}

}  // namespace

Rect UiSnapshot::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that merely touch count as apart. For spans 0 to 10 and 15 to 20, x0 is 15 and x1
    // is 10, so the result has zero size at x 15 instead of a negative width.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0.0f, 0.0f);
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect UiSnapshot::ScreenBox(const engine::GameObject* object) {
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    // An object without a RectTransform has no extent, so it becomes a point.
    if (rect == nullptr) {
        const engine::Vector3 p = object->transform()->position();
        return Rect(p.x, p.y, 0.0f, 0.0f);
    }
    // Taking the extremes of all the corners gives a rotated or mirrored rectangle its upright
    // bounding box.
    const auto corners = rect->GetWorldCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const engine::Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

std::string UiSnapshot::PathOf(const engine::GameObject* object) {
    std::vector<const std::string*> names;
    // Climbs from the object to its root, so the names are joined in reverse below. A null object
    // gives an empty path.
    for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        names.push_back(&t->gameObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

UiSnapshot UiSnapshot::Take(const SpriteCatalogue& sprites) {
    UiSnapshot snapshot;
    snapshot.screen_ = Rect(0.0f, 0.0f, static_cast<float>(engine::Device::ScreenWidth()),
                            static_cast<float>(engine::Device::ScreenHeight()));
    engine::UiSystem* ui = engine::UiSystem::Current();
    if (ui == nullptr) return snapshot;
    // All roots are updated before the first box is measured, so the walk does not read stale
    // rectangles.
    for (engine::Canvas* canvas : ui->RootCanvasesInOrder()) canvas->rectTransform()->ForceUpdateSubtree();
    Walker walker(sprites, snapshot.screen_);
    for (engine::Canvas* canvas : ui->RootCanvasesInOrder()) walker.WalkRoot(canvas);
    std::stable_sort(walker.drawn.begin(), walker.drawn.end(), [](const Drawn& a, const Drawn& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.depth < b.depth;
    });
    snapshot.items_.reserve(walker.drawn.size());
    for (Drawn& d : walker.drawn) {
        d.item.order = static_cast<int>(snapshot.items_.size());
        snapshot.items_.push_back(d.item);
    }
    // These pointers into items_ stay valid because the vector no longer grows from here on.
    std::vector<const UiItem*> opaque;
    for (const UiItem& item : snapshot.items_)
        if (item.opaque && item.shown.width > 0.0f && item.shown.height > 0.0f) opaque.push_back(&item);
    for (UiItem& item : snapshot.items_) {
        // Items are visited in ascending order, which keeps layers_ sorted for the binary search
        // in LayerBetween.
        if (snapshot.IsScreenLayer(item)) snapshot.layers_.push_back(item.order);
        if (!item.draws) continue;
        const engine::Vector2 centre = item.shown.center();
        // Only the centre of the shown part is tested, so an item covered at one edge still counts
        // as visible. A cover inside the item's own subtree is passed over: an opaque icon does
        // not hide the button it sits on.
        for (const UiItem* cover : opaque)
            if (cover->order > item.order && cover->shown.Contains(centre) &&
                !IsUnder(cover->object, item.object)) {
                item.hidden = true;
                break;
            }
    }
    return snapshot;
}

const UiItem* UiSnapshot::Find(const engine::GameObject* object) const {
    for (const UiItem& item : items_)
        if (item.object == object) return &item;
    return nullptr;
}

const UiItem* UiSnapshot::OpaqueCoverAt(engine::Vector2 point, int above) const {
    // Searches from the top down, so the first hit is the topmost. Orders start at 0, so an above
    // of -1 lets the search reach all items.
    for (auto it = items_.rbegin(); it != items_.rend() && it->order > above; ++it)
        if (it->opaque && it->shown.Contains(point)) return &*it;
    return nullptr;
}

bool UiSnapshot::IsScreenLayer(const UiItem& item) const {
    if (!item.draws || dynamic_cast<engine::Label*>(item.graphic) != nullptr) return false;
    // On a 1000 by 2000 screen an item must show at least 900 by 1800. The shown part counts, so a
    // large box that is mostly clipped is no layer.
    return item.shown.width >= kLayerShare * screen_.width &&
           item.shown.height >= kLayerShare * screen_.height;
}

bool UiSnapshot::LayerBetween(int lowerOrder, int upperOrder) const {
    // Both ends are excluded. With layers 3 and 8, the call (3, 8) finds 8, which is not below 8,
    // and gives false; (2, 8) finds 3 and gives true.
    const auto it = std::upper_bound(layers_.begin(), layers_.end(), lowerOrder);
    return it != layers_.end() && *it < upperOrder;
}
