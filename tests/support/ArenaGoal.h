#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace test_support {

// A goal as the desktop renderer finds one: a post tagged "Gates" and a back net panel tagged "Net" (the
// shipped arena palette's tags), the goal line at `at`.
inline engine::GameObject* MakeArenaGoal(engine::Vector3 at) {
    engine::GameObject* goal = engine::GameObject::Create("Goal");
    goal->transform()->SetPosition(at);
    engine::GameObject* post = engine::GameObject::Create("Post", goal->transform());
    post->SetTag("Gates");
    post->AddComponent<engine::CapsuleCollider>()->SetHeight(2.4f);
    engine::GameObject* net = engine::GameObject::Create("Net", goal->transform());
    net->SetTag("Net");
    net->transform()->SetLocalPosition({0, 1.2f, 2});
    net->AddComponent<engine::BoxCollider>()->SetSize({7.3f, 2.4f, 0.1f});
    return goal;
}

}  // namespace test_support
