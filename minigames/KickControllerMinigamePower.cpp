/*
 * Settles a power shot from its predicted path rather than from live contacts.
 * PreCheckWorldCollisions compares the shot's speed with the level's threshold and starts a
 * routine that walks the boxes on the path in flight time, breaking each one or throwing the ball
 * back at the first. BallMovementResolver meanwhile turns the wall callback or the end of the path
 * into a result. Both meet in roundScore, which the box routine fills, RegisterResultNow turns
 * into a message and OnKickComplete clears for the next shot.
 */
#include "minigames/KickControllerMinigamePower.h"

#include <cmath>

#include "engine/core/Time.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/ScopedListener.h"
#include "match/ball/BallPhysicsController.h"
#include "match/field/MatchStreams.h"
#include "match/field/WallHitInfo.h"
#include "match/model/GameplayCallbacks.h"
#include "minigames/MinigameFeedbackContainer.h"
#include "minigames/MinigameSpeedText.h"
#include "minigames/PowerScoreBox.h"
#include "minigames/PredictedPathHits.h"

namespace {

// Squared distance, so two spots count as the same when they lie less than about 0.00001 units
// apart.
constexpr float kSameSpotSquared = 1e-10f;

void Play(SoundType sound) {
    if (SoundManager* manager = SoundManager::instance()) manager->PlaySound(sound, 1.0f);
}

// The prediction within the window of time t; the nearest in time when none is.
const SpinePrediction* ContactPrediction(const std::vector<SpinePrediction>& predictions, float t,
                                         float window) {
    // The first prediction inside the window wins, even if a later one is closer: with t = 0.50
    // and a window of 0.01, entries at 0.48, 0.495 and 0.50 give 0.495. An empty list gives null,
    // which the caller has to test.
    const SpinePrediction* nearest = nullptr;
    for (const SpinePrediction& prediction : predictions) {
        const float gap = std::fabs(prediction.atTime - t);
        if (gap < window) return &prediction;
        if (nearest == nullptr || gap < std::fabs(nearest->atTime - t)) nearest = &prediction;
    }
    return nearest;
}

}  // namespace

void KickControllerMinigamePower::OnStartCompleted() {
    InitPositionData(minigameModel->currentRound());
    StartRoutine(ShowMinigameFtueIfNeeded());
}

void KickControllerMinigamePower::Init(std::shared_ptr<GameModeData> gameModeData) {
    if (!BindModel<MinigamePowerShotData>(gameModeData, "KickControllerMinigamePower")) return;
    MinigamePowerLevelElement* level = ChooseLevel(allLevels, "KickControllerMinigamePower");
    if (level == nullptr) return;
    // Must be set before ShowSpeedRequirement, which reads the threshold through it and leaves the
    // label alone when there is no level.
    activeLevel = level;
    InitAttackerAndHud();
    ShowSpeedRequirement();
    // Nothing else tells the display the threshold; without it every shot would read as passed.
    if (ForcefieldPowerRepeler* field = forceField.Get())
        field->SetForceFieldThreshold(level->ForceFieldSpeedThresholdKmH());
    if (SoundManager* sounds = SoundManager::instance()) sounds->PlayMusic(SoundType::MinigameBg);
}

void KickControllerMinigamePower::ShowSpeedRequirement() {
    const MinigamePowerLevelElement* level = activeLevel.Get();
    engine::Label* label = speedRequirementField.Get();
    if (level == nullptr || label == nullptr) return;
    label->SetText(MinigameSpeedText::Format(level->ForceFieldSpeedThresholdKmH(),
                                             MinigameSpeedText::MetricOn(), " km/h"));
}

void KickControllerMinigamePower::AssignPositionsInKickData() {
    const MinigamePowerLevelElement* level = activeLevel.Get();
    const std::vector<engine::Transform*> spots =
        level ? level->KickPositions() : std::vector<engine::Transform*>{};
    // Without spots both the kick position and the remembered one keep their values.
    if (spots.empty()) return;
    engine::Vector3 chosen = spots.front()->position();
    if (spots.size() > 1) {
        // A new spot each shot; spots sharing the last position are no choice, and when every spot does,
        // any will do (redrawing would never end).
        std::vector<engine::Vector3> apart;
        // With spots A, B and C and B used last, apart holds A and C and the draw picks index 0 or
        // 1. The remembered position starts at the origin, so a spot lying there is left out of
        // the first draw.
        for (const engine::Transform* spot : spots)
            if ((spot->position() - lastSelectedPos).sqrMagnitude() >= kSameSpotSquared)
                apart.push_back(spot->position());
        if (apart.empty())
            for (const engine::Transform* spot : spots) apart.push_back(spot->position());
        engine::RandomSource& random = MatchStreams::Of(MatchRandomStream::Spots, fallbackSpots_);
        chosen = apart[static_cast<std::size_t>(random.Range(0, static_cast<int>(apart.size())))];
    }
    kickEventData->kickPosition = chosen;
    lastSelectedPos = chosen;
}

void KickControllerMinigamePower::PreCheckWorldCollisions() {
    const MinigamePowerLevelElement* level = activeLevel.Get();
    // The factor 3.6 turns metres per second into km/h. Against a threshold of 80, a Power of 22
    // gives 79.2 and is repelled, while 22.5 gives 81 and breaks boxes; a speed equal to the
    // threshold also passes. Without a level nothing is repelled.
    const bool isRepel =
        level != nullptr && kickEventData->Power * 3.6f < level->ForceFieldSpeedThresholdKmH();
    // The routine gets its own shared hold on this kick's data and a verdict fixed at launch, so
    // neither changes under it in flight. The handle is kept because RegisterResult needs it.
    boxCheck_ = StartRoutine(CheckPowerScoreBoxesAndNotifyPoints(kickEventData, isRepel));
    StartRoutine(WaitForWallCollisionAndNotify());
}

