/*
 * Checks two inverse-kinematics solvers: one bends a two-bone limb so that its end meets a target,
 * the other turns a head towards a point. Limb poses are judged mainly by what must hold, such as
 * bone lengths, the end position and the side the elbow bends to. In both solvers a weight from 0
 * to 1 blends from the current pose to the solved one.
 */
#include <gtest/gtest.h>

#include "engine/math/InverseKinematics.h"
#include "engine/math/MathAsserts.h"

using namespace engine;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

// A straight arm along +x from the origin: upper and lower bones of 1 m, elbow at (1, 0, 0).
struct Arm {
    // The limb starts straight and so has no bend of its own, which leaves the hint to choose the
    // elbow's side.
    Vector3 root{0, 0, 0}, mid{1, 0, 0}, end{2, 0, 0};
    // Identity with bones along +x means that a solved rotation applied to Right gives the whole 1
    // m bone.
    Quaternion rootRotation = Quaternion::Identity(), midRotation = Quaternion::Identity();

    TwoBoneIKPose Solve(Vector3 target, Vector3 hint, float weight) const {
        return InverseKinematics::SolveTwoBone(root, mid, end, rootRotation, midRotation, target, hint,
                                               weight);
    }
};

TEST(TwoBoneIKTest, ReachableTargetIsReachedWithTheBonesKeptAndTheJointTowardsTheHint) {
    const Arm arm;
    struct Case {
        const char* name;
        Vector3 target, hint;
    };
    // The targets are about 1.44, 0.5 and 1.22 m from the root, all within the 2 m reach.
    for (const Case& c : {Case{"ahead and up", {1.2f, 0.8f, 0.0f}, {0.5f, 0.0f, 1.0f}},
                          Case{"close", {0.4f, 0.0f, 0.3f}, {0.0f, 1.0f, 0.0f}},
                          Case{"behind", {-1.0f, 0.5f, 0.5f}, {0.0f, -1.0f, 0.0f}}}) {
        const TwoBoneIKPose pose = arm.Solve(c.target, c.hint, 1.0f);
        EXPECT_TRUE(pose.reached) << c.name;
        EXPECT_TRUE(Near(pose.endPosition, c.target, 1e-4f)) << c.name;
        EXPECT_NEAR(Vector3::Distance(arm.root, pose.midPosition), 1.0f, 1e-4f) << c.name;
        EXPECT_NEAR(Vector3::Distance(pose.midPosition, pose.endPosition), 1.0f, 1e-4f) << c.name;
        // The elbow leaves the root-target line on the hint's side.
        const Vector3 axis = Vector3::Normalize(c.target - arm.root);
        // Removing the part along the axis leaves the sideways bend, so a positive dot product
        // means elbow and hint are less than 90 degrees apart around it.
        const Vector3 elbowSide = Vector3::ProjectOnPlane(pose.midPosition - arm.root, axis);
        const Vector3 hintSide = Vector3::ProjectOnPlane(c.hint - arm.root, axis);
        EXPECT_GT(Vector3::Dot(elbowSide, hintSide), 0.0f) << c.name;
        // The rotations say the same as the positions.
        EXPECT_TRUE(Near(pose.rootRotation * Vector3::Right(), pose.midPosition - arm.root, 1e-4f)) << c.name;
        // Applied without rootRotation in front, so midRotation is a world rotation, not one
        // relative to the upper bone.
        EXPECT_TRUE(Near(pose.midRotation * Vector3::Right(), pose.endPosition - pose.midPosition, 1e-4f))
            << c.name;
    }
}

TEST(TwoBoneIKTest, TargetOutOfReachStretchesTheLimbTowardsIt) {
    const Arm arm;
    const TwoBoneIKPose pose = arm.Solve({0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(pose.reached);
    // The end stops 2 m along the 5 m line. The wider tolerance leaves room for a limb just short
    // of straight.
    EXPECT_TRUE(Near(pose.endPosition, {0.0f, 2.0f, 0.0f}, 5e-3f));
    EXPECT_NEAR(Vector3::Distance(pose.midPosition, pose.endPosition), 1.0f, 1e-4f);
}

TEST(TwoBoneIKTest, WeightBlendsFromTheCurrentPose) {
    const Arm arm;
    const Vector3 target{1.0f, 1.0f, 0.0f};
    const TwoBoneIKPose none = arm.Solve(target, {0, 0, 1}, 0.0f);
    EXPECT_TRUE(Near(none.endPosition, arm.end));
    EXPECT_TRUE(SameRotation(none.rootRotation, arm.rootRotation));
    const TwoBoneIKPose full = arm.Solve(target, {0, 0, 1}, 1.0f);
    const TwoBoneIKPose half = arm.Solve(target, {0, 0, 1}, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(arm.rootRotation, half.rootRotation),
                Quaternion::Angle(arm.rootRotation, full.rootRotation) * 0.5f, 1e-2f);
    // Blending positions in a straight line could shorten the bone, so its length is checked at
    // half weight too.
    EXPECT_NEAR(Vector3::Distance(half.midPosition, half.endPosition), 1.0f, 1e-4f);
}

TEST(LookAtIKTest, HeadTurnsByWeightWithinTheClamp) {
    const Vector3 head{0, 1.7f, 0};
    const Quaternion facing = Quaternion::Identity();  // looking along +z
    struct Case {
        const char* name;
        Vector3 target;
        float weight, clamp, expectedTurn;
    };
    // A clamp of 0 leaves the turn free and 1 forbids it, while 0.5 allows 90 degrees, so a target
    // straight behind stops there. Weight scales the turn: half of 90 is 45.
    for (const Case& c : {Case{"free, full weight", {1, 1.7f, 0}, 1.0f, 0.0f, 90.0f},
                          Case{"free, half weight", {1, 1.7f, 0}, 0.5f, 0.0f, 45.0f},
                          Case{"clamped to 90 degrees", {0, 1.7f, -1}, 1.0f, 0.5f, 90.0f},
                          Case{"fully clamped", {1, 1.7f, 0}, 1.0f, 1.0f, 0.0f},
                          Case{"no weight", {1, 1.7f, 0}, 0.0f, 0.0f, 0.0f}}) {
        const Quaternion turned = InverseKinematics::SolveLookAt(head, facing, c.target, c.weight, c.clamp);
        EXPECT_NEAR(Quaternion::Angle(facing, turned), c.expectedTurn, 0.05f) << c.name;
    }
    const Quaternion full = InverseKinematics::SolveLookAt(head, facing, {3, 2.7f, 4}, 1.0f, 0.0f);
    // Checks the direction itself, as an angle alone would not show which way the head turned.
    // From the head at height 1.7 the target is at (3, 1, 4).
    EXPECT_TRUE(Near(full * Vector3::Forward(), Vector3::Normalize(Vector3(3, 1, 4)), 1e-4f));
}

}  // namespace
