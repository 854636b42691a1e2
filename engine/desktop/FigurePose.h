#pragma once

#include <string_view>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator;

// How a primitive figure (parts named Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg under the object
// with the animator) stands in a named pose, by simple transforms: the whole body shifted and rolled, the
// limbs swung about their upper ends. The desktop draws skinned figures this way; nothing of the game's
// objects moves.
struct FigurePose {
    enum class Name { Idle, RunUp, Kick, DiveLeft, DiveRight, Jump };

    Vector3 bodyOffset;               // metres, in the figure's space
    float bodyRoll = 0;               // degrees about the figure's forward axis (positive leans to its left)
    float bodyPitch = 0;              // degrees about its right axis (positive leans forward)
    float leftArm = 0, rightArm = 0;  // degrees raised sideways from hanging
    float leftLeg = 0, rightLeg = 0;  // degrees swung forward

    // The pose at a fraction 0..1 (or more, looping) of the state.
    static FigurePose Of(Name name, float normalizedTime);
    // Which pose the animator's current state shows: a dive goes the way the hands reach.
    static Name NameFor(const Animator& animator);

    // Where a part with that local matrix (relative to the figure) draws.
    Matrix4x4 PartMatrix(std::string_view partName, const Matrix4x4& partLocal) const;
};

}  // namespace engine
