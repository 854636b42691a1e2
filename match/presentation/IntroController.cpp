#include "match/presentation/IntroController.h"

#include "engine/core/GameObject.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/sound/InGameSoundManager.h"

namespace {

void ShowHint(const engine::Ref<engine::Label>& hint, bool shown) {
    if (engine::Label* label = hint.Get()) label->gameObject()->SetActive(shown);
}

}  // namespace

bool IntroController::ArenaIsIn() {
    const SceneTransitionManager* transitions = SceneTransitionManager::instance();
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
    co_await engine::WaitSeconds{userStage.Total()};
    if (OnIntroStageComplete) OnIntroStageComplete(0);
    co_await engine::WaitSeconds{opponentStage.Total()};
    if (OnIntroStageComplete) OnIntroStageComplete(1);
    goalkeeperSequence = true;
    co_await engine::WaitSeconds{goalKeeperStage.Total()};
    CompleteIntro();
}

void IntroController::SkipIntro() {
    StopAllRoutines();
    CompleteIntro();
}

void IntroController::CompleteIntro() {
    OnIntroStageComplete = nullptr;
    willShowIntro = false;
    if (BaseUIContainer* ui = BaseUIContainer::instance()) ui->ShowPanel(UIPanel::InGame);
    ShowHint(skipTextRef, false);
}

bool IntroController::ReactToClick() const {
    if (!frameAfterArenaLoaded || !ArenaIsIn()) return false;
    const GoalKeeperController* keeper = GoalKeeperController::instance();
    return keeper != nullptr && keeper->GoalKeeperLoaded();
}

void IntroController::PlayGoalkeeperLaugh() {
    ++goalkeeperLaughRequests;
    if (!goalkeeperSequence) return;
    if (InGameSoundManager* sounds = InGameSoundManager::instance()) sounds->PlayGoalkeeperLaugh();
}
