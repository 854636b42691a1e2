#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The solved pose of a two-bone limb (upper bone root->mid, lower bone mid->end), in world space.
struct TwoBoneIKPose {
    Quaternion rootRotation;
    Quaternion midRotation;
    Vector3 midPosition;
    Vector3 endPosition;
    bool reached = false;  // the target was within the limb's reach (weight 1 then puts the end on it)
};

// Pure limb and head solvers for drawing IK goals on a skeleton. They know nothing of animators: the
// drawing backend feeds them bone positions and rotations and applies what they return.
class InverseKinematics {
public:
    // Bends the limb so its end reaches `target` (or points straight at it when out of reach), keeping the
    // bone lengths and bending the middle joint towards `hint` (a knee or elbow direction point; when it
    // lies on the root-target line the limb keeps its current bend plane). Rotations are the bones' world
    // rotations; the result blends from the current pose by `weight` (0..1).
    static TwoBoneIKPose SolveTwoBone(Vector3 root, Vector3 mid, Vector3 end, Quaternion rootRotation,
                                      Quaternion midRotation, Vector3 target, Vector3 hint, float weight);

    // Turns a head (world position and rotation, looking along its forward axis) towards `target` by
    // `weight` (0..1). clampWeight limits the turn: 0 leaves it free, 0.5 allows 90 degrees, 1 allows none.
    static Quaternion SolveLookAt(Vector3 head, Quaternion headRotation, Vector3 target, float weight,
                                  float clampWeight);
};

}  // namespace engine
