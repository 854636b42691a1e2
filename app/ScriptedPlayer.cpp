/*
 * Drives a match from callbacks: enabling the component subscribes to turn, shot, save and
 * end-of-match events and starts the coach loop, and the handlers start coroutines that wait for
 * the UI and then inject touches. After waiting, a coroutine looks its targets up afresh, because
 * a turn, a panel or the whole match can go while it is suspended. Gestures share the one FingerId
 * and run as Began, Moved where there is a stroke, then Ended, spread over separate frames.
 * PlayTurn alone draws from the random stream, so the seed fixes waits, stroke lengths and aims,
 * while a save tap follows savePhase.
 */
#include "app/ScriptedPlayer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/text/CompositeFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/config/ConfigMain.h"
#include "match/field/GatesController.h"
#include "match/keeper/GoalkeeperMinigame.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/PlayerData.h"
#include "match/model/ShotResultData.h"
#include "match/shot/InputManager.h"
#include "match/shot/KickControllerBase.h"
#include "match/ui/EndGameScreenPanel.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGameTutorialUIPanel.h"
#include "match/ui/InGameUIPanel.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Where on the goal the scripted player aims: inside the posts and under the bar, off the very edges.
constexpr float kAimHalfWidth = 3.3f;
constexpr float kAimLow = 0.25f;
constexpr float kAimHigh = 2.2f;
// Frames of waiting before a stroke and of the stroke itself.
constexpr int kMinWaitFrames = 10;
constexpr int kMaxWaitFrames = 60;
constexpr int kMinStrokeFrames = 8;
constexpr int kMaxStrokeFrames = 28;

Vector2 OnScreen(const engine::Camera& camera, Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Null outside a match, and also when the running match's data is of another type, so callers
// check before they read scores.
std::shared_ptr<FreeKicksGameModeData> Match() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser ? std::dynamic_pointer_cast<FreeKicksGameModeData>(initialiser->gameModeData)
                       : nullptr;
}

const char* ResultName(Online::Server::Models::ShotResult result) {
    using R = Online::Server::Models::ShotResult;
    switch (result) {
        case R::Goal:
            return "goal";
        case R::AmazingGoal:
            return "amazing goal";
        case R::Miss:
            return "miss";
        case R::OffThePost:
            return "off the post";
        case R::OffTheCrossbar:
            return "off the crossbar";
        case R::GoalkeeperCatched:
            return "caught by the keeper";
        case R::GoalkeeperDeflected:
            return "deflected by the keeper";
        case R::WallHit:
            return "hit the wall";
        case R::TimeOut:
            return "time-out";
    }
    // Reached for a result without a case above, so the shot is still logged.
    return "other";
}

}  // namespace

Vector2 ScriptedPlayer::CentreOnScreen(engine::GameObject* object) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 200) and
    // (300, 260) give (200, 230). The world corners are taken as screen coordinates as they are,
    // without going through a camera.
    const auto corners = engine::RectTransform::Ensure(object)->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

GoalkeeperMinigame* ScriptedPlayer::ShownSaveWidget() {
    // Any missing link on the way (another kind of UI container, no top bar, no widget) yields
    // null, as does a widget that exists but is inactive in the hierarchy.
    const GameplayUIContainer* ui = dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance());
    const InGameUIPanel* panel = ui ? ui->topBar.Get() : nullptr;
    GoalkeeperMinigame* widget = panel ? panel->goalkeeperMinigame.Get() : nullptr;
    return widget && widget->gameObject()->activeInHierarchy() ? widget : nullptr;
}

void ScriptedPlayer::Awake() {
    // Replaces the generator built with the default seed. The seed is read here and nowhere else,
    // so changing it later has no effect on the aims.
    random_ = engine::RandomSource(seed);
}

void ScriptedPlayer::OnEnable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&ScriptedPlayer::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnShotResult.Register<&ScriptedPlayer::OnShotResult>(this);
    GlobalCallbacks::OnGoalkeeperMinigameStarted.Register<&ScriptedPlayer::OnGoalkeeperMinigameStarted>(this);
    GlobalCallbacks::OnGameFinished.Register<&ScriptedPlayer::OnGameFinished>(this);
    // Started whatever playLocalTurns and savePhase say, so the coach is tapped through even when
    // turns and saves are left alone.
    StartRoutine(TapThroughCoach());
}

void ScriptedPlayer::OnDisable() {
    // Mirrors the registrations in OnEnable one for one. They were made with this object's
    // pointer, so one left behind would go on calling a component that is disabled or gone.
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&ScriptedPlayer::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnShotResult.Unregister<&ScriptedPlayer::OnShotResult>(this);
    GlobalCallbacks::OnGoalkeeperMinigameStarted.Unregister<&ScriptedPlayer::OnGoalkeeperMinigameStarted>(
        this);
    GlobalCallbacks::OnGameFinished.Unregister<&ScriptedPlayer::OnGameFinished>(this);
}

