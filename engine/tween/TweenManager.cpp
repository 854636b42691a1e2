/*
 * Keeps the list of root tweens and advances them from a hook that the constructor registers for
 * the tweens phase of the frame. Bulk operations first take a snapshot of the matching tweens and
 * then act on it, because the callbacks they run may add or kill tweens. Killed tweens and those
 * taken into a sequence stay in the list until a prune drops them, so code walking the list has to
 * expect both.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

using tween_detail::TweenCore;

TweenManager::TweenManager() : runtime_(&Runtime::Require()) {
    hook_ = runtime_->AddPhaseHook(FramePhase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
    // Unhooked first, so no frame update can reach the list while it is being emptied.
    runtime_->RemovePhaseHook(hook_);
    // The engine is going away: the tweens stop without calling back into objects that are gone.
    std::vector<std::shared_ptr<TweenCore>> tweens = std::move(tweens_);
    for (auto& tween : tweens) tween->DoKill(false);
}

TweenManager& TweenManager::Current() {
    return Runtime::Require().Service<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Update() {
    updating_ = true;
    const float scaled = runtime_->deltaTime();
    const float unscaled = runtime_->unscaledDeltaTime();
    // Tweens made by callbacks during this loop join from the next frame; killed ones are skipped.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A callback may add a tween and reallocate the list, so the loop goes by index and holds
        // its own shared pointer to the running tween.
        std::shared_ptr<TweenCore> tween = tweens_[i];
        if (!tween->active || tween->Sequenced() || !tween->playing) continue;
        try {
            tween->Update(tween->independent ? unscaled : scaled);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween ended by an exception: ") + e.what());
            // A tween that threw is not run again next frame, and the rest of the list still
            // advances.
            tween->DoKill(false);
        } catch (...) {
            Log::Error("Tween ended by an unknown exception");
            tween->DoKill(false);
        }
    }
    updating_ = false;
    Prune();
}

void TweenManager::Prune() {
    // A kill made through the manager by a tween callback gets here during the update loop;
    // erasing then would shift the entries and make the loop skip some.
    if (updating_) return;
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return !t->active || t->Sequenced(); });
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Matching(
    const std::function<bool(const TweenCore&)>& match) const {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (const auto& tween : tweens_) {
        if (!tween->active || tween->Sequenced()) continue;
        all.push_back(tween);
        // Pruning removes sequenced tweens from the list, so they are found through their root
        // sequence, which comes before them in the result.
        if (tween->IsSequence()) static_cast<const tween_detail::SequenceCore&>(*tween).CollectChildren(all);
    }
    std::vector<std::shared_ptr<TweenCore>> found;
    for (auto& tween : all)
        if (match(*tween)) found.push_back(std::move(tween));
    return found;
}

int TweenManager::Kill(ObjectId target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    for (auto& tween : Matching([target](const TweenCore& t) { return t.target == target; })) {
        // An earlier kill in this loop, of the parent sequence for instance, may have ended this
        // one already; it is then not counted.
        if (!tween->active) continue;
        tween->Kill(complete);
        ++killed;
    }
    Prune();
    return killed;
}

int TweenManager::KillById(const std::string& id, bool complete) {
    if (id.empty()) return 0;
    int killed = 0;
    for (auto& tween : Matching([&id](const TweenCore& t) { return t.id == id; })) {
        if (!tween->active) continue;
        tween->Kill(complete);
        ++killed;
    }
    Prune();
    return killed;
}

int TweenManager::Complete(ObjectId target) {
    if (!target) return 0;
    int completed = 0;
    for (auto& tween : Matching([target](const TweenCore& t) { return t.target == target; })) {
        if (!tween->active || tween->complete) continue;
        if (tween->Sequenced()) {
            // The ordinary Complete leaves sequenced tweens to their sequence, so a child is moved
            // straight to the end of its direction as a jump.
            tween->MoveTo(tween->Goal(), true);
        } else {
            tween->Complete();
        }
        ++completed;
    }
    Prune();
    return completed;
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> roots;
    for (const auto& tween : tweens_)
        if (tween->active && !tween->Sequenced()) roots.push_back(tween);
    int killed = 0;
    for (auto& tween : roots) {
        if (!tween->active) continue;
        tween->Kill(complete);
        ++killed;
    }
    Prune();
    return killed;
}

bool TweenManager::IsTweening(ObjectId target) const {
    if (!target) return false;
    return !Matching([target](const TweenCore& t) { return t.target == target && t.IsPlaying(); }).empty();
}

int TweenManager::PlayingCount() const {
    int playing = 0;
    for (const auto& tween : tweens_)
        if (!tween->Sequenced() && tween->IsPlaying()) ++playing;
    return playing;
}

}  // namespace engine
