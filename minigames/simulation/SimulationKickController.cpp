/*
 * Keeps one practice position current and replays it, with the kick controller's ordinary start-up
 * cut down to what a lone shooter needs. Start queues the hand-over of a model to the initialiser,
 * and OnStartCompleted picks the first position and waits for a ball before calling
 * InitPositionData(0). Each button changes shared state (the current pair, the stack of earlier
 * pairs or the wall) and then calls InitPositionData(0) again; a finished kick calls it with the
 * pair unchanged. AssignPositionsInKickData turns the current pair into kick, keeper and wall
 * positions and refreshes the labels.
 */
#include "minigames/simulation/SimulationKickController.h"

#include "engine/math/Mathf.h"
#include "engine/text/CompositeFormat.h"
#include "match/Initialiser.h"
#include "match/ball/BallController.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerContainer.h"
#include "match/field/GameplayCharacterInstance.h"
#include "match/field/KickPositionController.h"
#include "match/field/WallController.h"
#include "match/model/SimulationGameModeData.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/ShotPowerWorldIndicator.h"
#include "minigames/simulation/SimulationPlayerBehaviour.h"

void SimulationKickController::Start() {
    // Queued ahead of the base Start, so the hand-over is already pending when the base start-up
    // runs.
    StartRoutine(HandModelToInitialiser());
    KickControllerBase::Start();
}

engine::Routine SimulationKickController::HandModelToInitialiser() {
    const engine::WaitUntil initialiserExists{[] { return Initialiser::instance() != nullptr; }};
    co_await initialiserExists;
    // The instance is fetched again after the wait and tested, since the wait itself returns no
    // pointer.
    if (Initialiser* initialiser = Initialiser::instance())
        initialiser->SetGameModeDataOwnership(std::make_shared<SimulationGameModeData>(simulationPlayer));
}

engine::Routine SimulationKickController::HandleIntroRoutine(engine::Ref<IntroController> introController) {
    // Cancelling and then returning at once means that whoever awaits this routine is not held up
    // by an intro.
    if (IntroController* intro = introController.Get()) intro->CancelIntro();
    co_return;
}

engine::Routine SimulationKickController::LoadCharacterSkinsRoutine() {
    // The id and "main" used here are also the key SelectAttackerInstance searches for, so the two
    // places must change together.
    engine::Task<std::shared_ptr<GameplayCharacterInstance>> loading =
        InstantiateCharacterInstance(simulationPlayer, "main", attackerWorldContainer,
                                     engine::Ref<AttackerBehaviourBase>(playerBehavior.Get()));
    co_await loading;
}

void SimulationKickController::OnStartCompleted() {
    // Passing no pair yields the first entry of the list. With an empty list the current pair
    // stays unset, and AssignPositionsInKickData then returns without touching the kick data.
    currentPositionPair = GetNextDebugPosition(std::nullopt);
    StartRoutine(StartWhenBallExists());
}

engine::Routine SimulationKickController::StartWhenBallExists() {
    const engine::Ref<SimulationKickController> self(this);
    const engine::WaitUntil ballExists{[self] { return !self || self->ballController.Get() != nullptr; }};
    co_await ballExists;
    InitPositionData(0);
}

void SimulationKickController::SelectAttackerInstance(std::shared_ptr<GameplayCharacterInstance>& instance) {
    // A lookup with find leaves the dictionary as it is; indexing would insert an empty entry for
    // a character not loaded. A miss gives the caller null.
    const auto found = charactersInstanceDict.find({simulationPlayer, "main"});
    instance = found == charactersInstanceDict.end() ? nullptr : found->second;
}

void SimulationKickController::AssignPositionsInKickData() {
    if (!kickEventData || !currentPositionPair) return;
    const PositionPair& pair = *currentPositionPair;
    if (const engine::Transform* kick = pair.KickPosition()) kickEventData->kickPosition = kick->position();
    const WallController* wall = wallController.Get();
    // The wall's state selects the keeper spot: the wall-mode one while it is up, the plain one
    // otherwise. A transform missing from the pair leaves the matching field at its earlier value.
    if (wall != nullptr && wall->IsWallActive()) {
        if (const engine::Transform* keeper = pair.KeeperPositionWallMode())
            kickEventData->keeperPosition = keeper->position();
        if (const engine::Transform* spot = pair.WallPosition())
            kickEventData->wallPosition = spot->position();
    } else {
        if (const engine::Transform* keeper = pair.KeeperPosition())
            kickEventData->keeperPosition = keeper->position();
        // Clears the spot left by an earlier shot with the wall up, so the kick data does not go
        // on reporting a wall.
        kickEventData->wallPosition.reset();
    }
    UpdatePositionTexts();
}

