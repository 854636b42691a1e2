/*
 * Carries a minigame from the binding of its model to its end screen, while derived controllers
 * add level, points and verdict through virtual hooks. A shot's result goes to the model and then
 * to the gameplay listeners; OnKickComplete asks the model whether the game is finished and either
 * opens the end screen or sets up the next turn. Beside this runs the tutorial gate, which holds
 * back kicking until the tutorial reports its end. The flag endScreenOpened_ binds both paths:
 * once it is set, no turn follows and the gate's end does not release kicking.
 */
#include "minigames/KickControllerMinigameBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "frame/sound/SoundManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "match/MatchLayers.h"
#include "match/field/AttackerBehaviourBase.h"
#include "match/field/AttackerContainer.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/ShotResultData.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "minigames/MinigameFtueContainer.h"
#include "minigames/MinigamePanelOptions.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

namespace {

// The cached profile's tutorial record, or null before login.
Online::Server::Models::FtueProfile* CachedFtueProfile() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session ? session->UserProfile() : nullptr;
    // This points into the cached profile without owning it, so callers use it at once and fetch
    // it after a wait, not before.
    return profile && profile->gameProfile ? &profile->gameProfile->ftueProfile : nullptr;
}

}  // namespace

void KickControllerMinigameBase::RefuseModel(const std::shared_ptr<GameModeData>& gameModeData,
                                             const char* controller) {
    engine::Log::Error(std::string(controller) +
                       ": the handed model is not of this minigame; it ends as lost");
    // The failed cast has left minigameModel null, so the end screen's options carry no model.
    OpenEndGameMenu(false);
    (void)gameModeData;
}

void KickControllerMinigameBase::RefuseLevel(const char* controller) {
    engine::Log::Error(std::string(controller) + ": no level for the minigame's tier; it ends as lost");
    OpenEndGameMenu(false);
}

// Needs a bound model, which is dereferenced here without a test; an Init must return early when
// BindModel fails.
void KickControllerMinigameBase::InitAttackerAndHud() {
    if (!activeBehaviours.empty())
        if (AttackerBehaviourBase* attacker = activeBehaviours.front().Get())
            attacker->Init(minigameModel, minigameModel->LocalPlayer());
    if (BaseUIContainer* container = BaseUIContainer::instance()) {
        auto options = std::make_shared<MinigameUIPanelOptions>();
        options->gameModeData = minigameModel;
        options->minigameShotCount = minigameModel->totalAllowedShotCount;
        container->ShowPanel(UIPanel::InGame, options);
    }
}

engine::Routine KickControllerMinigameBase::HandleIntroRoutine(engine::Ref<IntroController> introController) {
    if (IntroController* intro = introController.Get()) intro->CancelIntro();
    co_return;
}

int KickControllerMinigameBase::SpecialLayerMask() {
    // The value -1 marks a mask that has not been looked up yet.
    if (specialLayerMask_ == -1) specialLayerMask_ = MatchLayers::MaskOf(MatchLayers::SpecialLayer_1);
    return specialLayerMask_;
}

void KickControllerMinigameBase::RegisterResultAfter(engine::RoutineHandle check, ShotResult result) {
    if (check.IsRunning())
        StartRoutine(RegisterWhenDone(check, result));
    else
        RegisterResultNow(result);
}

engine::Routine KickControllerMinigameBase::RegisterWhenDone(engine::RoutineHandle check, ShotResult result) {
    co_await check;
    // This call is virtual: a mode adds its points there and then ends with RegisterCommonResult.
    RegisterResultNow(result);
}

engine::Routine KickControllerMinigameBase::LoadCharacterSkinsRoutine() {
    // The condition tests this reference first, so it ends the wait when the controller is gone
    // instead of reading its members.
    const engine::Ref<KickControllerMinigameBase> self(this);
    // A game that ended before it began (a refused model or level) takes no turn.
    const engine::WaitUntil bound{
        [self] { return !self || (self->minigameModel != nullptr && !self->endScreenOpened_); }};
    co_await bound;
    const std::shared_ptr<PlayerData> player = minigameModel->LocalPlayer();
    const std::string characterId = player ? player->characterId : std::string();
    engine::Ref<AttackerBehaviourBase> attacker =
        activeBehaviours.empty() ? engine::Ref<AttackerBehaviourBase>{} : activeBehaviours.front();
    engine::Task<std::shared_ptr<GameplayCharacterInstance>> loading =
        InstantiateCharacterInstance(characterId, "main", playerWorldContainer, attacker);
    co_await loading;
    // Looked up under the same id and "main" key the loading was given. If nothing is found,
    // playerInstance keeps its earlier value and SelectAttackerInstance hands that out.
    const auto found = charactersInstanceDict.find({characterId, "main"});
    if (found != charactersInstanceDict.end()) playerInstance = found->second;
}

void KickControllerMinigameBase::SelectAttackerInstance(
    std::shared_ptr<GameplayCharacterInstance>& instance) {
    instance = playerInstance;
}

engine::Routine KickControllerMinigameBase::PreShotDelay() {
    co_await engine::NextFrame{};
}

