#pragma once

#include "engine/core/Behaviour.h"
#include "menus/home/MenuEntryGate.h"

// Opens the career ladder. It is also where career points fly to: it registers its position as their
// destination when enabled and once its bar has slid into place.
class TopBarCareerButton : public engine::Behaviour {
public:
    static constexpr const char* careerPointsCurrencyId = "career_points";

    void OnClick();
    void InAnimationFinished();

protected:
    void OnEnable() override;

private:
    void RegisterDestination();

    MenuEntryGate gate_;
};