void SimulationKickController::ApplyKickAnimation() {
    // The base call comes first so that the variant set below is the last one applied here.
    KickControllerBase::ApplyKickAnimation();
    CharatcerSkinController* model =
        currentCharacterInstance ? currentCharacterInstance->characterSkinController.Get() : nullptr;
    if (model == nullptr || !config) return;
    const auto& speeds = config->Kick().KickSpeeds();
    // The id comes from scene data, so it is checked before indexing: with three table entries 0
    // to 2 pass, while -1 or 3 keeps whatever the base call set.
    if (kickVariantId < 0 || kickVariantId >= static_cast<int>(speeds.size())) return;
    model->SetAnimationVariant(
        AnimHashes::KickVariantHash,
        speeds[static_cast<std::size_t>(kickVariantId)].defaultVariation.animationVariant);
}

void SimulationKickController::ApplyAfterKickAnimation() {
    if (ShotPowerWorldIndicator* speed = powerIndicator.Get()) speed->ShowIndicator(kickEventData);
}

std::optional<PositionPair> SimulationKickController::GetNextDebugPosition(
    const std::optional<PositionPair>& pair) const {
    const KickPositionController* positions = kickPositionController.Get();
    if (positions == nullptr || positions->DebugPositions().empty()) return std::nullopt;
    const std::vector<PositionPair>& list = positions->DebugPositions();
    // The first equal entry decides, so the pairs in the list should be distinct. The modulo wraps
    // the end: in a list of four, index 3 leads to (3 + 1) % 4 = 0.
    if (pair)
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == *pair) return list[(i + 1) % list.size()];
    return list.front();
}

void SimulationKickController::ToNextPosition() {
    // The pair is pushed before it is replaced, so going from A to B leaves A on top for
    // ToPrevPosition. Wrapping round the list does not shorten the stack.
    if (currentPositionPair) prevPositionsStack.push_back(*currentPositionPair);
    currentPositionPair = GetNextDebugPosition(currentPositionPair);
    InitPositionData(0);
}

void SimulationKickController::ToPrevPosition() {
    // With no earlier position the press is ignored, and the current shot is not set up again.
    if (prevPositionsStack.empty()) return;
    currentPositionPair = prevPositionsStack.back();
    prevPositionsStack.pop_back();
    InitPositionData(0);
}

void SimulationKickController::SetWall() {
    // Placing the wall needs a current pair, but the shot is set up again either way.
    if (WallController* wall = wallController.Get(); wall != nullptr && currentPositionPair)
        wall->SetWallDebug(*currentPositionPair);
    InitPositionData(0);
}

void SimulationKickController::DisableWall() {
    if (WallController* wall = wallController.Get()) wall->DisableDebugWall();
    InitPositionData(0);
}

std::string SimulationKickController::PositionText(const std::optional<PositionPair>& pair) const {
    if (!pair) return {};
    const engine::Transform* center = goalCenter();
    // The added 0.05 moves the rounding point down to about .45: 20.47 becomes 20.52 and shows 21,
    // while 20.40 becomes 20.45 and shows 20.
    const int distance = static_cast<int>(
        engine::RoundHalfToEven(static_cast<double>(pair->GetDistanceFromGoal(center)) + 0.05));
    const int angle =
        static_cast<int>(engine::RoundHalfToEven(static_cast<double>(pair->GetAngleFromGoal(center)) + 0.05));
    return engine::Format("d={0}, a={1}", {engine::FormatArg(distance), engine::FormatArg(angle)});
}

void SimulationKickController::UpdatePositionTexts() {
    if (engine::Label* previous = prevPositionInfoRef.Get())
        previous->SetText(prevPositionsStack.empty() ? std::string()
                                                     : PositionText(prevPositionsStack.back()));
    // Without a current pair the current and next labels keep their old text; the previous label
    // has been updated by then.
    if (!currentPositionPair) return;
    if (engine::Label* current = currentPositionInfoRef.Get())
        current->SetText(PositionText(currentPositionPair));
    // The following pair is only looked up for display, so the current position does not move.
    if (engine::Label* next = nextPositionInfoRef.Get())
        next->SetText(PositionText(GetNextDebugPosition(currentPositionPair)));
}
