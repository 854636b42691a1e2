/*
 * Solves limb and head poses in closed form from positions and rotations passed by value, keeping
 * no state between calls. SolveTwoBone places the middle joint with the law of cosines, turns that
 * into two world-space rotations, blends them by weight and rebuilds the joint positions from the
 * blend. SolveLookAt builds one turn from the head's forward axis to the target, shortens it to
 * the allowed angle and then applies the weight.
 */
#include "engine/math/InverseKinematics.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Compared with both lengths and squared lengths; against sqrMagnitude() it means a length of
// about 0.001.
constexpr float kTiny = 1e-6f;

// NaN fails the first comparison and becomes 0, so a bad weight leaves the pose unmoved.
float Weight(float w) {
    return w > 0.0f ? (w < 1.0f ? w : 1.0f) : 0.0f;
}

// Any unit vector perpendicular to v.
Vector3 Perpendicular(Vector3 v) {
    // The cross product vanishes when v is parallel to up; v cannot then be parallel to right as
    // well.
    Vector3 p = Vector3::Cross(v, Vector3::Up());
    if (p.sqrMagnitude() < kTiny) p = Vector3::Cross(v, Vector3::Right());
    return Vector3::Normalize(p);
}

}  // namespace

TwoBoneIKPose InverseKinematics::SolveTwoBone(Vector3 root, Vector3 mid, Vector3 end, Quaternion rootRotation,
                                              Quaternion midRotation, Vector3 target, Vector3 hint,
                                              float weight) {
    TwoBoneIKPose pose{rootRotation, midRotation, mid, end, false};
    const float upper = Vector3::Distance(root, mid), lower = Vector3::Distance(mid, end);
    const Vector3 toTarget = target - root;
    const float distance = toTarget.magnitude();
    weight = Weight(weight);
    if (upper < kTiny || lower < kTiny || distance < kTiny || weight <= 0.0f) return pose;

    const Vector3 axis = toTarget / distance;
    const float reach = upper + lower;
    // Tested on the true distance, before c is clamped. Bones of 2 and 1 reach distances from 1 to
    // 3.
    pose.reached = distance <= reach && distance >= std::fabs(upper - lower);
    // Keep the triangle valid: fully stretched beyond reach, fully folded below the shortest distance.
    const float c = Mathf::Clamp(distance, std::fabs(upper - lower) + kTiny, reach - kTiny);

    // The bend direction: towards the hint, else the limb's present bend, else any perpendicular.
    Vector3 bend = Vector3::ProjectOnPlane(hint - root, axis);
    if (bend.sqrMagnitude() < kTiny) bend = Vector3::ProjectOnPlane(mid - root, axis);
    bend = bend.sqrMagnitude() < kTiny ? Perpendicular(axis) : Vector3::Normalize(bend);

    // Law of cosines for the angle at the root.
    const float cosRoot =
        Mathf::Clamp((upper * upper + c * c - lower * lower) / (2.0f * upper * c), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(Mathf::Max(0.0f, 1.0f - cosRoot * cosRoot));
    // With both bones 1 long and the target 1 away, cosRoot is 0.5 and sinRoot about 0.866, so the
    // joint sits halfway along the axis and 0.866 out along the bend.
    const Vector3 solvedMid = root + axis * (upper * cosRoot) + bend * (upper * sinRoot);

    const Quaternion turnUpper = Quaternion::FromToRotation(mid - root, solvedMid - root);
    // Turning the upper bone carries the lower one with it, so the second turn must start from
    // where the end lands after the first.
    const Vector3 endAfterUpper = solvedMid + turnUpper * (end - mid);
    const Vector3 solvedEnd = root + axis * Mathf::Min(distance, reach);
    const Quaternion turnLower = Quaternion::FromToRotation(endAfterUpper - solvedMid, solvedEnd - solvedMid);

    const Quaternion fullRoot = turnUpper * rootRotation;
    const Quaternion fullMid = turnLower * turnUpper * midRotation;
    pose.rootRotation = Quaternion::Slerp(rootRotation, fullRoot, weight);
    pose.midRotation = Quaternion::Slerp(midRotation, fullMid, weight);
    // Positions follow the blended rotations, so the bone lengths hold at every weight.
    const Quaternion rootDelta = pose.rootRotation * Quaternion::Inverse(rootRotation);
    // This delta already contains the upper bone's turn, so it applies to the original end - mid
    // offset.
    const Quaternion midDelta = pose.midRotation * Quaternion::Inverse(midRotation);
    pose.midPosition = root + rootDelta * (mid - root);
    pose.endPosition = pose.midPosition + midDelta * (end - mid);
    return pose;
}

Quaternion InverseKinematics::SolveLookAt(Vector3 head, Quaternion headRotation, Vector3 target, float weight,
                                          float clampWeight) {
    const Vector3 toTarget = target - head;
    weight = Weight(weight);
    if (toTarget.sqrMagnitude() < kTiny || weight <= 0.0f) return headRotation;
    const Vector3 forward = headRotation * Vector3::Forward();
    Quaternion turn = Quaternion::FromToRotation(forward, toTarget);
    const float maxAngle = 180.0f * (1.0f - Weight(clampWeight));
    const float angle = Vector3::Angle(forward, toTarget);
    // Slerp from identity scales the angle: a limit of 90 on a turn of 120 keeps 0.75 of it.
    if (angle > maxAngle)
        turn = angle > 0.0f ? Quaternion::Slerp(Quaternion::Identity(), turn, maxAngle / angle)
                            : Quaternion::Identity();
    return Quaternion::Slerp(Quaternion::Identity(), turn, weight) * headRotation;
}

}  // namespace engine
