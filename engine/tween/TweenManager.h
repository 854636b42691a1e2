#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// The running tweens of one runtime. Root tweens advance once per frame in the tweens phase (after Update and
// routines, before LateUpdate) by the scaled frame time, or the unscaled one when independent. A tween made
// before the phase runs in that frame's phase; one made during the phase (in a callback) from the next frame
// on. Sequenced tweens are driven by their sequence.
class TweenManager final : public RuntimeService {
public:
    TweenManager();
    ~TweenManager() override;

    // The manager of the running engine; throws std::logic_error when no engine runs.
    static TweenManager& Current();

    void Add(std::shared_ptr<tween_detail::TweenCore> tween);

    // Tweens (root or sequenced) with that target, or that id.
    int Kill(ObjectId target, bool complete);
    int KillById(const std::string& id, bool complete);
    int Complete(ObjectId target);
    int KillAll(bool complete);
    // Whether a live tween with that target is playing (its delay counts).
    bool IsTweening(ObjectId target) const;
    // Root tweens and sequences that are playing.
    int PlayingCount() const;

private:
    void Update();
    void Prune();
    std::vector<std::shared_ptr<tween_detail::TweenCore>> Matching(
        const std::function<bool(const tween_detail::TweenCore&)>& match) const;

    Runtime* runtime_ = nullptr;
    std::uint64_t hook_ = 0;
    bool updating_ = false;
    std::vector<std::shared_ptr<tween_detail::TweenCore>> tweens_;  // roots, in creation order
};

}  // namespace engine