engine::Routine KickControllerMinigamePower::CheckPowerScoreBoxesAndNotifyPoints(
    std::shared_ptr<KickEventData> kick, bool isRepel) {
    if (!kick) co_return;
    // Pairs of flight time and box. The loop below looks only at the next entry, so it relies on
    // them being in order of time.
    auto boxes = PredictedPathHits<PowerScoreBox>(kick->SpinePredictionsList, 2.0f * kick->ballRadius,
                                                  SpecialLayerMask());
    auto wallWasHit = std::make_shared<bool>(false);
    const ScopedListener<> wall(GameplayCallbacks::OnBallHitWall, [wallWasHit] { *wallWasHit = true; });
    float elapsed = 0.0f;
    std::size_t next = 0;
    while (elapsed <= kick->TimeToGoalPlane && next < boxes.size() && !*wallWasHit) {
        // At most one box is handled per fixed step. With steps of 0.02 and boxes at 0.05 and
        // 0.055, the first breaks at 0.06 and the second at 0.08.
        if (elapsed > boxes[next].first) {
            PowerScoreBox* box = boxes[next].second.Get();
            // Advanced before the null test, so a box destroyed during the flight is skipped
            // instead of holding up those behind it.
            ++next;
            if (box != nullptr && !isRepel) {
                const int points = box->Score();
                // Counted twice on purpose: roundScore is this shot's share, used for the message,
                // while the model keeps the running total.
                roundScore += points;
                minigameModel->score += points;
                GameplayCallbacks::IncrementMinigameScore.NotifyAction(points);
                Play(SoundType::MinigamePowerBox_Success);
            } else if (box != nullptr) {
                const SpinePrediction* contact =
                    ContactPrediction(kick->SpinePredictionsList, elapsed, ContactPredictionWindow);
                box->Repel();
                Play(SoundType::MinigamePowerBox_Fail);
                if (contact != nullptr) {
                    const WallHitInfo hit(box->HitCollider(), *contact);
                    if (BallPhysicsController* physics = kick->ballPhysicsController().Get())
                        physics->OnBallHitWall(hit, *kick);
                }
                // BallMovementResolver listens for this and registers the shot as WallHit. The
                // ball has already been given its rebound by then, and the message for the player
                // comes from here, since RegisterResultNow shows none for a wall hit.
                GameplayCallbacks::OnBallHitWall.NotifyAction();
                MinigameFeedbackContainer::BadNeeded.NotifyAction(
                    LocalizationManager::Text("STRING_MINIGAME_POWER_BAD_SWIPE"));
                co_return;
            }
        }
        co_await engine::NextFixedStep{};
        elapsed += engine::Time::fixedDeltaTime();
    }
}

// Waits for the end of the predicted path and registers one result per shot. A wall hit is
// registered the moment it is signalled, but the routine still waits for the path to end before it
// finishes.
engine::Routine KickControllerMinigamePower::BallMovementResolver() {
    struct Watch {
        bool stopped = false;
        bool resolved = false;
    };
    auto watch = std::make_shared<Watch>();
    const engine::Ref<KickControllerMinigamePower> self(this);
    {
        const ScopedListener<std::shared_ptr<KickEventData>> reached(
            GameplayCallbacks::OnPredictionReached,
            [watch](std::shared_ptr<KickEventData>) { watch->stopped = true; });
        const ScopedListener<> walled(GameplayCallbacks::OnBallHitWall, [watch, self] {
            // Later wall signals of the same shot are dropped, so a ball that touches twice is
            // still registered once.
            if (watch->resolved) return;
            watch->resolved = true;
            if (KickControllerMinigamePower* controller = self.Get())
                controller->RegisterResult(ShotResult::WallHit);
        });
        const engine::WaitUntil pathEnded{[watch] { return watch->stopped; }};
        co_await pathEnded;
    }
    // Neither thrown back nor stopped: a goal, wherever the ball went.
    if (!watch->resolved) RegisterResult(ShotResult::Goal);
}

void KickControllerMinigamePower::RegisterResult(ShotResult result) {
    // roundScore is final only when the box routine has ended, so its handle goes along with the
    // result.
    RegisterResultAfter(boxCheck_, result);
}

void KickControllerMinigamePower::RegisterResultNow(ShotResult result) {
    if (result != ShotResult::WallHit) {
        const std::string points = "\n +" + std::to_string(roundScore);
        // No box is a bad aim, one is good, two or more are awesome; three boxes add "+3" on a new
        // line.
        if (roundScore <= 0)
            MinigameFeedbackContainer::BadNeeded.NotifyAction(
                LocalizationManager::Text("STRING_MINIGAME_POWER_BAD_AIM"));
        else if (roundScore > 1)
            MinigameFeedbackContainer::AwesomeNeeded.NotifyAction(
                LocalizationManager::Text("STRING_MINIGAME_POWER_AWESOME") + points);
        else
            MinigameFeedbackContainer::GoodNeeded.NotifyAction(
                LocalizationManager::Text("STRING_MINIGAME_POWER_GOOD") + points);
    }
    RegisterCommonResult(result);
}

void KickControllerMinigamePower::OnKickComplete() {
    KickControllerMinigameBase::OnKickComplete();
    // Cleared only after the shot is complete, because RegisterResultNow still reads it. The total
    // in the model stays.
    roundScore = 0;
}
