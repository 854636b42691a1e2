/*
 * Plays the bot's turn as a coroutine: OnReadyToStartKick starts DelayedKick, which waits, locates
 * the ball, has the targetting choose aim and swipe together, and passes both to the Initialiser.
 * The stat getters mix the base class's stats with draw speeds from the same targetting object.
 * Access goes through Targetting(), which creates that object on demand, so aiming works even
 * before Init; the stat getters still need the player record, and the offsets and curve simulation
 * need the config.
 */
#include "match/field/AttackerBehaviourBot.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Time.h"
#include "match/Initialiser.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/config/ConfigMain.h"
#include "match/field/WallController.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/KickEventData.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"

void AttackerBehaviourBot::OnInit() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session != nullptr ? session->GameProfile() : nullptr;
    careerRating = profile ? profile->arenaProfile.careerPoints : 0;
    // The cast gives null when the match is not a free-kick one, and the targetting is built all
    // the same. emplace also replaces an object Targetting() made earlier with a rating of 0.
    botShotTargetting.emplace(std::dynamic_pointer_cast<FreeKicksGameModeData>(matchModel), wallController,
                              careerRating);
}

BotShotTargetting& AttackerBehaviourBot::Targetting() {
    // A bot asked before its match was bound aims without one, as a bot outside a free-kick match does.
    if (!botShotTargetting) botShotTargetting.emplace(nullptr, wallController, careerRating);
    return *botShotTargetting;
}

void AttackerBehaviourBot::OnReadyToStartKick(engine::Ref<BallController> ballController,
                                              std::shared_ptr<KickEventData> kickEventData) {
    StartRoutine(DelayedKick(std::move(ballController), std::move(kickEventData)));
}

engine::Routine AttackerBehaviourBot::DelayedKick(engine::Ref<BallController> ballController,
                                                  std::shared_ptr<KickEventData> kickEventData) {
    const float delay = Targetting().DrawKickDelaySeconds();
    if (matchModel && matchModel->GameMode() == Online::Server::Models::GameModeType::IntroMatch) {
        // While the intro match blocks the bot, the delay has not begun to count: the full delay
        // follows the release. A missing events controller counts as released, so the bot cannot
        // hang on it.
        const engine::WaitUntil released{[] {
            const GameplayEventsController* events = GameplayEventsController::instance();
            return events == nullptr || !events->blockBotShot;
        }};
        co_await released;
    }
    float elapsed = 0.0f;
    // At least one frame passes even for a delay of 0. With a delay of 1 s and frames of 0.4 s,
    // the kick comes after the third frame, at 1.2 s.
    while (elapsed <= delay) {
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // Read only after the wait, since the ball may have moved or gone by then. The physics body's
    // transform is preferred, then the ball's own, then the kick position from the event data.
    engine::Vector3 ballPosition = kickEventData ? kickEventData->kickPosition : engine::Vector3::Zero();
    if (const BallController* ball = ballController.Get()) {
        const BallPhysicsController* physics = ball->PhysicsController();
        ballPosition = physics != nullptr && physics->BallTransform() != nullptr
                           ? physics->BallTransform()->position()
                           : ball->transform()->position();
    }
    // Without event data the routine ends here and no kick starts.
    if (!kickEventData) co_return;
    const BotShotTargetting::BotKick kick = Targetting().ChooseKick(ballPosition, *kickEventData);
    if (Initialiser* initialiser = Initialiser::instance()) {
        // Counted before the call, so code run by the kick already sees the new number.
        ++kicksStarted;
        initialiser->StartKickAtPositionForBots(kick.target, kick.input);
    }
}

std::vector<engine::Vector2> AttackerBehaviourBot::GetScreenPoints(const KickEventData&) {
    throw std::logic_error("AttackerBehaviourBot draws no line");
}

engine::Vector3 AttackerBehaviourBot::GetKickTargetPosition(engine::Vector3 ballPosition) {
    return Targetting().GetBotKickTargetPosition(ballPosition);
}

float AttackerBehaviourBot::GetCurrentAccuracy() {
    return GetRawStatValue(CharacterStatEnum::Accuracy);
}

float AttackerBehaviourBot::GetCurrentPower() {
    // Each call can return a different power because the draw speed is drawn anew; a caller
    // needing one consistent value must keep the result.
    return GetDrawingSpeed() * GetRawStatValue(CharacterStatEnum::Power);
}

float AttackerBehaviourBot::GetCurrentCurve() {
    return CurvatureRemap();
}

float AttackerBehaviourBot::GetDrawingSpeed() {
    return Targetting().GetDrawingSpeed();
}

float AttackerBehaviourBot::GetCurveWidth() {
    throw std::logic_error("AttackerBehaviourBot has no drawn curve width");
}

engine::Vector3 AttackerBehaviourBot::PlayerPositionOffset() const {
    // The bot uses the alternative offsets and rotations of the config, where the base class uses
    // the plain ones.
    return rightFooted ? config->rightFootAltOffset : config->leftFootAltOffset;
}

engine::Vector3 AttackerBehaviourBot::PlayerRotationOffset() const {
    return rightFooted ? config->rightFootAltRotation : config->leftFootAltRotation;
}

FakeInputData AttackerBehaviourBot::GetFakeInputDataForBots(const KickEventData& kickEventData) {
    return Targetting().GetBotFakeInputData(kickEventData);
}

std::vector<engine::Vector3> AttackerBehaviourBot::GetSimulatedBezierCurve(
    const KickEventData& kickEventData) {
    // The bend comes from the curvature stat as remapped by the base class, not from a drawn
    // width.
    return BotShotTargetting::GetSimulatedBezierCurve(kickEventData, GetCurrentCurve(), config->Curve());
}
