#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// One round mark of a top-bar block: hidden until animated in, then its default state until the round's
// shot turns it into the success or the fail state.
class InGameTopBarPlayerScoreShot : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> defaultState;
    engine::Ref<engine::GameObject> successState;
    engine::Ref<engine::GameObject> failState;

    void DoInAnimation(float delay);
    void DoOutAnimation(float delay);
    void SetResult(bool success);
    void ResetResult(float delay);

protected:
    void Awake() override;
    void OnDestroy() override;
};
