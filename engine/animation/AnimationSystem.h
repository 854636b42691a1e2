#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

class Animator;

// Steps the enabled animators of one runtime once per frame, in the animation phase, in the order they were
// enabled. Animators register themselves; game code never needs this class.
class AnimationSystem final : public RuntimeService {
public:
    AnimationSystem();
    ~AnimationSystem() override;

    static AnimationSystem& Current();

    void Register(Animator* animator);
    void Unregister(Animator* animator);

private:
    void Step();

    Runtime* runtime_;
    std::uint64_t hook_ = 0;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
