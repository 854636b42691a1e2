/*
 * Turns an animator's state into a simple jointed pose and the matrices that draw it. NameFor
 * reduces the state to one of six pose names, Of turns a name and a time into angles and a body
 * offset, and PartMatrix applies these to one part's local matrix. Nothing is remembered between
 * calls and the animator is only read, so the same inputs give the same pose.
 */
#include "engine/desktop/FigurePose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// 0 -> 1 -> 0 over one pass of t.
float Arc(float t) {
    return std::sin(Mathf::PI * std::clamp(t, 0.0f, 1.0f));
}

// Rotates m about a pivot in the figure's space.
Matrix4x4 About(Vector3 pivot, Quaternion rotation, const Matrix4x4& m) {
    // The rightmost factor acts first: m places the part, the pivot is moved to the origin, the
    // turn is made, and the pivot is moved back. The pivot itself therefore stays where it is.
    return Matrix4x4::Translate(pivot) * Matrix4x4::Rotate(rotation) * Matrix4x4::Translate(-pivot) * m;
}

}  // namespace

FigurePose FigurePose::Of(Name name, float t) {
    FigurePose pose;
    // Only Idle and RunUp use the wrapped phase, so 2.25 gives 0.25 and they loop. The other poses
    // hold t at 1, so they stay in their final position when the state runs on.
    const float phase = t - std::floor(t);
    switch (name) {
        case Name::Idle:
            pose.leftArm = pose.rightArm = 8.0f + 3.0f * std::sin(2.0f * Mathf::PI * phase);
            break;
        case Name::RunUp: {
            const float stride = 35.0f * std::sin(2.0f * Mathf::PI * phase);
            pose.leftLeg = stride;
            pose.rightLeg = -stride;
            pose.leftArm = pose.rightArm = 15.0f;
            pose.bodyPitch = 10.0f;
            break;
        }
        case Name::Kick: {
            const float s = std::clamp(t, 0.0f, 1.0f);
            // Back swing for the first third, then through the ball and up.
            pose.rightLeg = s < 0.33f ? -40.0f * s / 0.33f : -40.0f + 120.0f * (s - 0.33f) / 0.67f;
            pose.leftArm = pose.rightArm = 30.0f;
            pose.bodyPitch = -8.0f * Arc(s);
            break;
        }
        case Name::DiveLeft:
        case Name::DiveRight: {
            const float side = name == Name::DiveLeft ? -1.0f : 1.0f;
            // Halving the time uses only the rising half of the arc, so reach goes from 0 to 1 and
            // stays there. The height below uses the whole arc: halfway through, the body is 0.5
            // up with reach about 0.71, and at the end it is down again, still stretched out.
            const float reach = Arc(std::min(t, 1.0f) * 0.5f);  // full stretch by the state's end
            pose.bodyOffset = {side * 1.2f * reach, 0.5f * Arc(std::min(t, 1.0f)), 0.0f};
            pose.bodyRoll = -side * 70.0f * reach;
            pose.leftArm = pose.rightArm = 160.0f * reach;
            break;
        }
        case Name::Jump: {
            const float up = Arc(std::min(t, 1.0f));
            pose.bodyOffset = {0.0f, 0.6f * up, 0.0f};
            pose.leftArm = pose.rightArm = 170.0f * up;
            pose.leftLeg = pose.rightLeg = -15.0f * up;
            break;
        }
    }
    return pose;
}

FigurePose::Name FigurePose::NameFor(const Animator& animator) {
    const AnimatorStateInfo state = animator.GetCurrentAnimatorStateInfo();
    if (state.IsName("Kick")) return Name::Kick;
    if (state.IsName("RunUp") || state.IsName("SideStepLeft") || state.IsName("SideStepRight"))
        return Name::RunUp;
    if (state.IsName("Jump")) return Name::Jump;
    if (state.IsName("Reaction") || state.IsName("DiveLeft") || state.IsName("DiveRight")) {
        if (state.IsName("DiveLeft")) return Name::DiveLeft;
        if (state.IsName("DiveRight")) return Name::DiveRight;
        // The IK pass puts the hands where the save goes; hands near the middle jump straight up.
        const AnimatorIKGoalState& left = animator.GetIKGoal(AvatarIKGoal::LeftHand);
        const AnimatorIKGoalState& right = animator.GetIKGoal(AvatarIKGoal::RightHand);
        const float weight = left.positionWeight + right.positionWeight;
        // Without any weight there is no target to lean towards, and the division below would be
        // by zero.
        if (weight <= 0.0f) return Name::Jump;
        const Vector3 reach =
            (left.position * left.positionWeight + right.position * right.positionWeight) / weight;
        // The goals are taken into the animator's own space, so left and right hold whichever way
        // the figure faces. With equal weights, hands at x -0.9 and -0.5 average -0.7, which is a
        // left dive; an average of -0.5 would be a jump.
        const float side = animator.transform()->InverseTransformPoint(reach).x;
        if (std::fabs(side) < 0.6f) return Name::Jump;
        return side < 0.0f ? Name::DiveLeft : Name::DiveRight;
    }
    return Name::Idle;
}

Matrix4x4 FigurePose::PartMatrix(std::string_view part, const Matrix4x4& local) const {
    // Joints of the stand-in figure: shoulders at 1.45 m, hips at 0.9 m, the middle at 1 m.
    Matrix4x4 m = local;
    const float side = part.starts_with("Left") ? -1.0f : 1.0f;
    if (part.ends_with("Arm")) {
        const float raise = part.starts_with("Left") ? leftArm : rightArm;
        // Raising turns the arm outwards about the forward axis at the shoulder.
        m = About({side * 0.22f, 1.45f, 0.0f}, Quaternion::AngleAxis(side * raise, Vector3::Forward()), m);
    } else if (part.ends_with("Leg")) {
        const float swing = part.starts_with("Left") ? leftLeg : rightLeg;
        // A positive turn about the right axis tips what is above the pivot forward and what hangs
        // below it back, hence the minus for a leg.
        m = About({side * 0.12f, 0.9f, 0.0f}, Quaternion::AngleAxis(-swing, Vector3::Right()), m);
    }
    // The body turn comes after the limb's own, so arms and legs are carried along with the torso.
    // Roll is applied before pitch, and the offset last so that it is not rotated.
    m = About({0.0f, 1.0f, 0.0f},
              Quaternion::AngleAxis(bodyPitch, Vector3::Right()) *
                  Quaternion::AngleAxis(bodyRoll, Vector3::Forward()),
              m);
    return Matrix4x4::Translate(bodyOffset) * m;
}

}  // namespace engine
