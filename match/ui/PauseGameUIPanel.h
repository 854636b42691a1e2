#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/widgets/AnimatedToggle.h"

// The match's pause menu (panel PauseMenu): it stops the game clock while it is open, offers the sound,
// music and input-line switches, and lets the player resume (closing it) or leave, which forfeits the match.
// The intro match cannot be left.
class PauseGameUIPanel : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::GameObject> openCheatsMenuButton;
    engine::Ref<engine::Button> leaveGameButton;
    engine::Ref<AnimatedToggle> soundToggle;
    engine::Ref<AnimatedToggle> musicToggle;
    engine::Ref<AnimatedToggle> drawLineToggle;

    bool leavingGame = false;
    bool isGamePaused = false;

    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;

    void PauseGame();
    void ResumeGame();
    // Bound to the leave button.
    void LeaveGame();
    void OnSoundToggle(bool value);
    void OnMusicToggle(bool value);
    // The input line is always drawn: the switch stores nothing.
    void OnDrawLineToggle(bool value);
    void OpenCheatsMenu() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitCheatsButton();
    void OnApplicationPause(bool pauseStatus);
    engine::Routine PauseResume();

    engine::Device::ListenerToken pauseListener_;
};