void ScriptedPlayer::OnReadyToStartFreeKick(std::shared_ptr<PlayerData> player) {
    if (!playLocalTurns || !player || !player->isLocalPlayer) return;
    const Initialiser* initialiser = Initialiser::instance();
    const KickControllerBase* kick = initialiser ? initialiser->activeKickController.Get() : nullptr;
    if (kick == nullptr) return;
    // The current kickEventData goes along as the turn's identity: after its waits PlayTurn
    // compares the pointer to tell whether the same turn is still on.
    StartRoutine(PlayTurn(kick->kickEventData));
}

engine::Routine ScriptedPlayer::PlayTurn(std::shared_ptr<KickEventData> turn) {
    // All four values are drawn before the first wait, in a fixed order. A turn abandoned further
    // down has therefore used as many draws as one played out, and the turns after it keep their
    // aims. Moving a draw below a wait, or reordering them, changes how a seed plays.
    const int wait = random_.Range(kMinWaitFrames, kMaxWaitFrames);
    const int strokeFrames = random_.Range(kMinStrokeFrames, kMaxStrokeFrames);
    const float aimX = random_.Range(-kAimHalfWidth, kAimHalfWidth);
    const float aimY = random_.Range(kAimLow, kAimHigh);
    for (int i = 0; i < wait; ++i) co_await engine::NextFrame{};
    // The panel takes strokes once the intro is over; the turn may have ended meanwhile (a time-out).
    const engine::WaitUntil ready{[] {
        const Initialiser* initialiser = Initialiser::instance();
        const InputManager* input = initialiser ? initialiser->inputManager.Get() : nullptr;
        return input != nullptr && input->processDrag && input->gameObject()->activeInHierarchy();
    }};
    co_await ready;
    const Initialiser* initialiser = Initialiser::instance();
    const KickControllerBase* kick = initialiser ? initialiser->activeKickController.Get() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    const GatesController* gates = GatesController::instance();
    // Everything is checked again because many frames may have passed: the kick may belong to a
    // newer turn, a stroke may already be under way, or the camera or goal may be gone. Leaving
    // here injects nothing, so no finger is left down, and dragsStarted does not count the turn.
    if (kick == nullptr || kick->kickEventData != turn || kick->IsKicking() || camera == nullptr ||
        gates == nullptr || gates->Center() == nullptr || !kick->ballController)
        co_return;
    const BallPhysicsController* ball = kick->ballController->PhysicsController();
    // The physics body's transform is preferred as the ball's place; the controller's own
    // transform stands in when there is none.
    const Vector3 ballAt = ball && ball->BallTransform() ? ball->BallTransform()->position()
                                                         : kick->ballController->transform()->position();
    const Vector3 goal = gates->Center()->position();
    const Vector2 from = OnScreen(*camera, ballAt);
    // The sideways aim is relative to the goal's centre but the height is absolute. With the goal
    // at x = 1, aimX = -2 and aimY = 1.5, the target is (-1, 1.5) at the goal's depth. Both ends
    // are projected once, so the stroke stays straight even if the camera moves during it.
    const Vector2 to = OnScreen(*camera, {goal.x + aimX, aimY, goal.z});
    ++dragsStarted;
    engine::Input::InjectTouch(FingerId, engine::TouchPhase::Began, from);
    co_await engine::NextFrame{};
    for (int i = 1; i <= strokeFrames; ++i) {
        // Runs from 1/strokeFrames to exactly 1: with 8 frames the first move is at 0.125 of the
        // way and the eighth is on the target. Ended then repeats that point a frame later, so the
        // release adds no movement.
        const float t = static_cast<float>(i) / static_cast<float>(strokeFrames);
        engine::Input::InjectTouch(FingerId, engine::TouchPhase::Moved, Vector2::LerpUnclamped(from, to, t));
        co_await engine::NextFrame{};
    }
    engine::Input::InjectTouch(FingerId, engine::TouchPhase::Ended, to);
}

void ScriptedPlayer::OnGoalkeeperMinigameStarted(Vector2) {
    // An empty savePhase means the shot is left to go without a tap.
    if (!savePhase) return;
    StartRoutine(TapSave());
}

engine::Routine ScriptedPlayer::TapSave() {
    const GameplayUIContainer* ui = dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance());
    const InGameUIPanel* panel = ui ? ui->topBar.Get() : nullptr;
    if (panel == nullptr || !panel->config) co_return;
    const bool intro = panel->matchModel &&
                       panel->matchModel->GameMode() == Online::Server::Models::GameModeType::IntroMatch;
    // The intro match has its own preview and duration, so the same phase lands at the same
    // relative moment in both timings.
    const float span =
        intro ? panel->config->goalkeeperMinigamePreviewFTUE + panel->config->goalkeeperMinigameDurationFTUE
              : panel->config->goalkeeperMinigamePreview + panel->config->goalkeeperMinigameDuration;
    float elapsed = 0.0f;
    // Counts game time from the start of the minigame. With a span of 2 s and a phase of 0.1, the
    // tap comes on the first frame at or past 0.2 s; a phase of 0 taps without waiting.
    while (elapsed < *savePhase * span) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    GoalkeeperMinigame* widget = ShownSaveWidget();
    // The circles may have closed during the wait. Then nothing is tapped and savesTapped stays as
    // it was.
    if (widget == nullptr) co_return;
    const Vector2 at = CentreOnScreen(widget->gameObject());
    ++savesTapped;
    engine::Input::InjectTouch(FingerId, engine::TouchPhase::Began, at);
    co_await engine::NextFrame{};
    engine::Input::InjectTouch(FingerId, engine::TouchPhase::Ended, at);
}

