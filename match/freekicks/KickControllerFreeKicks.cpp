/*
 * Runs a free-kick match turn by turn on top of KickControllerBase. Init binds the match model,
 * and LoadCharacterSkinsRoutine waits for it before creating both attackers. InitPositionData sets
 * up a turn, RegisterResult hands its outcome to the model, and OnKickComplete sets up the next
 * turn. Whose turn it is gets read from freeKicksMatchModel at each call, so the outcome must be
 * registered before the next turn is set up. MatchIsOver is what keeps a late outcome or a second
 * forfeit from ending the match again.
 */
#include "match/freekicks/KickControllerFreeKicks.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/ScopedListener.h"
#include "frame/ui/BaseUIContainer.h"
#include "match/MatchMetaLinks.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerBehaviourBase.h"
#include "match/field/AttackerContainer.h"
#include "match/field/KickPositionController.h"
#include "match/field/WallController.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/ShotResultData.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CameraController.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "match/shot/InputManager.h"

namespace {

using GameModeType = Online::Server::Models::GameModeType;

constexpr const char* kMainSkin = "main";
constexpr const char* kOpponentAltSkin = "opponent_alt_skin";

// An empty or expired container reference is passed over without effect.
void SetActive(const engine::Ref<AttackerContainer>& container, bool active) {
    if (AttackerContainer* c = container.Get()) c->gameObject()->SetActive(active);
}

// The trigger is dropped while the attacker or his model does not exist, as before the skins have
// loaded.
void Trigger(const std::shared_ptr<GameplayCharacterInstance>& instance, int trigger) {
    if (!instance) return;
    if (CharatcerSkinController* model = instance->characterSkinController.Get())
        model->SetAnimationTrigger(trigger);
}

}  // namespace

// The model counts rounds from 1, so round 3 gives index 2; without a model the index is 0.
int KickControllerFreeKicks::roundIndex() const {
    return freeKicksMatchModel ? freeKicksMatchModel->CurrentRound() - 1 : 0;
}

bool KickControllerFreeKicks::IsLocalTurn() const {
    return freeKicksMatchModel && freeKicksMatchModel->IsLocalPlayerTurn();
}

// A missing model counts as over. Callers rely on this: once it has answered false they use
// freeKicksMatchModel without a null check of their own.
bool KickControllerFreeKicks::MatchIsOver() const {
    return !freeKicksMatchModel || freeKicksMatchModel->IsGameFinished();
}

void KickControllerFreeKicks::OnEnable() {
    GameplayCallbacks::OnKickTimeout.Register<&KickControllerFreeKicks::OnKickTimeout>(this);
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease
        .Register<&KickControllerFreeKicks::OnGoalkeeperMinigame>(this);
}

// Mirrors OnEnable registration for registration; an event added there has to be removed here as
// well.
void KickControllerFreeKicks::OnDisable() {
    GameplayCallbacks::OnKickTimeout.Unregister<&KickControllerFreeKicks::OnKickTimeout>(this);
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease
        .Unregister<&KickControllerFreeKicks::OnGoalkeeperMinigame>(this);
}

// A model of another type leaves freeKicksMatchModel null, after which MatchIsOver answers true
// and the skin routine keeps waiting.
void KickControllerFreeKicks::Init(std::shared_ptr<GameModeData> gameModeData) {
    freeKicksMatchModel = std::dynamic_pointer_cast<FreeKicksGameModeData>(gameModeData);
    if (!freeKicksMatchModel) {
        engine::Log::Error("KickControllerFreeKicks: the handed model is no free-kick match");
        return;
    }
    // Index 0 is the local player's attacker and index 1 the opponent's, the same order
    // LoadCharacterSkinsRoutine uses. A shorter list just leaves that side without Init.
    if (activeBehaviours.size() > 0)
        if (AttackerBehaviourBase* player = activeBehaviours[0].Get())
            player->Init(freeKicksMatchModel, freeKicksMatchModel->LocalPlayer());
    if (activeBehaviours.size() > 1)
        if (AttackerBehaviourBase* bot = activeBehaviours[1].Get())
            bot->Init(freeKicksMatchModel, freeKicksMatchModel->Opponent());
}

