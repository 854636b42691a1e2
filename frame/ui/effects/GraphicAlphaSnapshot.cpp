/*
 * Records the alpha of one graphic or of a subtree's graphics and later writes them back. Each
 * Take replaces the earlier record, and Restore empties it, so a second Restore changes nothing.
 */
#include "frame/ui/effects/GraphicAlphaSnapshot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

void GraphicAlphaSnapshot::Take(const engine::Transform* root) {
    entries_.clear();
    if (root == nullptr) return;
    for (engine::Graphic* graphic : root->gameObject()->GetComponentsInChildren<engine::Graphic>())
        entries_.push_back({engine::Ref<engine::Graphic>(graphic), graphic->color().a});
}

void GraphicAlphaSnapshot::Take(engine::Graphic* graphic) {
    entries_.clear();
    if (graphic != nullptr) entries_.push_back({engine::Ref<engine::Graphic>(graphic), graphic->color().a});
}

void GraphicAlphaSnapshot::Restore() {
    for (const Entry& entry : entries_) {
        if (engine::Graphic* graphic = entry.graphic.Get()) {
            // Starts from the present colour, so a tint changed since Take survives.
            engine::Color color = graphic->color();
            color.a = entry.alpha;
            graphic->SetColor(color);
        }
    }
    entries_.clear();
}
