/*
 * Shows the keeper's name and lets the sliders write their own labels, without passing any value
 * on. Start connects the labels and then launches Load, which waits for the keeper if there is a
 * controller and finally puts -1 everywhere.
 */
#include "match/ui/PauseGameGKCheatsStats.h"

#include "engine/text/CompositeFormat.h"
#include "match/keeper/GoalKeeperController.h"

void PauseGameGKCheatsStats::Start() {
    for (auto [slider, label] :
         {std::pair{powerSlider, powerValueLabel}, std::pair{distanceSlider, distanceValueLabel},
          std::pair{curvatureSlider, curvatureValueLabel}}) {
        if (engine::Slider* s = slider.Get())
            s->onValueChanged.AddListener([label](float v) {
                if (engine::Label* l = label.Get()) l->SetText(engine::Format("{0}", v));
            });
    }
    StartRoutine(Load());
}

engine::Routine PauseGameGKCheatsStats::Load() {
    if (GoalKeeperController::exists()) {
        const engine::WaitUntil keeperKnown{[] {
            const GoalKeeperController* keeper = GoalKeeperController::instance();
            // A controller that disappears ends the wait too; otherwise the routine would never
            // reach the values below.
            return keeper == nullptr || keeper->GoalKeeperLoaded();
        }};
        co_await keeperKnown;
        if (const GoalKeeperController* keeper = GoalKeeperController::instance()) {
            currentKeeper = keeper->currentKeeper;
            if (engine::Label* name = playerName.Get())
                name->SetText(GoalKeeperController::GetGoalkeeperID());
        }
    }
    for (auto [slider, label] :
         {std::pair{powerSlider, powerValueLabel}, std::pair{distanceSlider, distanceValueLabel},
          std::pair{curvatureSlider, curvatureValueLabel}}) {
        // Setting the slider silently skips the listener from Start, so the label is written by
        // hand. No stat is read from the keeper: -1 is shown with or without one.
        if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(-1.0f);
        if (engine::Label* l = label.Get()) l->SetText("-1");
    }
}