engine::Routine KickControllerFreeKicks::LoadCharacterSkinsRoutine() {
    // The condition is tested again over later frames, so it holds a Ref instead of a bare this.
    // If the controller is gone the condition stays false, and the code below, which uses the
    // members, is not reached.
    const engine::Ref<KickControllerFreeKicks> self(this);
    const engine::WaitUntil bound{[self] {
        const KickControllerFreeKicks* controller = self.Get();
        return controller != nullptr && controller->freeKicksMatchModel != nullptr;
    }};
    co_await bound;
    const std::shared_ptr<FreeKicksGameModeData> model = freeKicksMatchModel;
    const std::string localId = model->LocalPlayer() ? model->LocalPlayer()->characterId : std::string();
    const std::string opponentId = model->Opponent() ? model->Opponent()->characterId : std::string();
    auto player = InstantiateCharacterInstance(
        localId, kMainSkin, playerWorldContainer,
        activeBehaviours.size() > 0 ? activeBehaviours[0] : engine::Ref<AttackerBehaviourBase>{});
    co_await player;
    // The same character on both sides: the opponent wears his other skin, so the two can be told apart.
    auto bot = InstantiateCharacterInstance(
        opponentId, opponentId == localId ? kOpponentAltSkin : kMainSkin, botWorldContainer,
        activeBehaviours.size() > 1 ? activeBehaviours[1] : engine::Ref<AttackerBehaviourBase>{});
    co_await bot;
    // Both instances are stored only after both loads have finished, so the greeting and idle
    // triggers do not reach one attacker while the other is still loading.
    playerInstance = player.Result();
    botInstance = bot.Result();
}

engine::Routine KickControllerFreeKicks::HandleIntroRoutine(engine::Ref<IntroController> introController) {
    IntroController* intro = introController.Get();
    const bool willShow = intro != nullptr && intro->WillShowIntro();
    // The opponent is visible at this point only if there is an intro for him to appear in;
    // InitPositionData later decides the visibility of both sides for each turn.
    SetActive(botWorldContainer, willShow);
    if (!willShow) {
        if (BaseUIContainer* ui = BaseUIContainer::instance()) ui->ShowPanel(UIPanel::InGame);
        co_return;
    }
    const engine::Ref<KickControllerFreeKicks> self(this);
    // Set before StartIntro so that a stage completed during the start is not missed. The Ref
    // covers the case that the controller is gone when the intro calls back.
    intro->OnIntroStageComplete = [self](int stage) {
        if (KickControllerFreeKicks* controller = self.Get()) controller->IntroStageCallback(stage);
    };
    intro->StartIntro();
    // The intro is looked up again after each frame, since it may be destroyed while this routine
    // is suspended. WillShowIntro turning false, for instance after a skip, ends the wait.
    while (true) {
        const IntroController* running = introController.Get();
        if (running == nullptr || !running->WillShowIntro()) break;
        co_await engine::NextFrame{};
    }
}

// Stage 0 starts both greetings; later stages have no effect on the attackers.
void KickControllerFreeKicks::IntroStageCallback(int stage) {
    if (stage != 0) return;
    Trigger(playerInstance, AnimHashes::GreetingAttacker);
    Trigger(botInstance, AnimHashes::GreetingOpponent);
}

// The Idle triggers take both attackers out of the greeting that IntroStageCallback may have
// started. The answer is true even when there is no intro or keeper to skip.
bool KickControllerFreeKicks::Action_SkipIntro() {
    if (IntroController* intro = IntroController::instance()) intro->SkipIntro();
    if (GoalKeeperController* keeper = GoalKeeperController::instance()) keeper->SkipIntro();
    Trigger(playerInstance, AnimHashes::Idle);
    Trigger(botInstance, AnimHashes::Idle);
    return true;
}

void KickControllerFreeKicks::OnStartCompleted() {
    InitPositionData(0);
}

// The instance handed over may be null if that side's character has not been loaded.
void KickControllerFreeKicks::SelectAttackerInstance(std::shared_ptr<GameplayCharacterInstance>& instance) {
    instance = IsLocalTurn() ? playerInstance : botInstance;
}

