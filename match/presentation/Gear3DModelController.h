#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Shows the ball of the current loadout in 3D under a container and follows loadout changes. Balls load one
// at a time in the order asked, so quick changes end on the last one.
class Gear3DModelController : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> ballContainer;

    bool loadingBall = false;
    std::string currentBallId;
    engine::Ref<engine::GameObject> currentInstance;

    void LoadBall3DModel(std::string ballId);
    void OnLoadoutChanged();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForLoadout();
    engine::Routine LoadBall(std::string ballId);

    engine::Subscription loadoutChanged_;
};
