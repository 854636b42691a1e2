#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace engine {
class Transform;
}

// The desktop's dummy rewarded ad: a full-screen card with a countdown and a close button. The reward is
// earned when the countdown ends (real time, so a stopped game clock does not hold it); closing, by the
// button or because the card went away, ends the ad.
class DummyAdCard : public engine::Behaviour {
public:
    struct Answers {
        std::function<void()> onRewarded;
        std::function<void()> onClosed;
    };

    // Builds the card as the last child of `parent` (the popup canvas), so it covers everything.
    static DummyAdCard* Show(engine::Transform* parent, float countdownSeconds, Answers answers);

    // The close button's action.
    void Close();

    float RemainingSeconds() const { return remaining_; }
    bool Rewarded() const { return rewarded_; }
    engine::Button* CloseButton() const { return closeButton_.Get(); }
    engine::Label* CountdownLabel() const { return countdown_.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowRemaining();
    void NotifyClosed();

    float remaining_ = 0.0f;
    bool rewarded_ = false;
    bool closed_ = false;
    Answers answers_;
    engine::Ref<engine::Label> countdown_;
    engine::Ref<engine::Button> closeButton_;
};