// kickEventData must exist before this call. Without positions, a model or a kick spot the error
// is logged and the kick data stays as it was.
void KickControllerFreeKicks::AssignPositionsInKickData() {
    KickPositionController* positions = kickPositionController.Get();
    if (positions == nullptr || !freeKicksMatchModel) {
        engine::Log::Error("KickControllerFreeKicks: no kick positions for the turn");
        return;
    }
    positions->SelectPositions();
    std::optional<PositionPair> pair;
    // The intro match ignores whose turn it is: both kicks of its second round use the pair at
    // index 1.
    if (freeKicksMatchModel->GameMode() == GameModeType::IntroMatch)
        pair = positions->GetPositionByIndexForFtue(roundIndex());
    else if (IsLocalTurn())
        pair = positions->GetNextPosition();
    else
        pair = positions->GetLastPosition();  // the opponent kicks from the local player's spot of the round
    if (!pair || pair->KickPosition() == nullptr) {
        engine::Log::Error("KickControllerFreeKicks: the turn has no kick spot");
        return;
    }
    kickEventData->kickPosition = pair->KickPosition()->position();
    kickEventData->roundIdx = roundIndex();
    const WallController* wall = wallController.Get();
    // IsWallRound takes the round counted from 1, unlike roundIdx just above, which counts from 0.
    // Without a wall controller every round is played as one without a wall.
    if (wall != nullptr && wall->IsWallRound(freeKicksMatchModel->CurrentRound())) {
        // A pair that lacks one of these transforms leaves the matching field of the kick data
        // unchanged.
        if (const engine::Transform* keeper = pair->KeeperPositionWallMode())
            kickEventData->keeperPosition = keeper->position();
        if (const engine::Transform* wallSpot = pair->WallPosition())
            kickEventData->wallPosition = wallSpot->position();
        // This turn's wall goes up only when the spot is announced: on a round's first kick this is the
        // wall still standing from the turn before. Recorded playstyles are keyed this way.
        kickEventData->kickWallCount = wall->GetActiveWallElementsCount();
    } else {
        if (const engine::Transform* keeper = pair->KeeperPosition())
            kickEventData->keeperPosition = keeper->position();
        // An unset wallPosition marks a kick that has no wall spot.
        kickEventData->wallPosition.reset();
    }
}

void KickControllerFreeKicks::InitPositionData(int round) {
    // Read once, so that the containers, the camera and the input panel all follow the same side
    // throughout the setup. The round argument is only passed on to the base.
    const bool local = IsLocalTurn();
    // The kicker's side is switched on first: the bot starts its delayed kick as the turn is set up.
    SetActive(playerWorldContainer, local);
    SetActive(botWorldContainer, !local);
    KickControllerBase::InitPositionData(round);
    if (CameraController* cameras = CameraController::instance()) cameras->SetOpponentPerspective(!local);
    if (InputManager* input = inputPanel.Get()) input->gameObject()->SetActive(local);
    // Sent last, when the spots, camera and input of the turn are in place: KickTimer starts its
    // countdown on this event.
    if (freeKicksMatchModel)
        GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(freeKicksMatchModel->CurrentPlayerTurn());
}

// The base delay is extended by what the local player watches in the meantime: the accuracy
// display on his own turn, the save minigame with its preview on the opponent's. For instance, a
// delay of 1 s with a preview of 2 s and a minigame of 3 s gives 6 s.
float KickControllerFreeKicks::PreShotWaitSeconds() const {
    float wait = config->delayUntilShotStartsSeconds;
    if (IsLocalTurn())
        wait += config->accuracyIndicatorDurationSeconds;
    else if (freeKicksMatchModel && freeKicksMatchModel->GameMode() == GameModeType::IntroMatch)
        wait += config->goalkeeperMinigamePreviewFTUE + config->goalkeeperMinigameDurationFTUE;
    else
        wait += config->goalkeeperMinigamePreview + config->goalkeeperMinigameDuration;
    return wait;
}

