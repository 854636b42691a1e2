/*
 * Decides for a wall element whether it jumps this turn and times the jump to the ball. ResetWall
 * runs on enabling and on each position selection; it picks the body to move (visual) and the
 * collision object in use (jumpTarget), and the ball-movement callback later reads both to start
 * the Jump routine. Jump writes to visual frame by frame, so a running routine is stopped through
 * animateVisual before a new body is picked or a jump restarts.
 */
#include "match/field/DummyWallBehavior.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "match/Initialiser.h"
#include "match/field/MatchStreams.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"

namespace {

using GameModeType = Online::Server::Models::GameModeType;

constexpr float kTournamentJumpChance = 0.2f;

const Online::Server::Models::WallAndPositionLayout* LayoutOfLeague(
    const std::optional<std::string>& leagueId) {
    if (!leagueId) return nullptr;
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto config = session != nullptr ? session->GameConfig() : nullptr;
    if (!config || !config->wallAndPositionsConfig) return nullptr;
    // If two layouts share an id, the first in the list wins.
    for (const auto& layout : config->wallAndPositionsConfig->wallAndPositionsList)
        if (layout.id == *leagueId) return &layout;
    return nullptr;
}

}  // namespace

void DummyWallBehavior::OnEnable() {
    GameplayCallbacks::OnPositionSelected.Register<&DummyWallBehavior::OnPositionSelected>(this);
    GameplayCallbacks::OnBallMovementStarted.Register<&DummyWallBehavior::OnBallMovementStarted>(this);
    GameplayCallbacks::OnShotResult.Register<&DummyWallBehavior::OnShotResult>(this);
    ResetWall();
}

void DummyWallBehavior::OnDisable() {
    GameplayCallbacks::OnPositionSelected.Unregister<&DummyWallBehavior::OnPositionSelected>(this);
    GameplayCallbacks::OnBallMovementStarted.Unregister<&DummyWallBehavior::OnBallMovementStarted>(this);
    GameplayCallbacks::OnShotResult.Unregister<&DummyWallBehavior::OnShotResult>(this);
}

engine::RandomSource& DummyWallBehavior::WallRandom() {
    return MatchStreams::Of(MatchRandomStream::Wall, fallbackWall_);
}

// An exit that returns false without comparing a chance draws nothing, so it leaves the Wall
// stream where it was.
bool DummyWallBehavior::ShouldActivateJumpingWall() {
    if (simulationWall) return WallRandom().value() < 0.5f;
    const Initialiser* initialiser = Initialiser::instance();
    if (initialiser == nullptr || !initialiser->gameModeData) return false;
    const GameModeData& model = *initialiser->gameModeData;
    if (model.GameMode() == GameModeType::FreeKicks) {
        const auto* freeKicks = dynamic_cast<const FreeKicksGameModeData*>(&model);
        const auto* layout = freeKicks != nullptr ? LayoutOfLeague(freeKicks->LeagueId) : nullptr;
        if (layout == nullptr) return false;
        // With a chance of 0.3, a draw of 0.29 jumps and a draw of 0.3 stands.
        return WallRandom().value() < layout->chanceJumpingWallElements;
    }
    if (model.GameMode() == GameModeType::Tournament) return WallRandom().value() < kTournamentJumpChance;
    return false;
}

