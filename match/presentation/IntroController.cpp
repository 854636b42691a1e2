/*
 * Runs the pre-match camera intro as one routine: it waits for the arena, then plays the player's,
 * opponent's and keeper's stages in turn. Both the natural end and a skip finish in CompleteIntro,
 * which lowers willShowIntro and opens the in-game panel. The flags set along the way decide when
 * a tap counts and when the keeper's laugh is heard.
 */
#include "match/presentation/IntroController.h"

#include "engine/core/GameObject.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/presentation/CameraController.h"
#include "match/sound/InGameSoundManager.h"

namespace {

void ShowHint(const engine::Ref<engine::Label>& hint, bool shown) {
    if (engine::Label* label = hint.Get()) label->gameObject()->SetActive(shown);
}

// Runs one stage's pan on the camera controller and waits for its end. A scene without the controller (or
// one that is going) still gives the stage its time.
engine::Routine Stage(engine::RoutineHandle (CameraController::*pan)(float, float, float),
                      IntroController::CameraBehaviourData stage) {
    if (CameraController* cameras = CameraController::instance(); cameras && cameras->isActiveAndEnabled()) {
        // The pan takes the pan time first, though the struct declares the preview first. All
        // three are floats, so a swap would still compile.
        co_await (cameras->*pan)(stage.PanDuration, stage.PreviewDuration, stage.OverviewDuration);
        co_return;
    }
    // With the default timings this is 0.5 + 2 + 1 = 3.5 seconds.
    co_await engine::WaitSeconds{stage.PreviewDuration + stage.PanDuration + stage.OverviewDuration};
}

}  // namespace

bool IntroController::ArenaIsIn() {
    const SceneTransitionManager* transitions = SceneTransitionManager::instance();
    // No transition manager counts as not loaded, so the intro keeps waiting and taps are refused.
    return transitions != nullptr && transitions->ArenaLoadingState() == ArenaLoadingState::Loaded;
}

void IntroController::StartIntro() {
    StartRoutine(IntroSequence());
}

engine::Routine IntroController::IntroSequence() {
    const engine::WaitUntil arena{[] { return ArenaIsIn(); }};
    co_await arena;
    co_await engine::NextFrame{};
    frameAfterArenaLoaded = true;
    ShowHint(skipTextRef, true);
    co_await Stage(&CameraController::UserPanRoutine, userStage);
    if (OnIntroStageComplete) OnIntroStageComplete(0);
    co_await Stage(&CameraController::OpponentPanRoutine, opponentStage);
    if (OnIntroStageComplete) OnIntroStageComplete(1);
    // Raised before the pan so that a laugh during it is heard. An intro skipped earlier leaves it
    // false, and later laughs are then only counted.
    goalkeeperSequence = true;
    co_await Stage(&CameraController::GoalkeeperPanRoutine, goalKeeperStage);
    CompleteIntro();
}

void IntroController::SkipIntro() {
    // The sequence must stop first, or it would go on to start further pans after the intro was
    // completed.
    StopAllRoutines();
    CompleteIntro();
}

void IntroController::CompleteIntro() {
    if (CameraController* cameras = CameraController::instance()) cameras->DisablePanCameras();
    // Dropped so that the owner hears of no stage once the intro is over; IntroSequence therefore
    // tests it before each call.
    OnIntroStageComplete = nullptr;
    willShowIntro = false;
    if (BaseUIContainer* ui = BaseUIContainer::instance()) ui->ShowPanel(UIPanel::InGame);
    ShowHint(skipTextRef, false);
}

bool IntroController::ReactToClick() const {
    // The flag alone is not enough: it stays set once raised, so the arena's state is asked again
    // on each tap.
    if (!frameAfterArenaLoaded || !ArenaIsIn()) return false;
    const GoalKeeperController* keeper = GoalKeeperController::instance();
    return keeper != nullptr && keeper->GoalKeeperLoaded();
}

void IntroController::PlayGoalkeeperLaugh() {
    ++goalkeeperLaughRequests;
    if (!goalkeeperSequence) return;
    if (InGameSoundManager* sounds = InGameSoundManager::instance()) sounds->PlayGoalkeeperLaugh();
}
