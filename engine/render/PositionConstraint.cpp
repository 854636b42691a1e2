/*
 * Places an object at a weighted mean of its sources. LateUpdate calls Apply while the constraint
 * is active; Apply can also be called directly and doesn't look at the active flag.
 */
#include "engine/render/PositionConstraint.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

void PositionConstraint::SetWeight(float weight) {
    // Apply blends without clamping, so the 0..1 range has to be ensured here.
    weight_ = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight);
}

int PositionConstraint::AddSource(const ConstraintSource& source) {
    sources_.push_back(source);
    return sourceCount() - 1;
}

void PositionConstraint::SetSource(int index, const ConstraintSource& source) {
    // The index one past the end must be handled before the range check, which lets it through.
    if (index == sourceCount()) {
        sources_.push_back(source);
        return;
    }
    if (index < 0 || index > sourceCount()) {
        Log::Error("PositionConstraint: no source " + std::to_string(index) + " among " +
                   std::to_string(sourceCount()));
        return;
    }
    sources_[static_cast<std::size_t>(index)] = source;
}

ConstraintSource PositionConstraint::GetSource(int index) const {
    if (index < 0 || index >= sourceCount()) return {};
    return sources_[static_cast<std::size_t>(index)];
}

void PositionConstraint::RemoveSource(int index) {
    if (index < 0 || index >= sourceCount()) return;
    sources_.erase(sources_.begin() + index);
}

void PositionConstraint::Apply() {
    Vector3 sum;
    float total = 0.0f;
    for (const ConstraintSource& source : sources_) {
        Transform* t = source.sourceTransform.Get();
        // Sources that are gone or whose weight is zero, negative or not-a-number count in neither
        // sum, so the others share the full weight.
        if (!t || !(source.weight > 0.0f)) continue;
        sum += t->position() * source.weight;
        total += source.weight;
    }
    if (total <= 0.0f) return;
    // Sources at x 0 and 8 with weights 1 and 3 average 6; an offset of 1 makes 7, and weight 0.5
    // from a rest of 1 gives 4.
    Vector3 target = Vector3::LerpUnclamped(atRest_, sum / total + offset_, weight_);
    Vector3 now = transform()->position();
    // Undriven axes take the current world position, not the rest position.
    Vector3 placed(HasAxis(axes_, ConstraintAxis::X) ? target.x : now.x,
                   HasAxis(axes_, ConstraintAxis::Y) ? target.y : now.y,
                   HasAxis(axes_, ConstraintAxis::Z) ? target.z : now.z);
    transform()->SetPosition(placed);
}

void PositionConstraint::LateUpdate() {
    if (active_) Apply();
}

}  // namespace engine
