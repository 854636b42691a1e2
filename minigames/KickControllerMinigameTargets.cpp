/*
 * Runs timed rounds in which the live ball is tested against moving targets near the end of its
 * flight. CheckTargetCollisions records the first target touched in targetShotResult and
 * roundScoreFromTargets, and RegisterResultNow books those points, shows the feedback and
 * announces the next turn. That announcement restarts the round timer, whose time-out comes back
 * through OnKickTimeout and ends the round without a shot. InitPositionData has to run between
 * rounds, as it clears the recorded points.
 */
#include "minigames/KickControllerMinigameTargets.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/ScopedListener.h"
#include "match/ball/BallPhysicsController.h"
#include "match/model/GameplayCallbacks.h"
#include "minigames/MinigameFeedbackContainer.h"
#include "minigames/TargetElement.h"

namespace {

void Play(SoundType sound) {
    if (SoundManager* manager = SoundManager::instance()) manager->PlaySound(sound, 1.0f);
}

// The minigame's scene is not the active one in the game (the arena it loads is): the search names its scene.
template <class T>
std::vector<T*> ActiveInScene(engine::Scene scene) {
    std::vector<T*> found;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (T* component : root->GetComponentsInChildren<T>()) found.push_back(component);
    return found;
}

}  // namespace

bool KickControllerMinigameTargets::AreSpheresColliding(engine::Vector3 c1, float r1, engine::Vector3 c2,
                                                        float r2) {
    // Spheres that just touch count as colliding: radii of 0.25 and 0.5 hit at a distance of
    // exactly 0.75.
    return engine::Vector3::Distance(c1, c2) <= r1 + r2;
}

bool KickControllerMinigameTargets::AreSpherePolygonColliding(
    engine::Vector3 centre, float radius, const std::vector<engine::Ref<engine::Transform>>& points) {
    // Each point stands for a sphere around itself whose radius is its own offset from its parent.
    // A point at local (3, 4, 0) reaches 5 units, so a ball of radius 0.25 hits it when closer
    // than 5.25. Missing points are skipped, and an empty list never collides.
    for (const auto& ref : points) {
        const engine::Transform* point = ref.Get();
        if (point == nullptr) continue;
        if (engine::Vector3::Distance(centre, point->position()) <
            point->localPosition().magnitude() + radius)
            return true;
    }
    return false;
}

MinigameTargetsLevel* KickControllerMinigameTargets::SceneLevel() {
    // A controller that is enabled but has not yet chosen its level has nothing to give, so the
    // search below takes over. The result can be null.
    if (const KickControllerMinigameTargets* controller = sceneController_.Get())
        if (MinigameTargetsLevel* level = controller->activeLevel.Get()) return level;
    const std::vector<MinigameTargetsLevel*> levels =
        ActiveInScene<MinigameTargetsLevel>(engine::SceneManager::GetActiveScene());
    return levels.empty() ? nullptr : levels.front();
}

void KickControllerMinigameTargets::OnEnable() {
    sceneController_ = this;
    GameplayCallbacks::OnKickTimeout.Register<&KickControllerMinigameTargets::OnKickTimeout>(this);
}

void KickControllerMinigameTargets::OnDisable() {
    GameplayCallbacks::OnKickTimeout.Unregister<&KickControllerMinigameTargets::OnKickTimeout>(this);
    KickControllerMinigameBase::OnDisable();
}

void KickControllerMinigameTargets::OnStartCompleted() {
    // Each turn uses round 0 here, in line with NextTurnRound.
    InitPositionData(0);
    StartRoutine(ShowMinigameFtueIfNeeded());
}

void KickControllerMinigameTargets::OnTutorialAlreadySeen() {
    // Both tutorial hooks announce the turn, which is what starts the round timer; without this
    // the first round would have no countdown.
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
}

void KickControllerMinigameTargets::OnTutorialDone() {
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
}

void KickControllerMinigameTargets::Init(std::shared_ptr<GameModeData> gameModeData) {
    if (!BindModel<MinigameGameModeData>(gameModeData, "KickControllerMinigameTargets")) return;
    MinigameTargetsLevel* level = ChooseLevel(allLevels, "KickControllerMinigameTargets");
    if (level == nullptr) return;
    activeLevel = level;
    // Gives the level its kick spot before AssignPositionsInKickData reads it for a shot.
    level->UpdateKickPosition();
    InitAttackerAndHud();
    if (SoundManager* sounds = SoundManager::instance()) sounds->PlayMusic(SoundType::MinigameBg);
}

void KickControllerMinigameTargets::AssignPositionsInKickData() {
    if (const MinigameTargetsLevel* level = activeLevel.Get())
        if (const engine::Transform* spot = level->KickPosition.Get())
            kickEventData->kickPosition = spot->position();
}

void KickControllerMinigameTargets::InitPositionData(int round) {
    KickControllerBase::InitPositionData(round);
    targetShotResult = TargetShotResult{};
    // This is the only place the points are cleared. If a round began without it, the last shot's
    // points would be booked again.
    roundScoreFromTargets = 0;
}

void KickControllerMinigameTargets::PreCheckWorldCollisions() {
    KickControllerBase::PreCheckWorldCollisions();
    checkTargetCollisionRunning = StartRoutine(CheckTargetCollisions(kickEventData));
}