void DummyWallBehavior::ResetWall() {
    if (animateVisual) StopRoutine(animateVisual);
    animateVisual = {};
    // All collision bodies go off before the choice; otherwise the raised body of the last turn
    // could still block the ball beside the new one.
    if (mainCollider) mainCollider->SetActive(false);
    for (const engine::Ref<engine::GameObject>& position : jumpPositions)
        if (position) position->SetActive(false);

    const int count = static_cast<int>(jumpPositions.size());
    // The chance is drawn before the count is tested, so an element with too few positions can
    // still use up a number of the stream. With 4 positions the second draw gives index 1, 2 or 3.
    int k = 0;
    // The first jump position is never used, so an element needs two to jump; with fewer it stands.
    if (ShouldActivateJumpingWall() && count >= 2) k = WallRandom().Range(1, count);
    if (k > 0 && jumpPositions[static_cast<std::size_t>(k)]) {
        if (jumpVisuals) jumpVisuals->SetActive(true);
        if (mainVisuals) mainVisuals->SetActive(false);
        visual = jumpVisuals;
        jumpTarget = jumpPositions[static_cast<std::size_t>(k)];
        jumpTarget->SetActive(true);
    } else {
        if (mainCollider) mainCollider->SetActive(true);
        jumpTarget = mainCollider;
        if (mainVisuals) mainVisuals->SetActive(true);
        if (jumpVisuals) jumpVisuals->SetActive(false);
        visual = mainVisuals;
    }
    // This must follow the choice of visual: only the body now in use is grounded, and it may
    // still be raised from a jump that was cut short.
    SetVisualHeight(0.0f);
}

void DummyWallBehavior::OnPositionSelected(std::shared_ptr<KickEventData> /*kickEventData*/) {
    ResetWall();
}

void DummyWallBehavior::OnBallMovementStarted(std::shared_ptr<KickEventData> kickEventData) {
    // A jumpTarget equal to mainCollider is the mark of a standing element.
    if (!kickEventData || !jumpTarget || jumpTarget == mainCollider || !visual) return;
    if (animateVisual) StopRoutine(animateVisual);
    const float distance =
        engine::Vector3::Distance(kickEventData->kickPosition, visual->transform()->position());
    animateVisual = StartRoutine(Jump(distance, kickEventData->Power));
}

void DummyWallBehavior::OnShotResult(const ShotResultData& /*shot*/) {}

void DummyWallBehavior::SetVisualHeight(float height) {
    if (!visual) return;
    engine::Transform* body = visual->transform();
    engine::Vector3 at = body->localPosition();
    at.y = height;
    body->SetLocalPosition(at);
}

engine::Routine DummyWallBehavior::Jump(float distance, float power) {
    // The height is read once, so the whole jump keeps the same top.
    const float top = jumpTarget ? jumpTarget->transform()->localPosition().y : 0.0f;
    // A ball that does not move never arrives: nothing to time the jump to.
    if (power > 0.0f) {
        // Power serves as the ball's speed. At distance 20 and power 25 the ball arrives after 0.8
        // s: with a limit of 0.25 the element waits 0.55 s and rises for 0.25 s. At distance 5 it
        // arrives after 0.2 s, so the rise starts at once and lasts 0.2 s.
        const float arrival = distance / power;
        float rise = arrival;
        if (arrival > maxTimeToJump) {
            co_await engine::WaitSeconds{arrival - maxTimeToJump};
            rise = maxTimeToJump;
        }
        // A distance of 0 gives a rise of 0, which would divide by zero in the curve lookups.
        if (rise > 0.0f) {
            for (float s = 0.0f; s <= rise; s += engine::Time::deltaTime()) {
                SetVisualHeight(std::clamp(jumpCurve.Evaluate(s / rise), 0.0f, 1.0f) * top);
                co_await engine::EndOfFrame{};
            }
            // Frame steps rarely land exactly on the end of the rise, so the top is set outright
            // before the fall begins.
            SetVisualHeight(top);
            for (float s = 0.0f; s <= rise; s += engine::Time::deltaTime()) {
                // The fall replays the same curve downwards: with a linear curve and a rise of
                // 0.25 s, at 0.1 s the body is at 0.6 of the top.
                SetVisualHeight(top + std::clamp(jumpCurve.Evaluate(s / rise), 0.0f, 1.0f) * (0.0f - top));
                co_await engine::EndOfFrame{};
            }
        }
    }
    SetVisualHeight(0.0f);
    // Clearing the handle tells ResetWall and the next ball movement that no jump is left to stop.
    animateVisual = {};
}
