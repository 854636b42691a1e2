/*
 * Chooses the wall rounds of a match and puts up the wall for each selected kick position.
 * AllowWallDuringMatch fills RoundsWithWall and then sets isInitialized, which lets the waiting
 * routine register SetWall for the position event. Each event measures the kick, places the root,
 * picks a size, shows its elements and switches some off by the round's pattern. The simulation
 * goes through the same steps, but wallActiveFromSimulation changes where the patterns come from.
 * The active state of the element objects is the only record of the wall that stands.
 */
#include "match/field/WallController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "match/MatchMetaLinks.h"
#include "match/field/DummyWallBehavior.h"
#include "match/field/GatesController.h"
#include "match/field/KickPositionController.h"
#include "match/field/MatchStreams.h"
#include "match/field/PositionPair.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"

namespace {

// SetWall is overloaded, so the cast picks the event version. Register and Unregister share this
// constant and therefore name the same handler.
constexpr auto kSetWallHandler =
    static_cast<void (WallController::*)(std::shared_ptr<KickEventData>)>(&WallController::SetWall);

// layoutData returns a reference, so the empty result needs static lifetime.
const std::vector<WallLayoutData>& NoLayouts() {
    static const std::vector<WallLayoutData> none;
    return none;
}

}  // namespace

void WallController::Awake() {
    HideAll();
}

void WallController::OnEnable() {
    if (!subscribed_) StartRoutine(SubscribeOnceInitialized());
}

void WallController::OnDisable() {
    if (subscribed_) GameplayCallbacks::OnPositionSelected.Unregister<kSetWallHandler>(this);
    subscribed_ = false;
}

engine::Routine WallController::SubscribeOnceInitialized() {
    const engine::WaitUntil initialized{[this] { return isInitialized; }};
    co_await initialized;
    // Tested again after the wait, because a repeated OnEnable before initialisation starts
    // another routine and the handler could otherwise be registered twice.
    if (IsWallAllowedDuringMatch && !subscribed_) {
        GameplayCallbacks::OnPositionSelected.Register<kSetWallHandler>(this);
        subscribed_ = true;
    }
}

engine::RandomSource& WallController::Wall() {
    return MatchStreams::Of(MatchRandomStream::Wall, fallbackWall_);
}

// ---------------------------------------------------------------- wall rounds

void WallController::AllowWallDuringMatch(bool allow, GameModeType gameModeType) {
    gameMode = gameModeType;
    IsWallAllowedDuringMatch = allow;
    // Leaving here does not set isInitialized, so a routine still waiting on it does not go on to
    // subscribe.
    if (!allow) return;
    layoutsLimit = KickPositionController::WallElementsLimit;
    KickPositionController* positions = kickPositionController.Get();
    // The rounds come from the spot set, which must be chosen first.
    if (positions != nullptr) positions->SelectPositions();
    RoundsWithWall.clear();
    const MatchMetaLinks& links = MatchMetaLinks::Current();
    if (gameMode == GameModeType::IntroMatch && links.TutorialManagerExists() &&
        links.ShouldPlayIntroMatch()) {
        RoundsWithWall.push_back(introWallRound);
    } else if (positions != nullptr) {
        const int maxRounds = std::min(positions->MaxRoundsWithWall(), MaxRegulationRounds);
        if (maxRounds >= 1) {
            // std::clamp needs its lower bound not above its upper one, which the check for at
            // least one round guarantees.
            const int minRounds = std::clamp(positions->MinRoundsWithWall(), 0, maxRounds);
            engine::RandomSource& random = Wall();
            // The upper bound of Range is exclusive, hence the + 1: limits of 1 and 3 can give 1,
            // 2 or 3.
            const int count = random.Range(minRounds, maxRounds + 1);
            std::vector<std::pair<float, int>> keyed;
            // Shuffles the rounds by random keys, which makes the chosen ones distinct. Keys 0.7,
            // 0.2, 0.9, 0.4, 0.5 with a count of 2 give rounds 2 and 4. Five keys are drawn
            // whatever the count, so the number of draws taken from the stream here does not
            // depend on it.
            for (int round = 1; round <= MaxRegulationRounds; ++round)
                keyed.emplace_back(random.value(), round);
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (int i = 0; i < count; ++i)
                RoundsWithWall.push_back(keyed[static_cast<std::size_t>(i)].second);
        }
    }
    // Set last, since it releases the subscription, which relies on the permission and rounds
    // being settled.
    isInitialized = true;
}

