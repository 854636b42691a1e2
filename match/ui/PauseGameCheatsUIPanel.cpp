/*
 * Applies the cheat panel's controls directly to the running match and the render settings. Stat
 * changes come from the two slider blocks through a static callback set in OnAwake, while the
 * render scale and anisotropy listeners live only from OnEnable to OnDisable. Init fills the
 * controls from the current match and reads the crowd's state, which ToggleCrowd then flips.
 */
#include "match/ui/PauseGameCheatsUIPanel.h"

#include "engine/render/RenderSettings.h"
#include "engine/text/CompositeFormat.h"
#include "frame/performance/GamePerformanceOptionsManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/widgets/SimpleFPSCounter.h"
#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/PlayerData.h"

void PauseGameCheatsUIPanel::OnAwake() {
    for (PauseGameCheatsStatsSliders* block : {localPlayerStats.Get(), opponentStats.Get()})
        if (block) block->OnStatSliderChanged = &PauseGameCheatsUIPanel::UpdateStat;
}

void PauseGameCheatsUIPanel::OnEnable() {
    engine::Ref<PauseGameCheatsUIPanel> self(this);
    if (engine::Slider* slider = renderScaleSlider.Get()) {
        // The current scale is put in before the listener is added and without notifying, so
        // opening the panel does not set the scale again.
        slider->SetValueWithoutNotify(engine::RenderSettings::Current().renderScale());
        renderScaleListener_ = slider->onValueChanged.AddListener([self](float v) {
            if (PauseGameCheatsUIPanel* panel = self.Get()) panel->OnRenderFrameScaleChanged(v);
        });
        if (engine::Label* label = renderScaleValue.Get())
            label->SetText(engine::Format("{0:F2}", slider->value()));
    }
    const GamePerformanceOptionsManager* performance = GamePerformanceOptionsManager::instance();
    // Without the performance manager there is no level to show or set, so the slider gets neither
    // a value nor a listener.
    if (engine::Slider* slider = anisotropySlider.Get(); slider && performance) {
        slider->SetValueWithoutNotify(static_cast<float>(performance->anisotropyMaxLevel()));
        // Removed on disable with the render-scale listener: each enable adds it again.
        anisotropyListener_ = slider->onValueChanged.AddListener([self](float v) {
            if (PauseGameCheatsUIPanel* panel = self.Get()) panel->OnAnistotropyChanged(v);
        });
        if (engine::Label* label = anisotropyValue.Get())
            label->SetText(std::to_string(performance->anisotropyMaxLevel()));
    }
}

void PauseGameCheatsUIPanel::OnDisable() {
    if (engine::Slider* slider = renderScaleSlider.Get())
        slider->onValueChanged.RemoveListener(renderScaleListener_);
    if (engine::Slider* slider = anisotropySlider.Get())
        slider->onValueChanged.RemoveListener(anisotropyListener_);
    // Back to 0, the value both ids have before any listener is added.
    renderScaleListener_ = anisotropyListener_ = 0;
}

void PauseGameCheatsUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    LoadSliders();
    CheckCrowd();
    // Closed last, once this panel's own controls are filled in.
    if (BaseUIContainer* ui = BaseUIContainer::instance()) ui->ClosePanel(UIPanel::PauseMenu, true);
}

void PauseGameCheatsUIPanel::LoadSliders() {
    const Initialiser* initialiser = Initialiser::instance();
    // The cast gives null for a match of another mode, and the blocks then keep what they show.
    const auto match =
        initialiser ? std::dynamic_pointer_cast<FreeKicksGameModeData>(initialiser->gameModeData) : nullptr;
    if (match == nullptr) return;
    if (PauseGameCheatsStatsSliders* block = localPlayerStats.Get()) block->LoadPlayer(match->LocalPlayer());
    if (PauseGameCheatsStatsSliders* block = opponentStats.Get()) block->LoadPlayer(match->Opponent());
}

void PauseGameCheatsUIPanel::UpdateStat(const std::shared_ptr<PlayerData>& player, CharacterStatEnum stat,
                                        int value) {
    // A block that was loaded without a player still reports its moves, with a null player.
    if (player) player->SetStatValue(stat, value);
}

void PauseGameCheatsUIPanel::OnRenderFrameScaleChanged(float v) {
    engine::RenderSettings::Current().SetRenderScale(v);
    const engine::Slider* slider = renderScaleSlider.Get();
    if (engine::Label* label = renderScaleValue.Get())
        label->SetText(engine::Format("{0:F2}", slider ? slider->value() : v));
}

void PauseGameCheatsUIPanel::OnAnistotropyChanged(float v) {
    GamePerformanceOptionsManager* performance = GamePerformanceOptionsManager::instance();
    if (performance == nullptr) return;
    // The slider's fraction is dropped, so 8.6 is passed as 8. The label then shows the level the
    // manager reports, not the one asked for.
    performance->SetMaxAnisotropyLevel(static_cast<int>(v));
    if (engine::Label* label = anisotropyValue.Get())
        label->SetText(std::to_string(performance->anisotropyMaxLevel()));
}

void PauseGameCheatsUIPanel::CheckCrowd() {
    // The found object is kept, so a crowd that was switched off here can be switched on again
    // without another search by name.
    if (!publicContainer) publicContainer = engine::GameObject::Find("PublicContainer");
    if (engine::GameObject* crowd = publicContainer.Get()) crowdEnabled = crowd->activeSelf();
}

void PauseGameCheatsUIPanel::ToggleCrowd() {
    // Relies on CheckCrowd having read the real state: with a visible crowd the flag starts true
    // and the first toggle hides it. Without a crowd object only the flag changes.
    crowdEnabled = !crowdEnabled;
    if (engine::GameObject* crowd = publicContainer.Get()) crowd->SetActive(crowdEnabled);
}

void PauseGameCheatsUIPanel::ToggleFPSCounter() {
    if (PopupFactory* popups = PopupFactory::instance())
        if (SimpleFPSCounter* counter = popups->fpsCounter.Get()) counter->Toggle();
}

void PauseGameCheatsUIPanel::RestartApp() {
    // Only sends the signal; the reboot itself is up to the listeners.
    GlobalCallbacks::OnRebootGame.NotifyAction();
}