engine::Routine KickControllerMinigameTargets::CheckTargetCollisions(std::shared_ptr<KickEventData> kick) {
    targetShotResult = TargetShotResult{};
    if (!kick) co_return;
    // The set of targets is fixed when the flight starts, and held through references because a
    // target may be gone before the ball arrives.
    std::vector<engine::Ref<TargetElement>> targets;
    for (TargetElement* target : ActiveInScene<TargetElement>(gameObject()->scene()))
        targets.emplace_back(target);
    auto wallWasHit = std::make_shared<bool>(false);
    const ScopedListener<> wall(GameplayCallbacks::OnBallHitWall, [wallWasHit] { *wallWasHit = true; });
    const std::vector<SpinePrediction>& predictions = kick->SpinePredictionsList;
    // Late in the flight only; a path too short for that is tested from its start.
    float startTime = 0.0f;
    // With 30 predictions the test starts at index 26, the fourth from the end; with exactly 4 it
    // starts at index 0. An empty path leaves the start at 0.
    if (predictions.size() >= static_cast<std::size_t>(HitWindowPredictionFromEnd))
        startTime = predictions[predictions.size() - HitWindowPredictionFromEnd].atTime;
    else if (!predictions.empty())
        startTime = predictions.front().atTime;
    float elapsed = 0.0f;
    bool hit = false;
    // One fixed step is added so that the ball is still tested as it reaches the goal plane. A
    // wall hit ends the test early.
    while (elapsed <= kick->TimeToGoalPlane + engine::Time::fixedDeltaTime() && !*wallWasHit) {
        const BallPhysicsController* physics = kick->ballPhysicsController().Get();
        const engine::Transform* ball = physics ? physics->BallTransform() : nullptr;
        if (elapsed >= startTime && !hit && ball != nullptr) {
            const engine::Vector3 b = ball->position();
            for (const auto& ref : targets) {
                TargetElement* target = ref.Get();
                if (target == nullptr) continue;
                // A single extent makes the target one sphere around its centre; more are tested
                // point by point. A target with no extents takes the second branch and cannot be
                // hit.
                const bool touching =
                    target->targetExtents.size() == 1
                        ? AreSpheresColliding(b, kick->ballRadius, target->Centre(),
                                              TargetElement::ExtentRadius(target->targetExtents.front()))
                        : AreSpherePolygonColliding(b, kick->ballRadius, target->targetExtents);
                if (!touching) continue;
                const int score = target->definition.score;
                target->RegisterHit();
                roundScoreFromTargets += score;
                targetShotResult = TargetShotResult{true, target->definition.type, score};
                // Ends the testing but not the loop: the routine runs on to the goal plane or a
                // wall, so its handle still marks the ball as in flight. When targets overlap, the
                // first in the list takes the hit.
                hit = true;
                break;
            }
        }
        co_await engine::NextFixedStep{};
        elapsed += engine::Time::fixedDeltaTime();
    }
    // OnKickTimeout reads this handle to tell whether a shot is under way.
    checkTargetCollisionRunning = {};
}

void KickControllerMinigameTargets::RegisterResult(ShotResult result) {
    // The points are settled only when the hit test has ended, so its handle is passed with the
    // result.
    RegisterResultAfter(checkTargetCollisionRunning, result);
}

void KickControllerMinigameTargets::RegisterResultNow(ShotResult result) {
    if (roundScoreFromTargets <= 0) {
        Play(SoundType::MinigamePowerBox_Fail);
    } else {
        minigameModel->score += roundScoreFromTargets;
        GameplayCallbacks::IncrementMinigameScore.NotifyAction(roundScoreFromTargets);
        // The kick spot moves on only after a scoring shot; a miss or a time-out is retried from
        // the same place.
        if (MinigameTargetsLevel* level = activeLevel.Get()) level->UpdateKickPosition();
        Play(roundScoreFromTargets == 1 ? SoundType::MinigamePowerTargetScore_Variant1
                                        : SoundType::MinigamePowerTargetScore_Variant2);
    }
    // A copy, so that a listener which resets the member cannot change what the feedback below
    // shows.
    const TargetShotResult shot = targetShotResult;
    TargetShotResultEvent.NotifyAction(shot);
    ProcessResultForVisualFeedback(shot);
    RegisterCommonResult(result);
    // Comes last because the timer checks on this call whether the game is finished, and starts no
    // countdown if so.
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
}

void KickControllerMinigameTargets::ProcessResultForVisualFeedback(const TargetShotResult& result) {
    const MinigameTargetsLevel* level = activeLevel.Get();
    if (result.score <= 0) {
        MinigameFeedbackContainer::BadNeeded.NotifyAction(
            LocalizationManager::Text(level ? level->missedText : ""));
        return;
    }
    // A type the level does not define still gets a message, with the points alone.
    const TargetTypeDefinition* definition = level ? level->DefinitionOf(result.type) : nullptr;
    const std::string message = (definition ? LocalizationManager::Text(definition->name) : std::string()) +
                                "\n+" + std::to_string(result.score);
    // The kind of target picks the praise, not its points, so changing a score leaves the message
    // level as it was.
    switch (result.type) {
        case TargetType::Common:
            MinigameFeedbackContainer::GoodNeeded.NotifyAction(message);
            break;
        case TargetType::Corner:
            MinigameFeedbackContainer::VeryGoodNeeded.NotifyAction(message);
            break;
        case TargetType::Center:
            MinigameFeedbackContainer::AwesomeNeeded.NotifyAction(message);
            break;
    }
}

void KickControllerMinigameTargets::OnKickTimeout() {
    // A time-out during the hit test is ignored, since the shot in flight brings its own result.
    // Nothing is registered before a model is bound or once the end screen is open.
    if (checkTargetCollisionRunning.IsRunning() || !minigameModel || EndScreenOpened()) return;
    RegisterResult(ShotResult::TimeOut);
    OnKickComplete();
}