bool WallController::IsWallRound(int round) const {
    if (wallActiveFromSimulation) return true;
    return std::find(RoundsWithWall.begin(), RoundsWithWall.end(), round) != RoundsWithWall.end();
}

// ---------------------------------------------------------------- showing the wall

const std::vector<WallLayoutData>& WallController::layoutData() const {
    const KickPositionController* positions = kickPositionController.Get();
    if (positions == nullptr) return NoLayouts();
    return wallActiveFromSimulation ? positions->DebugLayoutData() : positions->LayoutData();
}

const engine::Transform* WallController::GoalCenter() const {
    if (const GatesController* gates = GatesController::instance())
        if (const engine::Transform* center = gates->Center()) return center;
    const KickPositionController* positions = kickPositionController.Get();
    return positions != nullptr ? positions->GoalCenter() : nullptr;
}

std::pair<float, float> WallController::MeasureKick(engine::Vector3 kick) const {
    const engine::Transform* center = GoalCenter();
    // Without a goal centre the kick is measured against the world origin and the default forward,
    // so a size can still be worked out.
    const engine::Vector3 goal = center != nullptr ? center->position() : engine::Vector3::Zero();
    const engine::Vector3 forward = center != nullptr ? center->forward() : engine::Vector3::Forward();
    return {engine::Vector3::Distance(kick, goal), PositionPair::UnsignedAngle(forward, kick, goal)};
}

void WallController::SetWall(std::shared_ptr<KickEventData> kickEventData) {
    // The wall position in the event decides whether a wall appears; IsWallRound is not consulted
    // here.
    if (!kickEventData || !kickEventData->wallPosition) {
        HideAll();
        return;
    }
    const engine::Vector3 kick = kickEventData->kickPosition;
    const auto [distance, angle] = MeasureKick(kick);
    PlaceWall(*kickEventData->wallPosition, kick);
    // The intro match shows its fixed size with all elements standing, and takes no pattern and no
    // random draw.
    if (gameMode == GameModeType::IntroMatch) {
        ShowSize(introLayout);
        return;
    }
    SetWall(distance, angle, kickEventData->roundIdx);
}

// With 7 sizes, a limit of 6 and the default steps, a kick at 18 metres and 30 degrees gives 6 - 2
// - 2 = 2. At 10 metres straight on, the distance term is -2, so 8 is held to 6. A step of zero or
// less switches its term off.
int WallController::WallSizeIndex(float distance, float angle) const {
    const int sizes = static_cast<int>(layouts.size());
    const int d = ReduceDistanceStep > 0.0f
                      ? engine::Mathf::RoundToInt((distance - MinWallDistance) / ReduceDistanceStep)
                      : 0;
    const int a = ReduceAngleStep > 0.0f ? engine::Mathf::RoundToInt(angle / ReduceAngleStep) : 0;
    const int index = std::clamp((sizes - 1) - d - a, 0, layoutsLimit);
    // With no sizes at all this still returns 0, which is not a valid index, so callers check for
    // empty layouts before using it.
    return std::min(index, std::max(sizes - 1, 0));
}

void WallController::SetWall(float distance, float angle, int roundIndex) {
    if (layouts.empty()) {
        engine::Log::Warning("WallController: the scene gives no wall sizes");
        HideAll();
        return;
    }
    const int index = WallSizeIndex(distance, angle);
    // Has to precede ApplyPattern, which touches only the entries both lists have: this call hides
    // the other sizes' elements and leaves those beyond the pattern standing.
    ShowSize(index);
    // The pattern is kept by round but the size is worked out for each kick, so a later kick of
    // the round applies the stored pattern to its own size.
    auto chosen = roundSelectedWallLayouts.find(roundIndex);
    if (chosen == roundSelectedWallLayouts.end()) {
        const std::vector<WallLayoutData>& data = layoutData();
        std::optional<WallLayoutData::WallLayout> pattern;
        // The patterns come from the kick position controller and the sizes from this object, so
        // there may be fewer patterns than sizes.
        if (static_cast<std::size_t>(index) < data.size())
            pattern = data[static_cast<std::size_t>(index)].GetRandomLayout(Wall());
        if (!pattern) {
            // Without a pattern nobody knows who stands: no wall this turn.
            engine::Log::Warning("WallController: no standing pattern for wall size " +
                                 std::to_string(index) + "; the wall stays away");
            // Nothing is stored for the round in this case, so its next kick tries to draw a
            // pattern again.
            HideAll();
            return;
        }
        chosen = roundSelectedWallLayouts.emplace(roundIndex, std::move(*pattern)).first;
    }
    ApplyPattern(index, chosen->second);
}

