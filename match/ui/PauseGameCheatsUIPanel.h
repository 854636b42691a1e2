#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/ui/BaseUIPanel.h"
#include "match/ui/PauseGameCheatsStatsSliders.h"

class PlayerData;

// The developer cheat panel of the match: both players' stat sliders (the next shot of that player uses the
// new value), the render scale and texture filtering, the crowd and the frame counter, and a soft reboot.
// Nothing in the pause menu opens it.
class PauseGameCheatsUIPanel : public BaseUIPanel {
public:
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;

    // Scene data.
    engine::Ref<PauseGameCheatsStatsSliders> localPlayerStats;
    engine::Ref<PauseGameCheatsStatsSliders> opponentStats;
    engine::Ref<engine::Slider> renderScaleSlider;
    engine::Ref<engine::Label> renderScaleValue;
    engine::Ref<engine::Slider> anisotropySlider;
    engine::Ref<engine::Label> anisotropyValue;
    bool crowdEnabled = false;
    engine::Ref<engine::GameObject> publicContainer;

    void Init(UIPanelOptionsPtr options) override;
    void LoadSliders();
    static void UpdateStat(const std::shared_ptr<PlayerData>& player, CharacterStatEnum stat, int value);
    void OnRenderFrameScaleChanged(float v);
    void OnAnistotropyChanged(float v);
    void CheckCrowd();
    void ToggleCrowd();
    void ToggleFPSCounter();
    void RestartApp();
    void ToggleFsr() {}
    void ForceLose() {}
    void ForceWin() {}
    void ForceShootOuts() {}

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t renderScaleListener_ = 0;
    std::uint64_t anisotropyListener_ = 0;
};