engine::Routine KickControllerFreeKicks::PreShotDelay() {
    const float wait = PreShotWaitSeconds();
    // The flag is shared with the listener, which sets it from outside this routine. The listener
    // is scoped to the routine and goes away with it.
    auto ended = std::make_shared<bool>(false);
    const ScopedListener<> minigameEnded(GlobalCallbacks::OnGoalkeeperMinigameEnded,
                                         [ended] { *ended = true; });
    float elapsed = 0.0f;
    while (true) {
        co_await engine::EndOfFrame{};
        const float frame = engine::Time::deltaTime();
        elapsed += frame;
        // The extra frame keeps the run-up from starting early. With a wait of 1 s and frames of
        // 0.25 s, the fifth frame reaches 1.25, which is not above 1.25, so the sixth ends the
        // wait at 1.5. The end of the minigame cuts the wait short.
        if (elapsed > wait + frame || *ended) break;
    }
}

void KickControllerFreeKicks::ApplyAfterKickAnimation() {
    if (!IsLocalTurn()) return;
    if (ShotPowerWorldIndicator* shown = powerIndicator.Get()) shown->ShowIndicator(kickEventData);
}

void KickControllerFreeKicks::RegisterResult(ShotResult result) {
    // The base runs before the check, so even an outcome that arrives after the end reaches it.
    KickControllerBase::RegisterResult(result);
    if (MatchIsOver()) return;
    // A local owner keeps the model alive while listeners run, even if the member is replaced.
    const std::shared_ptr<FreeKicksGameModeData> model = freeKicksMatchModel;
    ShotResultData shot;
    // Player and round are taken before the model registers the shot, because registering may move
    // it on to the next turn.
    shot.player = model->CurrentPlayerTurn();
    shot.round = model->CurrentRound();
    shot.shotResult = result;
    shot.kickEventData = kickEventData;
    if (shot.IsLocalPlayer() && kickEventData) model->RecordKickData(*kickEventData);
    // Listeners hear of the shot before the model has counted it, so any score they read from the
    // model does not include it yet.
    GameplayCallbacks::OnShotResult.NotifyAction(shot);
    model->RegisterResult(shot);
    if (!model->IsGameFinished()) return;
    // The model is closed before it is handed to the match-making, and OnGameFinished follows
    // last. A finished intro match takes the league route here, whereas a forfeited one is not
    // reported.
    model->FinishGame();
    switch (model->GameMode()) {
        case GameModeType::FreeKicks:
        case GameModeType::IntroMatch:
            MatchMetaLinks::Current().OnLeagueGameFinishedAsync(model);
            break;
        case GameModeType::Tournament:
            MatchMetaLinks::Current().OnTournamentGameFinishedAsync(model);
            break;
        default:
            break;
    }
    GlobalCallbacks::OnGameFinished.NotifyAction();
}

// Expects the outcome to be registered already, so that the model names the next kicker. After the
// last kick it returns without setting up a turn.
void KickControllerFreeKicks::OnKickComplete() {
    if (MatchIsOver()) return;
    InitPositionData(freeKicksMatchModel->CurrentRound());
}

// A time-out is an ordinary outcome followed by the usual turn change. The order matters:
// registering first lets the setup see the new turn, or stop if this kick ended the match.
void KickControllerFreeKicks::OnKickTimeout() {
    RegisterResult(ShotResult::TimeOut);
    OnKickComplete();
}

void KickControllerFreeKicks::OnGoalkeeperMinigame(float result) {
    if (freeKicksMatchModel) freeKicksMatchModel->UpdateGoalkeeperMinigameValues(result);
}

void KickControllerFreeKicks::RecordKickData(const KickEventData& kick) {
    if (freeKicksMatchModel) freeKicksMatchModel->RecordKickData(kick);
}

void KickControllerFreeKicks::ForfeitMatch() {
    // After the end (the end screen's reboot) there is nothing left to forfeit: the result stands.
    if (MatchIsOver()) return;
    // Held locally so the model survives the calls below, as in RegisterResult.
    const std::shared_ptr<FreeKicksGameModeData> model = freeKicksMatchModel;
    model->Forfeit();
    switch (model->GameMode()) {
        case GameModeType::Tournament:
            MatchMetaLinks::Current().ForfeitTournamentMatch();
            break;
        case GameModeType::FreeKicks:
            MatchMetaLinks::Current().ForfaitLeagueMatch(model);
            break;
        default:
            break;  // the intro match reports nothing
    }
    // Here the match-making is told before FinishGame, the reverse of the order in RegisterResult.
    model->FinishGame();
    GlobalCallbacks::OnGameFinished.NotifyAction();
}