void KickControllerMinigameBase::ApplyAfterKickAnimation() {
    if (ShotPowerWorldIndicator* speed = powerIndicator.Get()) speed->ShowIndicator(kickEventData);
}

void KickControllerMinigameBase::RegisterCommonResult(ShotResult result) {
    KickControllerBase::RegisterResult(result);
    // Without a model the base class still gets the result, but no record is made and no listener
    // is told.
    if (!minigameModel) return;
    ShotResultData shot;
    shot.kickEventData = kickEventData;
    shot.player = minigameModel->LocalPlayer();
    // Read before the model registers the shot, so the record carries the count as it stood before
    // this result.
    shot.round = minigameModel->currentShotCount;
    shot.shotResult = result;
    minigameModel->RegisterResult(shot);
    // The model comes first, so listeners that look at it find this shot already registered.
    GameplayCallbacks::OnShotResult.NotifyAction(shot);
}

void KickControllerMinigameBase::OnKickComplete() {
    // A game can be forfeited while the ball is in flight; the kick that completes afterwards must
    // not set up another turn.
    if (!minigameModel || endScreenOpened_) return;
    if (minigameModel->IsGameFinished()) {
        OpenEndGameMenu(IsWinAtEnd());
        return;
    }
    InitPositionData(NextTurnRound());
}

void KickControllerMinigameBase::OpenEndGameMenu(bool isWin) {
    if (endScreenOpened_) return;
    // Set before the panel is shown, so a call arriving meanwhile returns at the test above.
    endScreenOpened_ = true;
    // No more shots once the verdict is out.
    isKicking_ = true;
    auto options = std::make_shared<MinigamesEndGameUiPanelOptions>();
    options->gameModeData = minigameModel;
    options->isWin = isWin;
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ShowPanel(UIPanel::EndGame, options);
    else
        engine::Log::Warning("KickControllerMinigameBase: no panel container for the end screen");
}

engine::Routine KickControllerMinigameBase::ShowMinigameFtueIfNeeded() {
    const GameModeType mode = MinigameMode();
    // The list of tutorials already seen lies in the profile; asked before login, every mode would
    // look new.
    const engine::WaitUntil profiled{[] {
        const IOnlineSession* session = IOnlineSession::Instance();
        return session != nullptr && session->UserProfile() != nullptr;
    }};
    co_await profiled;
    const Online::Server::Models::FtueProfile* ftue = CachedFtueProfile();
    // A profile without a tutorial record counts as not seen, so the tutorial is shown.
    const bool seen = ftue != nullptr && std::find(ftue->minigames.begin(), ftue->minigames.end(), mode) !=
                                             ftue->minigames.end();
    if (seen) {
        OnTutorialAlreadySeen();
        co_return;
    }
    // Blocks shots while the tutorial is up; OnFtueCompleted lifts the block.
    isKicking_ = true;
    MinigameFtueContainer::StepStartEvent.NotifyAction(MinigameFtueStep::Intro);
    // The flag keeps a second pass through the gate from registering twice, and tells OnDisable
    // whether there is a listener to remove.
    if (!listeningToFtue_) {
        listeningToFtue_ = true;
        MinigameFtueContainer::FtueCompleteEvent.Register<&KickControllerMinigameBase::OnFtueCompleted>(this);
    }
    if (WaitEndOfFrameAfterGate()) co_await engine::EndOfFrame{};
}

void KickControllerMinigameBase::OnFtueCompleted() {
    MinigameFtueContainer::FtueCompleteEvent.Unregister<&KickControllerMinigameBase::OnFtueCompleted>(this);
    listeningToFtue_ = false;
    // Releases the gate's block unless the end screen opened during the tutorial; in that case
    // kicking stays blocked.
    isKicking_ = endScreenOpened_;
    const GameModeType mode = MinigameMode();
    // The cached list takes the mode at once, and only if it is absent, so another play on the
    // same cache skips the tutorial without waiting for the server.
    if (Online::Server::Models::FtueProfile* ftue = CachedFtueProfile())
        if (std::find(ftue->minigames.begin(), ftue->minigames.end(), mode) == ftue->minigames.end())
            ftue->minigames.push_back(mode);
    StartRoutine(SendFtueStep(mode));
    OnTutorialDone();
}

engine::Routine KickControllerMinigameBase::SendFtueStep(GameModeType mode) {
    const IOnlineSession* session = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = session ? session->SDK() : nullptr;
    if (!sdk) {
        engine::Log::Warning("KickControllerMinigameBase: no backend client; the tutorial step stays local");
        co_return;
    }
    // Nothing waits for the answer; a failure shows the tutorial again on a later play.
    engine::Task<AsyncResponse<Online::Server::Models::UserProfile>> sending =
        sdk->SetFtueMinigameStepInProfileAsync(mode);
    co_await sending;
}

// A controller disabled in the middle of a tutorial takes its listener off, or the event would
// still call it.
void KickControllerMinigameBase::OnDisable() {
    if (listeningToFtue_)
        MinigameFtueContainer::FtueCompleteEvent.Unregister<&KickControllerMinigameBase::OnFtueCompleted>(
            this);
    listeningToFtue_ = false;
}
