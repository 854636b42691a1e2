#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

class Canvas;
class LayoutGroup;
class RectTransform;

// Per-runtime bookkeeping of the UI: the enabled canvases, the layout groups to watch and the layout roots
// waiting for a rebuild. In the render phase of every frame it puts root canvases over the screen,
// brings rectangle positions up to date and rebuilds the layouts that changed, before anything is drawn.
// A layout group counts as changed when its children come or go, are switched on or off, change their
// ignore flag or their size (where the group does not set it), or when its own size changes.
class UiSystem final : public RuntimeService {
public:
    UiSystem();
    ~UiSystem() override;

    static UiSystem* Current();  // null without a running engine
    static UiSystem& Require();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Enabled root canvases, bottom first (sorting order, then hierarchy order).
    std::vector<Canvas*> RootCanvasesInOrder() const;

    void WatchLayoutGroup(LayoutGroup* group);
    void UnwatchLayoutGroup(LayoutGroup* group);
    void MarkLayoutRootForRebuild(RectTransform* root);
    bool HasPendingLayout() const { return !dirtyRoots_.empty(); }

    // Root rectangles and positions, then layouts, then positions again.
    void UpdateCanvases();
    // Just the layouts that changed, parents before children.
    void RebuildLayouts();

private:
    void UpdateRootRects();

    Runtime& runtime_;
    std::uint64_t hook_ = 0;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> groups_;
    std::vector<Ref<RectTransform>> dirtyRoots_;
    bool rebuilding_ = false;
};

}  // namespace engine
