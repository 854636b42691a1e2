/*
 * Chooses the spots of a match once and then hands them out round by round. SelectPositions gets
 * the spot set from ModelForMatch, replaces an unusable one with the tournament set and shuffles a
 * copy into activeMatchPositions. GetNextPosition moves spots from that list to
 * playedPositionsHistory and compares the candidates with the last entry there. The methods that
 * hand out a spot of the set call SelectPositions themselves, so they need not wait for the start
 * routine; a flag makes later calls return at once.
 */
#include "match/field/KickPositionController.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "match/Initialiser.h"
#include "match/field/MatchStreams.h"
#include "match/model/FreeKicksGameModeData.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"

namespace {

using GameModeType = Online::Server::Models::GameModeType;

// The accessors of a spot set return references, so the empty result needs an object that outlives
// the call; the static list provides it.
const std::vector<PositionPair>& NoPositions() {
    static const std::vector<PositionPair> none;
    return none;
}

const std::vector<WallLayoutData>& NoLayouts() {
    static const std::vector<WallLayoutData> none;
    return none;
}

const Online::Server::Models::WallAndPositionLayout* LeagueLayout(const std::string& leagueId) {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto config = session != nullptr ? session->GameConfig() : nullptr;
    if (!config || !config->wallAndPositionsConfig) return nullptr;
    for (const auto& layout : config->wallAndPositionsConfig->wallAndPositionsList)
        if (layout.id == leagueId) return &layout;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- spot sets

const std::vector<PositionPair>& KickPositionController::ArenaPositionsData::Positions() const {
    const PositionPairHolder* holder = positions.Get();
    return holder != nullptr ? holder->positions : NoPositions();
}

const std::vector<WallLayoutData>& KickPositionController::ArenaPositionsData::LayoutData() const {
    const PositionPairHolder* holder = positions.Get();
    // Both the holder and its container may be unset, and either case gives the shared empty list.
    return holder != nullptr && holder->layoutsContainer ? holder->layoutsContainer->LayoutData()
                                                         : NoLayouts();
}

std::string KickPositionController::ArenaPositionsData::Name() const {
    const PositionPairHolder* holder = positions.Get();
    return holder != nullptr ? holder->gameObject()->name() : std::string();
}

KickPositionController::ArenaPositionsModel
KickPositionController::ArenaPositionsModel::CreateFromLocalSerializedData(const ArenaPositionsData& data) {
    ArenaPositionsModel model;
    // The lists are copied, so the match can work on its model without changing the scene's
    // holder.
    model.Positions = data.Positions();
    model.LayoutData = data.LayoutData();
    model.MinRoundsWithWall = data.DefaultMinRoundsWithWallDefault();
    model.MaxRoundsWithWall = data.DefaultMaxRoundsWithWall();
    return model;
}

KickPositionController::ArenaPositionsModel
KickPositionController::ArenaPositionsModel::CreateFromServerModel(
    const std::vector<PositionPair>& allPositions, const WallLayoutsContainer::List& containers,
    const WallAndPositionLayout& serverModel, const engine::Transform* goalCenter) {
    ArenaPositionsModel model;
    for (const PositionPair& pair : allPositions) {
        const float distance = pair.GetDistanceFromGoal(goalCenter);
        // With a band of 18 to 25, spots at 18.0 and 25.0 stay and one at 25.1 goes. A band that
        // fits no spot leaves Positions empty, which SelectPositions handles.
        if (distance >= static_cast<float>(serverModel.minDistance) &&
            distance <= static_cast<float>(serverModel.maxDistance))
            model.Positions.push_back(pair);
    }
    std::shared_ptr<const WallLayoutsContainer> container =
        WallLayoutsContainer::Find(containers, serverModel.wallLayoutName);
    // An unknown layout name falls back to the first container. That entry may itself be null,
    // hence the second test before its layouts are read; the list then stays empty.
    if (!container && !containers.empty()) container = containers.front();
    if (container) model.LayoutData = container->LayoutData();
    model.MinRoundsWithWall = serverModel.minRoundsWithWall;
    model.MaxRoundsWithWall = serverModel.maxRoundsWithWall;
    return model;
}

const std::vector<WallLayoutData>& KickPositionController::LayoutData() const {
    return selectedPositionData ? selectedPositionData->LayoutData : NoLayouts();
}

// ---------------------------------------------------------------- selection

void KickPositionController::Start() {
    StartRoutine(WaitForArenaThenSelect());
}

engine::Routine KickPositionController::WaitForArenaThenSelect() {
    // The spots depend on the match, so the selection also waits for the model's hand-over when the scene
    // plays one (an initialiser without a model yet); a scene without an initialiser plays none.
    const engine::WaitUntil ready{[] {
        // Without a transition manager the condition stays false, so the routine keeps waiting and
        // the selection is left to whoever calls SelectPositions directly.
        const SceneTransitionManager* transitions = SceneTransitionManager::instance();
        if (transitions == nullptr || transitions->ArenaLoadingState() != ArenaLoadingState::Loaded)
            return false;
        const Initialiser* initialiser = Initialiser::instance();
        // The simulation needs no match model, so it must not wait for one.
        return initialiser == nullptr || initialiser->endlessKickSimulation || initialiser->gameModeData;
    }};
    co_await ready;
    // This does nothing if the first turn or another caller has already made the selection.
    SelectPositions();
}

std::optional<KickPositionController::ArenaPositionsModel> KickPositionController::ModelForMatch(
    const GameModeData* model) const {
    // The simulation is tested before the model, so it gets the set of all spots whatever the mode
    // is and even without a model.
    const Initialiser* initialiser = Initialiser::instance();
    if (initialiser != nullptr && initialiser->endlessKickSimulation)
        return ArenaPositionsModel::CreateFromLocalSerializedData(allPositionsModel);
    if (model == nullptr) return ArenaPositionsModel::CreateFromLocalSerializedData(tournamentPositionData);
    switch (model->GameMode()) {
        case GameModeType::FreeKicks: {
            const auto* freeKicks = dynamic_cast<const FreeKicksGameModeData*>(model);
            const std::string leagueId =
                freeKicks && freeKicks->LeagueId ? *freeKicks->LeagueId : std::string();
            const WallAndPositionLayout* layout = LeagueLayout(leagueId);
            if (layout == nullptr) {
                engine::Log::Warning("KickPositionController: league \"" + leagueId +
                                     "\" has no wall and position layout");
                // An empty result is no dead end: SelectPositions answers it with the tournament
                // spots.
                return std::nullopt;
            }
            // A league match starts from the full set of spots and narrows it to the league's
            // distance band, unlike the other modes, which take a scene set whole.
            return ArenaPositionsModel::CreateFromServerModel(allPositionsModel.Positions(),
                                                              wallLayoutsContainers, *layout, GoalCenter());
        }
        case GameModeType::IntroMatch:
            return ArenaPositionsModel::CreateFromLocalSerializedData(introPositionData);
        case GameModeType::Minigame_GoalSize:
            return ArenaPositionsModel::CreateFromLocalSerializedData(minigameCurvePositions);
        case GameModeType::Minigame_JustShooting:
            return ArenaPositionsModel::CreateFromLocalSerializedData(allPositionsModel);
        default:
            return ArenaPositionsModel::CreateFromLocalSerializedData(tournamentPositionData);
    }
}

// The choice is final for this object. A call made while no match model is available settles on
// the tournament set (or on all spots in the simulation), and a model that arrives later does not
// change it.
void KickPositionController::SelectPositions() {
    if (positionsSelected_) return;
    positionsSelected_ = true;
    std::optional<ArenaPositionsModel> selected = ModelForMatch(MatchStreams::CurrentModel());
    // A league without a layout, or a band that keeps no spot, would leave the match without a turn.
    if (!selected || selected->Positions.empty()) {
        engine::Log::Warning(std::string("KickPositionController: ") +
                             (selected ? "the distance band keeps no spot" : "no spot set for the match") +
                             "; playing the tournament spots");
        // The replacement is a whole set, so the wall layouts and wall-round numbers also come
        // from the tournament data and fit its spots.
        selected = ArenaPositionsModel::CreateFromLocalSerializedData(tournamentPositionData);
    }
    if (selected->Positions.empty())
        engine::Log::Error("KickPositionController: the scene has no kick spots");
    selectedPositionData = std::move(selected);
    playedPositionsHistory.clear();
    // Only this copy is shuffled and used up. The selected set keeps its own order, which
    // GetPositionByIndexForFtue relies on.
    activeMatchPositions = selectedPositionData->Positions;
    SceneObjectExtensions::Shuffle(Spots(), activeMatchPositions);
    // The order runs from strict to loose, because GetNextPosition tries the levels in turn and
    // stops at the first that fits.
    differenceParameters = {majorDifference, mediumDifference, minorDifference};
}

engine::RandomSource& KickPositionController::Spots() {
    return MatchStreams::Of(MatchRandomStream::Spots, fallbackSpots_);
}

// ---------------------------------------------------------------- handing out

std::optional<PositionPair> KickPositionController::GetNextPosition() {
    SelectPositions();
    // Once the active list is used up, spots repeat: one of those already played is drawn at
    // random, and it can be the one just played.
    if (activeMatchPositions.empty()) {
        if (playedPositionsHistory.empty()) {
            engine::Log::Error("KickPositionController: no kick spot to hand out");
            return std::nullopt;
        }
        const int index = Spots().Range(0, static_cast<int>(playedPositionsHistory.size()));
        return playedPositionsHistory[static_cast<std::size_t>(index)];
    }
    // Index 0 stands for the first round and also when no level fits; as the list is shuffled, the
    // front spot is already a random one.
    std::size_t taken = 0;
    if (!playedPositionsHistory.empty()) {
        const PositionPair& previous = playedPositionsHistory.back();
        bool found = false;
        // Levels are the outer loop, so a clearly different spot late in the list beats a slightly
        // different one at its front. With the default levels and both spots on the other side,
        // spot 0 differing by 6 degrees and 2 m loses to spot 3 differing by 12 degrees and 5 m.
        // Without spot 3, spot 0 fails the first two levels and passes the third (5 degrees, 1 m).
        for (const DifferenceParameters& level : differenceParameters) {
            for (std::size_t i = 0; i < activeMatchPositions.size() && !found; ++i) {
                if (ArePositionPairsDifferent(previous, activeMatchPositions[i], level)) {
                    taken = i;
                    found = true;
                }
            }
            if (found) break;
        }
    }
    // The spot is copied out before the erase, which would destroy or overwrite the element in the
    // list.
    PositionPair pair = activeMatchPositions[taken];
    activeMatchPositions.erase(activeMatchPositions.begin() + static_cast<std::ptrdiff_t>(taken));
    // The new last entry is what the next round is compared with.
    playedPositionsHistory.push_back(pair);
    return pair;
}

std::optional<PositionPair> KickPositionController::GetLastPosition() const {
    if (playedPositionsHistory.empty()) return std::nullopt;
    return playedPositionsHistory.back();
}

std::optional<PositionPair> KickPositionController::GetPositionByIndexForFtue(int index) {
    SelectPositions();
    // Reading the selected set, not the active list, lets the same index be asked for repeatedly;
    // nothing is removed or entered in the history. The set is present because SelectPositions
    // fills it on every path.
    const std::vector<PositionPair>& spots = selectedPositionData->Positions;
    if (spots.empty()) return std::nullopt;
    if (index < 0 || static_cast<std::size_t>(index) >= spots.size()) {
        engine::Log::Warning("KickPositionController: the intro has no spot " + std::to_string(index) +
                             "; using its last one");
        // With 5 spots, index 7 gives spot 4 and index -1 gives spot 0.
        return index < 0 ? spots.front() : spots.back();
    }
    return spots[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- difference

KickPositionController::SpotMeasure KickPositionController::Measure(const PositionPair& pair) const {
    SpotMeasure measure;
    // The side is told by the world x of the ball node, not by its offset from the goal centre. A
    // pair without a ball node keeps x at 0 and so counts as central and on the positive side.
    if (const engine::Transform* ball = pair.KickPosition()) measure.x = ball->position().x;
    measure.angle = pair.GetAngleFromGoal(GoalCenter());
    measure.distance = pair.GetDistanceFromGoal(GoalCenter());
    return measure;
}

bool KickPositionController::ArePositionPairsDifferent(const PositionPair& oldPositionPair,
                                                       const PositionPair& newPositionPair,
                                                       const DifferenceParameters& parameters) const {
    return AreDifferent(Measure(oldPositionPair), Measure(newPositionPair), parameters);
}

// Three conditions must all hold: a change of side (or from central to wide), a large enough
// change of angle and a large enough change of distance.
bool KickPositionController::AreDifferent(const SpotMeasure& oldSpot, const SpotMeasure& newSpot,
                                          const DifferenceParameters& parameters) {
    // 0 counts as the positive side.
    const bool otherSide = (oldSpot.x < 0.0f) != (newSpot.x < 0.0f);
    // This lets a spot on the same side pass when play moves outwards, as from x 0.5 to x 12. It
    // works in that direction only: from 12 to 0.5 does not count.
    const bool centralToWide = std::fabs(oldSpot.x) < 1.0f && std::fabs(newSpot.x) > 10.0f;
    if (!otherSide && !centralToWide) return false;
    // Signs are dropped first, so mirrored spots at -20 and 20 degrees differ by 0 and fail, while
    // -20 and 31 differ by 11 and pass a limit of 10.
    const float angleDifference = std::fabs(std::fabs(oldSpot.angle) - std::fabs(newSpot.angle));
    if (!(angleDifference > static_cast<float>(parameters.angleDifference))) return false;
    const float distanceDifference = std::fabs(oldSpot.distance - newSpot.distance);
    // The distance limit is inclusive, unlike the angle limit: 20 m against 25 m passes a limit of
    // 5, but an angle difference of exactly 10 fails a limit of 10.
    return distanceDifference >= static_cast<float>(parameters.distanceDifference);
}
