#pragma once

namespace engine {

class RectTransform;

// Layout rebuilds. Marking finds the layout root of a rectangle (the topmost of the chain of parents that
// carry an enabled layout group) and queues it for the rebuild that runs before the next draw. A forced
// rebuild lays out the given rectangle and what its controllers reach below it, now.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // One rebuild of a layout root: horizontal inputs and controllers, then vertical ones.
    static void Rebuild(RectTransform* root);
};

}  // namespace engine
