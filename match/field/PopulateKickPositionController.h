#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class KickPositionController;

// Scene-building aid beside the kick position controller: setting spawnPositionPair adds a new spot (a
// "position_pair" object with its four nodes) to the spot set under targetPositionPairParent at the end of
// the next frame.
class PopulateKickPositionController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetPositionPairParent;
    engine::Ref<engine::Transform> goalCenter;
    bool spawnPositionPair = false;

    // The controller on the same object.
    KickPositionController* Controller() const;

    // Adds the spot now (the parent gets a spot holder when it has none); nothing without a parent.
    void CreatePositionPair();

protected:
    void Update() override;

private:
    engine::Routine SpawnAtEndOfFrame();
    engine::RoutineHandle pending_;
};
