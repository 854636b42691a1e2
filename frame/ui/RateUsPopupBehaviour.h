#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/BasePopup.h"

class StarButton;

// Asks the player to rate the game with one to five stars. Its template binds RateAction and LaterAction to
// the yes and no buttons; the factory adds closing and the release of the input block after them.
class RateUsPopupBehaviour : public BasePopup {
public:
    using FinishedAction = std::function<void(int)>;

    engine::Ref<engine::Label> rateText;
    engine::Ref<engine::Button> yesAction;
    engine::Ref<engine::Button> noAction;
    std::vector<engine::Ref<StarButton>> starButtons;
    int ratedStars = 5;
    FinishedAction onFinishedAction;

    void Initialize(engine::Canvas* i_activeCanvas, Callback i_dismissAction, bool onlyHide) override;
    void InitRate(FinishedAction action) { onFinishedAction = std::move(action); }
    void ClickStar(int starIndex);
    // The chosen stars, or -1 for "later".
    void RateAction();
    void LaterAction();
    void CleanUp() override;

private:
    void RefreshText();
};
