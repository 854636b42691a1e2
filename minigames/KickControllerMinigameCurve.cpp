/*
 * Scores shots curved through hoops. The level gives each shot its kick position, and the
 * predicted path tells which hoops the ball meets and when. During the flight a routine gathers
 * their points in currentShotScore; the result waits for that routine, and only a goal turns the
 * points into score. InitPositionData clears them for the next turn, so they must be registered
 * before it runs.
 */
#include "minigames/KickControllerMinigameCurve.h"

#include "engine/core/Time.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/ScopedListener.h"
#include "match/model/GameplayCallbacks.h"
#include "minigames/MinigameFeedbackContainer.h"
#include "minigames/PredictedPathHits.h"

namespace {

constexpr float kPitchRise = 0.1f;  // each further hoop of a shot sounds higher

void Play(SoundType sound, float pitch = 1.0f) {
    if (SoundManager* manager = SoundManager::instance()) {
        SoundManager::SoundOptions options;
        options.soundId = sound;
        options.pitch = pitch;
        options.volume = 1.0f;
        manager->PlaySound(options);
    }
}

}  // namespace

void KickControllerMinigameCurve::OnStartCompleted() {
    InitPositionData(minigameModel->currentRound());
    StartRoutine(ShowMinigameFtueIfNeeded());
}

void KickControllerMinigameCurve::Init(std::shared_ptr<GameModeData> gameModeData) {
    if (!BindModel<MinigameCurveShotData>(gameModeData, "KickControllerMinigameCurve")) return;
    MinigameCurveLevelElement* level = ChooseLevel(allLevels, "KickControllerMinigameCurve");
    if (level == nullptr) return;
    // Kept only once model and level are both accepted; until then AssignPositionsInKickData
    // leaves the kick's position alone.
    activeLevel = level;
    level->EnableElements();
    InitAttackerAndHud();
    if (SoundManager* sounds = SoundManager::instance()) sounds->PlayMusic(SoundType::MinigameBg);
}

void KickControllerMinigameCurve::AssignPositionsInKickData() {
    if (MinigameCurveLevelElement* level = activeLevel.Get())
        kickEventData->kickPosition = level->ActivateShotAndGetKickPosition(minigameModel->currentShotCount);
}

void KickControllerMinigameCurve::InitPositionData(int round) {
    KickControllerBase::InitPositionData(round);
    currentShotScore = 0;
}

void KickControllerMinigameCurve::PreCheckWorldCollisions() {
    // The routine gets its own share of the kick, so it goes on with this shot's data even if the
    // controller's member is replaced. The handle lets RegisterResult wait for it.
    hoopCheck_ = StartRoutine(CheckMultiplierCollisions(kickEventData));
    StartRoutine(WaitForWallCollisionAndNotify());
}

engine::Routine KickControllerMinigameCurve::CheckMultiplierCollisions(std::shared_ptr<KickEventData> kick) {
    if (!kick) co_return;
    // Each entry pairs a time in the flight with a hoop. The loop looks only at the next entry, so
    // it relies on the times ascending.
    auto hoops = PredictedPathHits<MultiplierElement>(kick->SpinePredictionsList, 2.0f * kick->ballRadius,
                                                      SpecialLayerMask());
    auto wallWasHit = std::make_shared<bool>(false);
    // The listener lives as long as this routine. A wall hit ends the loop, so hoops the
    // prediction places behind the wall bring no points.
    const ScopedListener<> wall(GameplayCallbacks::OnBallHitWall, [wallWasHit] { *wallWasHit = true; });
    float pitch = 1.0f;
    float elapsed = 0.0f;
    std::size_t next = 0;
    while (elapsed <= kick->TimeToGoalPlane && next < hoops.size() && !*wallWasHit) {
        // At most one hoop is taken per fixed step. With steps of 0.02 s and hoops at 0.05 and
        // 0.055, the first counts at 0.06 and the second at 0.08.
        if (elapsed > hoops[next].first) {
            if (MultiplierElement* hoop = hoops[next].second.Get()) {
                currentShotScore += hoop->Score();
                Play(SoundType::MinigameHoop_Success, pitch);
                // Three hoops in a row sound at 1.0, 1.1 and 1.2; a hoop that no longer exists
                // raises nothing.
                pitch += kPitchRise;
            }
            ++next;
        }
        co_await engine::NextFixedStep{};
        elapsed += engine::Time::fixedDeltaTime();
    }
}

void KickControllerMinigameCurve::RegisterResult(ShotResult result) {
    RegisterResultAfter(hoopCheck_, result);
}

void KickControllerMinigameCurve::RegisterResultNow(ShotResult result) {
    if (Online::Server::Models::ShotResultExtensions::IsGoal(result)) {
        // A goal that met no hoop is still worth one point.
        if (currentShotScore == 0) currentShotScore = 1;
        // Only a negative sum fails here; it leaves the score alone and brings neither message nor
        // sound.
        if (currentShotScore > 0) {
            minigameModel->score += currentShotScore;
            GameplayCallbacks::IncrementMinigameScore.NotifyAction(currentShotScore);
            const std::string points = "\n +" + std::to_string(currentShotScore);
            // Four points still bring the "good" message; five are the first to bring "awesome".
            if (currentShotScore > 4)
                MinigameFeedbackContainer::AwesomeNeeded.NotifyAction(
                    LocalizationManager::Text("STRING_MINIGAME_CURVE_AWESOME") + points);
            else
                MinigameFeedbackContainer::GoodNeeded.NotifyAction(
                    LocalizationManager::Text("STRING_MINIGAME_CURVE_GOOD") + points);
            Play(SoundType::MinigamePowerCurve_Success);
        }
    } else {
        MinigameFeedbackContainer::BadNeeded.NotifyAction(
            LocalizationManager::Text("STRING_MINIGAME_CURVE_BAD_GOAL"));
        Play(SoundType::MinigamePowerCurve_Fail);
    }
    // Comes last, so the model already holds this shot's points when it takes the result and the
    // listeners are told.
    RegisterCommonResult(result);
}
