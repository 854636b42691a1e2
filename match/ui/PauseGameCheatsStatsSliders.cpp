/*
 * Connects three sliders to their labels and to one outside callback. Awake registers the handlers
 * once, LoadPlayer fills in a player's values silently, and a later move of a slider goes through
 * Changed, which writes the label and reports the player last loaded.
 */
#include "match/ui/PauseGameCheatsStatsSliders.h"

#include <string>

#include "engine/text/CompositeFormat.h"
#include "match/model/PlayerData.h"

namespace {

void Listen(const engine::Ref<engine::Slider>& slider, engine::Ref<PauseGameCheatsStatsSliders> self,
            void (PauseGameCheatsStatsSliders::*handler)(float)) {
    if (engine::Slider* s = slider.Get())
        s->onValueChanged.AddListener([self, handler](float v) {
            if (PauseGameCheatsStatsSliders* sliders = self.Get()) (sliders->*handler)(v);
        });
}

void Show(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Label>& label, int value) {
    // Set without notifying, otherwise loading a player would be reported as a change of his
    // stats.
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(static_cast<float>(value));
    if (engine::Label* l = label.Get()) l->SetText(std::to_string(value));
}

}  // namespace

void PauseGameCheatsStatsSliders::Awake() {
    engine::Ref<PauseGameCheatsStatsSliders> self(this);
    Listen(powerSlider, self, &PauseGameCheatsStatsSliders::OnPowerChanged);
    Listen(accuracySlider, self, &PauseGameCheatsStatsSliders::OnAccuracyChanged);
    Listen(curvatureSlider, self, &PauseGameCheatsStatsSliders::OnCurvatureChanged);
}

void PauseGameCheatsStatsSliders::LoadPlayer(std::shared_ptr<PlayerData> player) {
    // Stored before the check: a null player clears the old one, so later moves cannot reach him,
    // while the shown name and values stay.
    myPlayer = std::move(player);
    if (!myPlayer) return;
    if (engine::Label* name = playerName.Get()) name->SetText(myPlayer->name);
    Show(powerSlider, powerValueLabel, myPlayer->Power());
    Show(accuracySlider, accuracyValueLabel, myPlayer->Accuracy());
    Show(curvatureSlider, curvatureValueLabel, myPlayer->Curvature());
}

void PauseGameCheatsStatsSliders::Changed(const engine::Ref<engine::Label>& label, CharacterStatEnum stat,
                                          float v) {
    if (engine::Label* l = label.Get()) l->SetText(engine::Format("{0}", v));
    // The cast drops the fraction, so 62.9 is reported as 62. The callback may be unset and the
    // player may be null.
    if (OnStatSliderChanged) OnStatSliderChanged(myPlayer, stat, static_cast<int>(v));
}
