/*
 * Passes a tap on one star to the popup with the star's index, and redraws the star full or empty
 * when the rating changes. The click listener lives from enable to disable.
 */
#include "frame/ui/StarButton.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "frame/ui/RateUsPopupBehaviour.h"

void StarButton::Awake() {
    _myButton = gameObject()->GetComponent<engine::Button>();
}

void StarButton::Init(RateUsPopupBehaviour* popup, int index) {
    container = popup;
    starIndex = index;
}

void StarButton::OnEnable() {
    engine::Button* button = _myButton.Get();
    if (button == nullptr || clickListener_ != 0) return;
    engine::Ref<StarButton> self(this);
    clickListener_ = button->onClick.AddListener([self] {
        StarButton* star = self.Get();
        if (star == nullptr) return;
        if (RateUsPopupBehaviour* popup = star->container.Get()) popup->ClickStar(star->starIndex);
    });
}

void StarButton::OnDisable() {
    if (engine::Button* button = _myButton.Get(); button && clickListener_ != 0)
        button->onClick.RemoveListener(clickListener_);
    clickListener_ = 0;
}

void StarButton::OnStarEnable(int maxStar, int prevStar) {
    // Counts the steps this star waits. From 2 to 5, star 3 gets 3 - 2 = 1 and star 5 gets 3 - 0 =
    // 3, so they change after 0.05 s and 0.15 s. Zero or less means the star is redrawn at once.
    const int difference = std::abs(maxStar - prevStar) - std::abs(maxStar - starIndex);
    const bool full = starIndex <= maxStar;
    // A change still waiting from an earlier rating would otherwise overwrite this one.
    StopRoutine(pending_);
    pending_ = {};
    if (difference > 0 && isActiveAndEnabled()) {
        pending_ = StartRoutine(ChangeAfter(static_cast<float>(difference) * StepSeconds, full));
        return;
    }
    Show(full);
}

engine::Routine StarButton::ChangeAfter(float seconds, bool full) {
    co_await engine::WaitSeconds{seconds};
    Show(full);
}

void StarButton::Show(bool full) {
    engine::Image* image = starImage.Get();
    if (image == nullptr) return;
    image->SetSprite(full ? fullSprite : emptySprite);
    image->SetColor(full ? fullColor : emptyColor);
}

// Reads the sprite on display, so during the delay it still gives the old state.
bool StarButton::IsFull() const {
    engine::Image* image = starImage.Get();
    return image != nullptr && image->sprite() == fullSprite;
}