engine::Routine ScriptedPlayer::TapThroughCoach() {
    while (true) {
        co_await engine::NextFrame{};
        const InGameTutorialUIPanel* coach = InGameTutorialUIPanel::Current();
        if (coach == nullptr || !coach->WaitsForTap()) continue;
        // Read first, as a player would.
        for (int i = 0; i < kMaxWaitFrames; ++i) co_await engine::NextFrame{};
        // The step may have moved on during the 60 frames of reading, so the coach is fetched and
        // asked again; the old pointer is not reused.
        coach = InGameTutorialUIPanel::Current();
        if (coach == nullptr || !coach->WaitsForTap()) continue;
        // An active input blocker is the first choice of target, otherwise the coach's container.
        // With neither, the loop tries again from the next frame.
        engine::GameObject* target = coach->inputBlocker && coach->inputBlocker->activeInHierarchy()
                                         ? coach->inputBlocker.Get()
                                     : coach->contaniner ? coach->contaniner.Get()
                                                         : nullptr;
        if (target == nullptr) continue;
        const Vector2 at = CentreOnScreen(target);
        engine::Input::InjectTouch(FingerId, engine::TouchPhase::Began, at);
        co_await engine::NextFrame{};
        engine::Input::InjectTouch(FingerId, engine::TouchPhase::Ended, at);
        // Together with the wait at the top of the loop, this leaves the coach time to act on the
        // release before it is asked again whether it waits for a tap.
        co_await engine::NextFrame{};
    }
}

void ScriptedPlayer::OnShotResult(const ShotResultData& shot) {
    if (!logShots) return;
    const std::string who = shot.IsLocalPlayer() ? "local player" : "opponent";
    engine::Log::Info(engine::Format("Shot in round {0} by the {1}: {2}", shot.round, who,
                                     std::string(ResultName(shot.shotResult))));
}

void ScriptedPlayer::OnGameFinished() {
    // A second end-of-match call while the routine is still waiting starts no other, which would
    // tap the button twice.
    if (pressContinueAtEnd && !pressingContinue_.IsRunning())
        pressingContinue_ = StartRoutine(PressContinue());
    if (!logShots) return;
    const std::shared_ptr<FreeKicksGameModeData> match = Match();
    if (!match) return;
    engine::Log::Info(engine::Format("Final score {0}-{1}{2}", match->LocalPlayerScore(),
                                     match->OpponentScore(),
                                     std::string(match->IsForfeit() ? " (forfeit)" : "")));
}

engine::Routine ScriptedPlayer::PressContinue() {
    // The button of whichever end screen shows, once it has popped in fully (a tap needs its whole face).
    const auto shownButton = []() -> engine::GameObject* {
        auto* ui = dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance());
        if (ui == nullptr) return nullptr;
        for (UIPanel id : {UIPanel::EndGame, UIPanel::TournamentEndGame}) {
            const auto* screen = dynamic_cast<const EndGameScreenPanel*>(ui->GetPanel(id));
            engine::GameObject* button = screen ? screen->continueButton.Get() : nullptr;
            // Full scale alone is not enough, since a pop-in can reach it while its tween is still
            // running; the tween must have ended too. The 0.999 allows for rounding at the end of
            // the animation.
            if (button && button->activeInHierarchy() && button->transform()->localScale().x >= 0.999f &&
                !engine::Tweens::IsTweening(button->transform()))
                return button;
        }
        return nullptr;
    };
    const auto ready = [&shownButton] {
        // The wait also ends once the match's Initialiser is gone, as no end screen would come
        // then and the routine would wait on. The null check after the wait tells the two endings
        // apart.
        return shownButton() != nullptr || Initialiser::instance() == nullptr;
    };
    const engine::WaitUntil buttonShown{ready};
    co_await buttonShown;
    engine::GameObject* button = shownButton();
    if (button == nullptr) co_return;
    const Vector2 at = CentreOnScreen(button);
    engine::Log::Info("Autoplay: continue");
    ++continuesTapped;
    engine::Input::InjectTouch(FingerId, engine::TouchPhase::Began, at);
    co_await engine::NextFrame{};
    engine::Input::InjectTouch(FingerId, engine::TouchPhase::Ended, at);
}