void WallController::HideAll() {
    // Hiding goes through wallElementsAll alone, so an element of a size that is missing from this
    // list would stay visible.
    for (const engine::Ref<engine::GameObject>& element : wallElementsAll)
        if (element) element->SetActive(false);
}

void WallController::ShowSize(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= layouts.size()) {
        HideAll();
        return;
    }
    const std::vector<engine::Ref<engine::GameObject>>& shown =
        layouts[static_cast<std::size_t>(index)].elements;
    for (const engine::Ref<engine::GameObject>& element : wallElementsAll) {
        if (!element) continue;
        element->SetActive(std::find(shown.begin(), shown.end(), element) != shown.end());
    }
}

void WallController::ApplyPattern(int index, const WallLayoutData::WallLayout& pattern) {
    // The index is not checked here; callers must have ruled out empty layouts and taken it from
    // WallSizeIndex.
    const std::vector<engine::Ref<engine::GameObject>>& elements =
        layouts[static_cast<std::size_t>(index)].elements;
    const std::size_t common = std::min(elements.size(), pattern.ElementsState.size());
    for (std::size_t i = 0; i < common; ++i)
        if (elements[i]) elements[i]->SetActive(pattern.ElementsState[i]);
}

void WallController::PlaceWall(engine::Vector3 wallPosition, engine::Vector3 ballPosition) {
    engine::Transform* root = wallRoot.Get();
    if (root == nullptr) return;
    root->SetPosition(wallPosition);
    // Aiming at the ball's x and z but at the wall's own height keeps the wall from tilting
    // towards the ball.
    const engine::Vector3 facing{ballPosition.x, wallPosition.y, ballPosition.z};
    // A ball straight above or below the node leaves no direction to face, so the wall keeps its
    // rotation. The limit is a squared length, equal to a distance of 0.00001.
    if ((facing - wallPosition).sqrMagnitude() > 1e-10f) root->LookAt(facing);
}

float WallController::GetWallPosX() const {
    const engine::Transform* root = wallRoot.Get();
    return root != nullptr ? root->position().x : 0.0f;
}

int WallController::GetActiveWallElementsCount() const {
    int count = 0;
    // An element that is switched on under an inactive parent does not count as standing.
    for (const engine::Ref<engine::GameObject>& element : wallElementsAll)
        if (element && element->activeInHierarchy()) ++count;
    return count;
}

bool WallController::IsWallActive() const {
    return GetActiveWallElementsCount() > 0;
}

// ---------------------------------------------------------------- simulation

void WallController::SetWallDebug(const PositionPair& spot) {
    // Set before the patterns are fetched, because layoutData reads it. It also makes IsWallRound
    // true for every round until DisableDebugWall, even if the spot turns out to lack a node.
    wallActiveFromSimulation = true;
    const engine::Transform* ball = spot.KickPosition();
    const engine::Transform* wall = spot.WallPosition();
    if (ball == nullptr || wall == nullptr) {
        engine::Log::Warning("WallController: the spot has no ball or wall node");
        return;
    }
    const auto [distance, angle] = MeasureKick(ball->position());
    PlaceWall(wall->position(), ball->position());
    if (layouts.empty()) return;
    const int index = WallSizeIndex(distance, angle);
    for (const engine::Ref<engine::GameObject>& element : wallElementsAll)
        if (element)
            if (DummyWallBehavior* dummy = element->GetComponent<DummyWallBehavior>())
                dummy->SetSimulationWall(true);
    ShowSize(index);
    const std::vector<WallLayoutData>& data = layoutData();
    // Unlike in a match turn, a missing pattern leaves the whole size standing.
    if (static_cast<std::size_t>(index) >= data.size()) return;
    // The pattern is not stored in roundSelectedWallLayouts, so the rounds keep theirs, but the
    // draw does advance the stream that match walls use.
    if (std::optional<WallLayoutData::WallLayout> pattern =
            data[static_cast<std::size_t>(index)].GetRandomLayout(Wall()))
        ApplyPattern(index, *pattern);
}

void WallController::DisableDebugWall() {
    HideAll();
    wallActiveFromSimulation = false;
}
