#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Graphic;
class Transform;
}  // namespace engine

// The alphas of the graphics of a subtree (its active part, as the subtree fades see it), taken before an
// entry fade so that a fade cut short by the element being switched off can put them back. Without this
// the next entry would read the half-faded alphas as the graphics' own and never show them fully again.
class GraphicAlphaSnapshot {
public:
    void Take(const engine::Transform* root);
    void Take(engine::Graphic* graphic);
    // Writes the recorded alphas back (red, green and blue stay as they are) and forgets them.
    void Restore();
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        engine::Ref<engine::Graphic> graphic;
        float alpha = 1.0f;
    };
    std::vector<Entry> entries_;
};
