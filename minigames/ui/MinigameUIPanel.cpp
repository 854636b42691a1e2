/*
 * Passes the model and shot count from the panel's options to the score block, then closes the
 * panel a while after the game has finished. Callbacks are bound only while the panel is enabled,
 * and of these only the game-finished one has an effect. It starts a routine that blocks input for
 * a fixed time, releases it and then asks the container to close this panel.
 */
#include "minigames/ui/MinigameUIPanel.h"

#include "engine/core/Log.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIInputBlocker.h"
#include "match/model/GameplayCallbacks.h"
#include "minigames/MinigamePanelOptions.h"

namespace {

// Holds the container's input blocker for as long as it lives, whichever way the routine holding it ends.
class ScopedInputBlock {
public:
    explicit ScopedInputBlock(const engine::Component* source) : source_(source) {
        // The blocker is remembered, so the destructor releases the one that was blocked even if
        // the container has changed or gone by then. Without a container nothing is blocked.
        if (BaseUIContainer* container = BaseUIContainer::instance()) blocker_ = container->inputBlocker;
        if (UIInputBlocker* blocker = blocker_.Get()) blocker->BlockInput(source_);
    }
    ~ScopedInputBlock() {
        // The source must be the same as in the constructor's call, since it identifies whose
        // block is lifted.
        if (UIInputBlocker* blocker = blocker_.Get()) blocker->UnblockInput(source_);
    }
    // A copy would lift the block a second time when destroyed, possibly while the original still
    // needs it.
    ScopedInputBlock(const ScopedInputBlock&) = delete;
    ScopedInputBlock& operator=(const ScopedInputBlock&) = delete;

private:
    const engine::Component* source_;
    engine::Ref<UIInputBlocker> blocker_;
};

}  // namespace

void MinigameUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    auto hud = UIPanelOptions::OptionsAs<MinigameUIPanelOptions>(options);
    // Missing options or options of another type give a null model and a count of 0; the score
    // block is initialised with these all the same.
    gameModeData = hud ? hud->gameModeData : nullptr;
    if (MinigamesSoloScorePanel* score = scorePanel.Get())
        score->Init(gameModeData, hud ? hud->minigameShotCount : 0);
}

void MinigameUIPanel::OnEnable() {
    // Keep this list and the one in OnDisable in step, including the handlers with empty bodies.
    GlobalCallbacks::OnGameFinished.Register<&MinigameUIPanel::OnGameFinished>(this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&MinigameUIPanel::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnBallMovementStarted.Register<&MinigameUIPanel::OnBallMovementStarted>(this);
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&MinigameUIPanel::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnShotResult.Register<&MinigameUIPanel::OnShotResult>(this);
}

void MinigameUIPanel::OnDisable() {
    GlobalCallbacks::OnGameFinished.Unregister<&MinigameUIPanel::OnGameFinished>(this);
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&MinigameUIPanel::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnBallMovementStarted.Unregister<&MinigameUIPanel::OnBallMovementStarted>(this);
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&MinigameUIPanel::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnShotResult.Unregister<&MinigameUIPanel::OnShotResult>(this);
}

void MinigameUIPanel::OnGameFinished() {
    // A repeated event during the wait is ignored; a second routine would block input again and
    // close the panel twice.
    if (!finishing_.IsRunning()) finishing_ = StartRoutine(CloseAfterFinish());
}

engine::Routine MinigameUIPanel::CloseAfterFinish() {
    {
        // The inner braces end the block's life before ClosePanel, so input is free again by the
        // time the panel starts to close. If the routine is destroyed during the wait, the
        // destructor still releases it.
        const ScopedInputBlock block(this);
        co_await engine::WaitRealtime{FinishedInputBlockSeconds};
    }
    // The container is looked up only after the wait, as it may have disappeared in those two
    // seconds.
    if (BaseUIContainer* container = BaseUIContainer::instance()) container->ClosePanel(myPanelType);
    // The end screen cannot be read without its options, which only the minigame's controller has: it
    // opens that screen itself.
    engine::Log::Info(
        "Minigame HUD closed on game finished; the end screen is left to the minigame controller");
}
