#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

class DistanceFromTransform;

// The animation a keeper's move plays and how long it takes to the contact.
struct ReactionResult {
    int AnimationParamValue = 0;    // written to the animator's integer "Reaction"
    float reactionDuration = 0.0f;  // seconds from the start of the animation to the contact

    float ReactionDuration() const { return reactionDuration; }
};

// One save the keeper can make: a reach centre (a child of the keeper's reaction areas) with the radius
// around it that his hands cover, and the catch or deflection that meets the ball there. Scene data.
class GoalKeeperReaction {
public:
    bool Active = true;
    int Priority = 0;                                      // higher first in the keeper's reaction list
    engine::Ref<engine::Transform> PointRelativeToKeeper;  // the reach centre
    float MaxDistance = 0.0f;                              // reach radius around it, metres
    bool Catch = false;                                    // false: a deflection
    ReactionResult Success;
    engine::Color DebugColor = engine::Color::White();  // editor drawing only
    bool EnableHandsIK = false;
    bool UseDirectionForIK = false;
    float IKLeftHandPositionWeight = 1.0f;
    float IKRightHandPositionWeight = 1.0f;
    float LeftHandRotationWeight = 0.0f;
    float RightHandRotationWeight = 0.0f;
    bool playGruntSound = false;
    bool highSkillReaction = false;  // only for a skill value of at least 0.9

    // How far the reach centre lies from the keeper's centre (its DistanceFromTransform, found on the reach
    // centre when first needed); 0, logged once, when the centre carries none. The nearest reactions are
    // preferred among the saves that work.
    float distanceFromReactionArea() const;

private:
    mutable engine::Ref<DistanceFromTransform> _distanceFromParent;
    mutable bool lookedUp_ = false;
};
