#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

// One object a constraint follows, and how much it counts.
struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

// World axes a constraint drives, as flags.
enum class ConstraintAxis : int { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
constexpr ConstraintAxis operator|(ConstraintAxis a, ConstraintAxis b) {
    return static_cast<ConstraintAxis>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAxis(ConstraintAxis set, ConstraintAxis axis) {
    return (static_cast<int>(set) & static_cast<int>(axis)) != 0;
}

// Pins an object's position to the weighted average of its sources (plus translationOffset) once per
// frame, after LateUpdate scripts that ran before it. The constraint's own weight blends between
// translationAtRest (0) and that point (1). Only the driven axes change; a source that is gone, or a total
// source weight of 0, leaves the object where it is.
class PositionConstraint : public Behaviour {
public:
    bool constraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }
    float weight() const { return weight_; }
    void SetWeight(float weight);  // clamped to 0..1
    Vector3 translationAtRest() const { return atRest_; }
    void SetTranslationAtRest(Vector3 position) { atRest_ = position; }
    Vector3 translationOffset() const { return offset_; }
    void SetTranslationOffset(Vector3 offset) { offset_ = offset; }
    ConstraintAxis translationAxis() const { return axes_; }
    void SetTranslationAxis(ConstraintAxis axes) { axes_ = axes; }

    int sourceCount() const { return static_cast<int>(sources_.size()); }
    int AddSource(const ConstraintSource& source);
    // index == sourceCount() appends; a larger or negative index is logged and ignored.
    void SetSource(int index, const ConstraintSource& source);
    ConstraintSource GetSource(int index) const;  // an empty source for an index out of range
    void RemoveSource(int index);
    void SetSources(std::vector<ConstraintSource> sources) { sources_ = std::move(sources); }

    // Applies the constraint now (the engine does it every frame while active).
    void Apply();

protected:
    void LateUpdate() override;

private:
    std::vector<ConstraintSource> sources_;
    bool active_ = false;
    float weight_ = 1.0f;
    Vector3 atRest_;
    Vector3 offset_;
    ConstraintAxis axes_ = ConstraintAxis::All;
};

}  // namespace engine
