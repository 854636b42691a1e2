#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/FollowBody.h"
#include "engine/render/VirtualCamera.h"

// A small character preview tool: switches the previewed character's animator state and nudges the
// following camera, one call per button.
class CharacterPreviewController : public engine::Behaviour {
public:
    static constexpr const char* StateParameter = "State";

    // Scene data.
    engine::Ref<engine::GameObject> characterRoot;
    engine::Ref<engine::VirtualCamera> cmvCamera;
    float cmvMoveStep = 0.5f;

    int stateHash = engine::Animator::StringToHash(StateParameter);
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::FollowBody> transposer;

    void ToIdleState();
    void TestClipState();
    void GetCloser();
    void GetFurther();
    void GetUpper();
    void GetLower();

protected:
    void Start() override;

private:
    void SetState(int state);
    void MoveCamera(engine::Vector3 by);
};
