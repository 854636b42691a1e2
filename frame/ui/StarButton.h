#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class RateUsPopupBehaviour;

// One star of the rate-the-game popup. Stars change one after another, 0.05 s apart, running from the old
// rating towards the new one.
class StarButton : public engine::Behaviour {
public:
    static constexpr float StepSeconds = 0.05f;

    // Template data.
    engine::Ref<engine::Image> starImage;
    engine::Sprite fullSprite;
    engine::Sprite emptySprite;
    engine::Color fullColor = engine::Color::White();
    engine::Color emptyColor = engine::Color::White();

    // Given by the popup.
    engine::Ref<RateUsPopupBehaviour> container;
    int starIndex = 1;  // 1-based

    void Init(RateUsPopupBehaviour* popup, int index);
    void OnStarEnable(int maxStar, int prevStar);
    bool IsFull() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ChangeAfter(float seconds, bool full);
    void Show(bool full);

    engine::Ref<engine::Button> _myButton;
    std::uint64_t clickListener_ = 0;
    engine::RoutineHandle pending_;
};
