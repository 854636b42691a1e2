/*
 * Takes a keeper through a shot: loads his model, resets him when the kick spot is chosen, decides
 * whether he can save, and plays the save or the failed attempt. The decision searches the
 * predicted ball path for a point some reaction can reach in time and hands its find to the action
 * routine. The step speed and reaction factor tie this together: the minigame callback sets them,
 * the search and the steps read them, and the action routine zeroes them when it finishes, so the
 * callback must come before the decision. Routine handles are kept so that a new shot can stop the
 * old one.
 */
#include "match/keeper/GoalKeeperController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/ball/BallPhysicsController.h"
#include "match/keeper/GoalKeeperComponents.h"
#include "match/keeper/IKCharUpdater.h"
#include "match/keeper/ReactionTransform.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/shot/GameplayCheats.h"
#include "match/sound/InGameSoundManager.h"

namespace {

using engine::Vector3;

// A listener of a gameplay event for as long as it lives. The action routine keeps its listeners in its
// own frame, so stopping the routine (the next shot, the scene's end) also removes them.
template <class... Ts>
class ScopedListener {
public:
    using Event = GenericVoidDelegate<Ts...>;

    // The object's own address is the key under which it registers and later unregisters, which is
    // why it cannot be copied. The event must outlive it.
    ScopedListener(Event& event, std::function<void(Ts...)> listener) : event_(&event) {
        event_->Register(Event::Callback::Keyed(this, std::move(listener)));
    }
    ~ScopedListener() { Stop(); }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

    // Can be called early; the destructor's second call then finds no event and does nothing.
    void Stop() {
        if (event_ == nullptr) return;
        // Only the key matters for the removal, so the function given here is an empty one.
        event_->Unregister(Event::Callback::Keyed(this, [](Ts...) {}));
        event_ = nullptr;
    }

private:
    Event* event_;
};

// Along the world x axis towards the target's side; none when the target lies straight ahead.
Vector3 SidewaysTowards(float fromX, float toX) {
    // From x 0.5 towards x -1 this gives (-1, 0, 0): a direction of length 1, whatever the
    // distance.
    const float dx = toX - fromX;
    return std::fabs(dx) > 1e-5f ? Vector3(engine::Mathf::Sign(dx), 0.0f, 0.0f) : Vector3::Zero();
}

// The time a reaction needs at a reaction factor; a factor of 0 (no skill value) never gets there.
float NeededTime(float reactionDuration, float factor) {
    // A 0.6 s reaction needs 1.2 s at factor 0.5 and 0.3 s at factor 2.
    return factor > 0.0f ? reactionDuration / factor : std::numeric_limits<float>::infinity();
}

void StopIfRunning(engine::Behaviour& owner, engine::RoutineHandle& handle) {
    if (handle.IsRunning()) owner.StopRoutine(handle);
    // Cleared even if the routine had already ended, so that no handle to a finished routine is
    // kept.
    handle = {};
}

}  // namespace

// ---------------------------------------------------------------- creation and loading

void GoalKeeperController::OnAwake() {
    idleTriggerHash = engine::Animator::StringToHash(IdleName);
    readyHash = engine::Animator::StringToHash(ReadyName);
    reactionHash = engine::Animator::StringToHash(ReactionName);
    sideLeftHash = engine::Animator::StringToHash(SideStepLeftName);
    sideRightHash = engine::Animator::StringToHash(SideStepRightName);
    sideStepActiveHash = engine::Animator::StringToHash(SideStepActiveName);
    // The reactions are collected once; a marker added or switched on later is not picked up.
    allReactions = LoadReactionsArray();
}

void GoalKeeperController::Start() {
    const std::string id =
        isSimulation && !simSceneGoalkeeperOverride.empty() ? simSceneGoalkeeperOverride : GetGoalkeeperID();
    loading_ = StartRoutine(LoadKeeper(id, true));
}

void GoalKeeperController::OnEnable() {
    // This listener follows the enabled state, while the turn listeners stay from the model's load
    // until the object is destroyed.
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease
        .Register<&GoalKeeperController::OnGoalkeeperMinigameTriggered>(this);
}

void GoalKeeperController::OnDisable() {
    GlobalCallbacks::OnGoalkeeperMinigameSkillIncrease
        .Unregister<&GoalKeeperController::OnGoalkeeperMinigameTriggered>(this);
}

void GoalKeeperController::OnDestroy() {
    StopListeningToTurns();
}

std::vector<std::shared_ptr<GoalKeeperReaction>> GoalKeeperController::LoadReactionsArray() const {
    std::vector<std::shared_ptr<GoalKeeperReaction>> reactions;
    const engine::Transform* areas = reactionAreas.Get();
    if (areas == nullptr) return reactions;
    for (const ReactionTransform* marker : areas->gameObject()->GetComponentsInChildren<ReactionTransform>())
        if (marker->reaction && marker->reaction->Active) reactions.push_back(marker->reaction);
    // Highest priority first. The stable sort leaves equal priorities in the order they were
    // found, and the save search depends on this order because the first of equally ranked
    // reactions wins.
    std::stable_sort(reactions.begin(), reactions.end(),
                     [](const auto& a, const auto& b) { return a->Priority > b->Priority; });
    return reactions;
}

std::string GoalKeeperController::GetGoalkeeperID() {
    // A cheat selection above 0 beats the arena's keeper, and the default serves only when there
    // is no arena to ask.
    if (GameplayCheats::GoalKeeper::SelectedGoalkeeper > 0)
        return GameplayCheats::GoalKeeper::GetCurrentName();
    if (const SceneTransitionManager* transitions = SceneTransitionManager::instance())
        if (const ArenaData* arena = transitions->LastArena()) return arena->goalkeeperID;
    return DefaultGoalkeeperId;
}

engine::Routine GoalKeeperController::LoadKeeper(std::string id, bool listenToTurns) {
    CharacterLoadingManager* loader = CharacterLoadingManager::instance();
    if (loader == nullptr) {
        engine::Log::Error("GoalKeeperController: no character loader; the keeper takes no part");
        co_return;
    }
    engine::Task<CharacterLoadingManager::Template> loading = loader->LoadGoalKeeperAsync(id);
    // Loading spans frames. Until currentKeeper is set below, the model getters return null and a
    // shot is answered with no save.
    co_await loading;
    if (!loading.IsCompletedSuccessfully() || !loading.Result()) {
        engine::Log::Error("GoalKeeperController: the keeper model \"" + id +
                           "\" did not load; the keeper takes no part");
        co_return;
    }
    engine::GameObject* made = loading.Result()->Instantiate(transform());
    GoalKeeperComponents* keeper = made != nullptr ? made->GetComponent<GoalKeeperComponents>() : nullptr;
    if (keeper == nullptr) {
        engine::Log::Error("GoalKeeperController: the keeper model \"" + id +
                           "\" has no keeper components; the keeper takes no part");
        // An instance without keeper components is removed, so that no unusable model stays in the
        // scene.
        if (made != nullptr) engine::Destroy(made);
        co_return;
    }
    // Set before listening starts, because the turn set-up ignores a kick while there is no
    // keeper.
    currentKeeper = keeper;
    if (listenToTurns) ListenToTurns();
}

void GoalKeeperController::ListenToTurns() {
    // The flag keeps registering and unregistering in pairs, so repeated calls to either method
    // have no effect.
    if (listeningToTurns_) return;
    listeningToTurns_ = true;
    GameplayCallbacks::OnTrajectoryCreated.Register<&GoalKeeperController::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnPositionSelected.Register<&GoalKeeperController::OnKickInitialized>(this);
}

void GoalKeeperController::StopListeningToTurns() {
    if (!listeningToTurns_) return;
    listeningToTurns_ = false;
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&GoalKeeperController::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnPositionSelected.Unregister<&GoalKeeperController::OnKickInitialized>(this);
}

// ---------------------------------------------------------------- reads

GoalKeeperComponents* GoalKeeperController::CurrentKeeper() const {
    return currentKeeper.Get();
}

// Looked up afresh on each call, since the model may be gone after a wait. Null covers both a
// missing model and a model with no animator, so callers need only one test.
engine::Animator* GoalKeeperController::KeeperAnimator() const {
    const GoalKeeperComponents* keeper = currentKeeper.Get();
    return keeper != nullptr ? keeper->AnimatorReactions.Get() : nullptr;
}

IKCharUpdater* GoalKeeperController::KeeperIK() const {
    const GoalKeeperComponents* keeper = currentKeeper.Get();
    return keeper != nullptr ? keeper->IKUpdater.Get() : nullptr;
}

engine::Transform* GoalKeeperController::KeeperTransform() const {
    const GoalKeeperComponents* keeper = currentKeeper.Get();
    return keeper != nullptr ? keeper->transform() : nullptr;
}

GoalKeeperController::GameModeType GoalKeeperController::GameMode() const {
    // A simulation, like a scene whose initialiser has no mode data, counts as free kicks.
    if (isSimulation) return GameModeType::FreeKicks;
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser != nullptr && initialiser->gameModeData ? initialiser->gameModeData->GameMode()
                                                               : GameModeType::FreeKicks;
}

::IntroGameType GoalKeeperController::IntroGameType() const {
    if (isSimulation) return ::IntroGameType::None;
    const Initialiser* initialiser = Initialiser::instance();
    const auto* match = initialiser != nullptr
                            ? dynamic_cast<const FreeKicksGameModeData*>(initialiser->gameModeData.get())
                            : nullptr;
    return match != nullptr ? match->IntroGameType() : ::IntroGameType::None;
}

const FailureReaction* GoalKeeperController::GetFailureReaction(engine::Vector3 relativePosition) const {
    // The first active entry whose range fits wins, so the order of the table matters. The result
    // points into the table and is good only while the table is unchanged.
    for (const FailureReaction& failure : failureReactions)
        if (failure.IsActive && failure.IsPositionWithinRange(relativePosition)) return &failure;
    return nullptr;
}

// ---------------------------------------------------------------- skill

void GoalKeeperController::OnGoalkeeperMinigameTriggered(float increaseSkill) {
    // NaN compares false with both bounds of a clamp, and would spread through the powers below,
    // so it becomes 0 first.
    const float s = std::isnan(increaseSkill) ? 0.0f : engine::Mathf::Clamp01(increaseSkill);
    _gkMinigameResult = s;
    GoalKeeperComponents* keeper = currentKeeper.Get();
    const GoalKeeperSkills skills = keeper != nullptr ? keeper->SkillsConfig() : GoalKeeperSkills{};
    // A power, not a product: a result of 0 gives speed 1, a result of 1 gives the full skill
    // speed, and with a skill speed of 4 a result of 0.5 gives 2.
    _keeperStepSpeed = std::pow(skills.stepSpeedMps, s);
    // Runs from 0 at result 0 to the skill's factor at result 1, rising slowly at first. With a
    // factor of 3 and a result of 0.5, the inner power is about 0.406 and 4 to that power less 1
    // is about 0.76. A factor of 0 makes every reaction take forever, so nothing is saved.
    _keeperReactionFactor = std::pow(skills.exponentialFactorMinigame + 1.0f, std::pow(s, 1.3f)) - 1.0f;
}

// ---------------------------------------------------------------- turn set-up

void GoalKeeperController::OnKickInitialized(std::shared_ptr<KickEventData> kick) {
    if (!kick || !currentKeeper) return;
    // Choosing another spot before the last set-up has finished replaces it, so two set-ups never
    // move the keeper at once.
    StopIfRunning(*this, setUp_);
    setUp_ = StartRoutine(KickInitializedRoutine(std::move(kick)));
}

engine::Routine GoalKeeperController::KickInitializedRoutine(std::shared_ptr<KickEventData> kick) {
    // The hands and the gaze are released before the pose is reset, so that IK does not hold on to
    // the last shot's targets.
    if (IKCharUpdater* ik = KeeperIK()) {
        ik->SetIKActive(false);
        ik->SetLookAtActive(false, kick->kickPosition);
    }
    if (engine::Animator* animator = KeeperAnimator()) {
        animator->transform()->SetLocalPosition(Vector3::Zero());
        animator->SetInteger(reactionHash, 0);
        animator->SetTrigger(idleTriggerHash);
    }
    SetAnimationSpeed(1.0f, 0.0f);
    SetReactionAreaWithCurrentGkParent();

    // The rest runs a frame after the idle trigger was set. The routine owns its share of the
    // kick, so the data stays alive across the wait.
    co_await engine::NextFrame{};

    // This moves the controller, with the model as its child. Side steps move only the model, and
    // the reset below takes it back to the controller's origin. Without a given position the
    // controller stays where it was.
    if (kick->keeperPosition) transform()->SetPosition(*kick->keeperPosition);
    if (IKCharUpdater* ik = KeeperIK()) ik->SetLookAtActive(true, 0.25f);
    StopIfRunning(*this, rootReset_);
    rootReset_ = StartRoutine(ResetKeeperPositionRoutine(kick->kickPosition));
    SetAnimationSpeed(1.0f, 0.0f);
}

void GoalKeeperController::SetReactionAreaWithCurrentGkParent() {
    engine::Transform* areas = reactionAreas.Get();
    engine::Transform* model = KeeperTransform();
    if (areas == nullptr || model == nullptr) return;
    // As children of the model, the reach centres follow him as he steps. Their local offset is
    // set after the change of parent because it is measured from the new one.
    areas->SetParent(model, false);
    areas->SetLocalPosition({0.0f, 0.0f, reactionAreaOffsetZ});
    areas->SetLocalRotation(engine::Quaternion::Identity());
}

void GoalKeeperController::ResetKeeperPosition(engine::Vector3 kickPosition) {
    engine::Transform* model = KeeperTransform();
    if (model == nullptr) return;
    model->SetLocalPosition(Vector3::Zero());
    model->SetLocalRotation(engine::Quaternion::Identity());
    // Comes after the position is zeroed, since the direction to the kick spot depends on where
    // the model stands. It also turns the reach centres, which is why their world rotation is set
    // last.
    model->LookAt(kickPosition);
    if (engine::Transform* areas = reactionAreas.Get()) {
        areas->SetLocalPosition({0.0f, 0.0f, reactionAreaOffsetZ});
        // The reach centres keep one world orientation, facing the kick spots, however the model turns.
        areas->SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
}

engine::Routine GoalKeeperController::ResetKeeperPositionRoutine(engine::Vector3 kickPosition) {
    ResetKeeperPosition(kickPosition);
    // Checks at each frame's end and resets again until the sideways drift is under 0.001: a drift
    // of 0.02 means another reset, 0.0004 ends the routine. Only x is tested.
    while (true) {
        co_await engine::EndOfFrame{};
        const engine::Transform* model = KeeperTransform();
        // The animation's root motion can still carry the model off its spot.
        if (model == nullptr || std::fabs(model->localPosition().x) < 0.001f) co_return;
        ResetKeeperPosition(kickPosition);
    }
}

void GoalKeeperController::OnTrajectoryCreated(std::shared_ptr<KickEventData> /*kick*/) {
    // Only the ready pose and the gaze change here; whether he saves is decided in
    // StartGoalKeeperReactionAndWillHeSaveIt.
    if (engine::Animator* animator = KeeperAnimator()) animator->SetTrigger(readyHash);
    if (IKCharUpdater* ik = KeeperIK()) ik->SetLookAtActive(true, 0.5f);
}

void GoalKeeperController::SkipIntro() {
    if (engine::Animator* animator = KeeperAnimator()) animator->SetTrigger(idleTriggerHash);
}

// ---------------------------------------------------------------- the decision

void GoalKeeperController::StopKeeperRoutines() {
    // The skill values are left alone: by now they can already be those of the coming shot, and
    // clearing them here would cost him the save.
    for (engine::RoutineHandle* handle :
         {&setUp_, &rootReset_, &sideStep_, &action_, &lookBack_, &animationTimeRoutineRef})
        StopIfRunning(*this, *handle);
}

bool GoalKeeperController::StartGoalKeeperReactionAndWillHeSaveIt(std::shared_ptr<KickEventData> kick) {
    StopKeeperRoutines();
    if (!kick) return false;
    if (!currentKeeper) {
        engine::Log::Warning("GoalKeeperController: no keeper model; the shot goes unanswered");
        return false;
    }
    // A simulation feeds its fixed value through the same callback as the minigame. It has to
    // happen before the search, which reads the speed and factor it sets.
    if (isSimulation) OnGoalkeeperMinigameTriggered(simulationMinigameValue);

    std::optional<SimulatedGoalkeeperReactionData> save;
    // A kick that carries a wall hit is not searched at all, so it goes to the action routine
    // without a save.
    if (!kick->WallHitInfo)
        save = SimulateBallAheadForGoalkeeperReactions(kick->SpinePredictionsList,
                                                       kick->ballDestinationGatePlanePosition)
                   .best;
    // Read before the save is moved into the routine.
    const bool saves = save.has_value();
    action_ = StartRoutine(GoalKeeperActionRoutine(kick, std::move(save)));
    // A keeper who cannot act (his object is off) saves nothing.
    return saves && static_cast<bool>(action_);
}

GoalKeeperController::SaveSimulation GoalKeeperController::SimulateBallAheadForGoalkeeperReactions(
    const std::vector<SpinePrediction>& predictions, engine::Vector3 destination) const {
    // Tries each plan of the form "step until predicted point i, then react and meet the ball at a
    // later point j". Among the plans that fit in time and reach, the one with the lowest rank,
    // the reaction's distanceFromReactionArea, is kept. The search changes no state, so the same
    // inputs give the same answer.
    SaveSimulation result;
    const engine::Transform* model = KeeperTransform();
    if (model == nullptr) return result;
    const Vector3 keeper = model->position();
    const float v = _keeperStepSpeed;
    const bool highSkill = _gkMinigameResult >= HighSkillThreshold;

    // The reach centres do not move while the keeper thinks: read them once.
    const std::size_t n = predictions.size();
    // A reaction that passed the tests which do not depend on the step, with its values worked out
    // once, because the loops below visit it for every start point and direction.
    struct Usable {
        std::shared_ptr<const GoalKeeperReaction> reaction;
        Vector3 centre;
        float rank = 0.0f;
        // Seconds the reaction takes at the current reaction factor.
        float needed = 0.0f;
        std::vector<float> ballDistance;  // from the unmoved centre to each predicted point
        std::vector<std::size_t> near;    // the points some step of this shot could bring within reach
    };
    // A point farther from the unmoved centre than the reach plus the step is out of reach (the margin lies
    // far above rounding): only the others go to the exact test, in their order.
    constexpr float margin = 1e-3f;
    float latest = 0.0f;
    // The absolute value keeps the bound valid for points with a negative time too.
    for (const SpinePrediction& point : predictions) latest = std::max(latest, std::fabs(point.atTime));
    const float longestStep = std::fabs(v * latest);
    std::vector<Usable> usable;
    usable.reserve(allReactions.size());
    for (const std::shared_ptr<GoalKeeperReaction>& reaction : allReactions) {
        const engine::Transform* centre = reaction ? reaction->PointRelativeToKeeper.Get() : nullptr;
        // Reactions marked as high-skill are open only when the minigame result reaches the
        // threshold.
        if (centre == nullptr || (reaction->highSkillReaction && !highSkill)) continue;
        // Without a reaction factor no time is ever enough.
        const float needed = NeededTime(reaction->Success.reactionDuration, _keeperReactionFactor);
        if (!(needed < std::numeric_limits<float>::infinity())) continue;
        Usable u{reaction, centre->position(), reaction->distanceFromReactionArea(), needed, {}, {}};
        u.ballDistance.reserve(n);
        // By the triangle inequality a step brings a point closer by at most its own length. With
        // a reach of 1.0, a ball radius of 0.1 and a longest step of 1.6, a point beyond 2.501 can
        // be dropped for good.
        const float farthest = reaction->MaxDistance - ballRadius + longestStep + margin;
        for (std::size_t j = 0; j < n; ++j) {
            u.ballDistance.push_back((predictions[j].position - u.centre).magnitude());
            if (u.ballDistance.back() <= farthest) u.near.push_back(j);
        }
        // A reaction with no point in range is left out, which spares the main loops from visiting
        // it.
        if (!u.near.empty()) usable.push_back(std::move(u));
    }

    // The first direction is purely sideways; the second heads straight for the destination and so
    // can also move him along z. When the destination is where he stands both are zero, and the
    // search runs without steps.
    const Vector3 sideways = SidewaysTowards(keeper.x, destination.x);
    const Vector3 flat(destination.x - keeper.x, 0.0f, destination.z - keeper.z);
    const Vector3 direct = flat.magnitude() > 1e-5f ? flat.normalized() : Vector3::Zero();
    float bestRank = 0.0f;
    for (const Vector3& dir : {sideways, direct}) {
        for (std::size_t i = 0; i < n; ++i) {
            // The step begins at the kick and lasts until point i's time, so a first point at time
            // 0 means reacting from the spot.
            const float start = predictions[i].atTime;
            const float stepLength = v * start;
            const Vector3 stepped = dir * stepLength;
            for (const Usable& u : usable) {
                const Vector3 reach = u.centre + stepped;
                const float maxDistance = u.reaction->MaxDistance;
                // The same bound as before, now with this step's own length, so it is tighter than
                // the one that built the near list.
                const float farthest = maxDistance - ballRadius + std::fabs(stepLength) + margin;
                for (const std::size_t j : u.near) {
                    // Contact must come after the reaction starts; points up to and including i
                    // are already past.
                    if (j <= i) continue;
                    const float gap = predictions[j].atTime - start;
                    // From a start at 0.3 s to contact at 0.9 s there is 0.6 s. A 0.5 s reaction
                    // fits at factor 1, but at factor 0.8 it needs 0.625 s and is refused. An
                    // exact fit is refused as well.
                    if (!(gap - u.needed > 0.0f) || u.ballDistance[j] > farthest) continue;
                    // The whole ball must be inside the reach: with a reach of 1.0 and a radius of
                    // 0.1, its centre may be at most 0.9 away.
                    if (!((predictions[j].position - reach).magnitude() + ballRadius <= maxDistance))
                        continue;
                    // Counted before the ranks are compared, so plans that lose to a better one
                    // are included.
                    ++result.candidateCount;
                    // Among equally near reactions the first one found stays: the answer is the same on
                    // every run.
                    if (result.best && !(u.rank < bestRank)) continue;
                    bestRank = u.rank;
                    // Besides the two times this stores the reaction's duration over the gap, for
                    // instance 0.5 / 0.6, about 0.83, the share of the available time it fills.
                    result.best = SimulatedGoalkeeperReactionData{start,
                                                                  predictions[j].atTime,
                                                                  u.reaction->Success.reactionDuration / gap,
                                                                  predictions[i].position,
                                                                  u.reaction,
                                                                  dir};
                }
            }
        }
        // More than one sideways plan is enough. With none or one, the direct direction is
        // searched too, and its plans compete with the sideways one for the same best place.
        if (result.candidateCount > 1) break;
    }
    return result;
}

// ---------------------------------------------------------------- playing it out

engine::Routine GoalKeeperController::GoalKeeperActionRoutine(
    std::shared_ptr<KickEventData> kick, std::optional<SimulatedGoalkeeperReactionData> save) {
    // The listener refers to this flag in the routine's own frame. Being declared after it, the
    // listener is destroyed first, so the reference never outlives the flag.
    bool flightEnded = false;
    ScopedListener<std::shared_ptr<KickEventData>> reached(
        GameplayCallbacks::OnPredictionReached,
        [&flightEnded](std::shared_ptr<KickEventData>) { flightEnded = true; });
    // elapsed counts up from the kick and is compared with the moment of contact; timeToGoal
    // counts down to the goal plane.
    float elapsed = 0.0f;
    float timeToGoal = kick->TimeToGoalPlane;
    const Vector3 destination = kick->ballDestinationGatePlanePosition;
    const Vector3 kickPosition = kick->kickPosition;

    if (save && _keeperReactionFactor == 0.0f && !save->reaction->Catch) save.reset();

    if (save) {
        const GoalKeeperReaction& reaction = *save->reaction;
        const float duration = reaction.Success.reactionDuration;
        // Wait until what is left fits the reaction, so that it plays at its own pace where it can.
        float deflectionDuration = save->deflectionTime - save->startReactionTime;
        // Example: start 0.3 s, contact 0.9 s, reaction 0.5 s. The gap of 0.6 s means a wait of
        // about 0.1 s, then the 0.3 s step, which leaves the 0.5 s the reaction takes. The wait
        // comes before the step, so he steps later than the search assumed but still for the same
        // time.
        while (deflectionDuration > duration) {
            co_await engine::EndOfFrame{};
            const float dt = engine::Time::deltaTime();
            deflectionDuration -= dt;
            timeToGoal -= dt;
            elapsed += dt;
        }
        if (save->startReactionTime > 0.0f) {
            co_await StepPass(kick, save->startReactionTime, save->stepDir);
            // Both clocks move on by the planned step time, not by the frame times StepPass
            // measured.
            elapsed += save->startReactionTime;
            timeToGoal -= save->startReactionTime;
        }

        BallPhysicsController* ball = kick->ballPhysicsController().Get();
        // The hand is named before contact, because the catch itself is reported to the ball only
        // after the wait below.
        if (reaction.Catch && ball != nullptr && currentKeeper)
            ball->SetReadyForCatch(currentKeeper->CatchParentRight.Get());
        // The step left him turned to the kick spot; the reaction is played facing the world
        // origin.
        if (engine::Transform* model = KeeperTransform()) model->LookAt(Vector3::Zero());
        IKCharUpdater* ik = KeeperIK();
        // The hands do not follow the ball once its DummyWallHit is set.
        if (reaction.EnableHandsIK && ik != nullptr && !(ball != nullptr && ball->DummyWallHit)) {
            if (reaction.UseDirectionForIK)
                ik->SetSmoothSpeedMultiplier(IKSpeedFastAction);
            else
                ik->ResetSmoothSpeedMultiplier();
            engine::Transform* visual = ball != nullptr ? ball->BallTransform() : nullptr;
            // Targets and weights are set before IK is switched on, so that it starts with this
            // shot's values and not the last one's.
            ik->SetIKGoal(engine::AvatarIKGoal::LeftHand, visual);
            ik->SetIKGoal(engine::AvatarIKGoal::RightHand, visual);
            ik->leftHand.PositionWeight = reaction.IKLeftHandPositionWeight;
            ik->rightHand.PositionWeight = reaction.IKRightHandPositionWeight;
            ik->leftHand.RotationWeight = reaction.LeftHandRotationWeight;
            ik->rightHand.RotationWeight = reaction.RightHandRotationWeight;
            ik->SetIKActive(true);
        }
        if (engine::Animator* animator = KeeperAnimator()) {
            animator->SetInteger(reactionHash, reaction.Success.AnimationParamValue);
            // A reaction left less time than it takes plays faster; the guard keeps the speed finite.
            animator->SetSpeed(duration / std::max(deflectionDuration, 1e-3f));
        }
        if (reaction.playGruntSound) PlayGrunt();

        // The end of the flight also ends the wait, so he is not left waiting for a contact time
        // that comes after it.
        while (!(elapsed >= save->deflectionTime || flightEnded)) {
            co_await engine::EndOfFrame{};
            elapsed += engine::Time::deltaTime();
        }

        ResetIk();
        // Fetched again, because frames have passed and the ball may be gone.
        ball = kick->ballPhysicsController().Get();
        if (reaction.Catch) {
            if (ball != nullptr) ball->OnBallCatchedByGoalkeeper();
            GameplayCallbacks::OnGoalkeeperCatchedBall.NotifyAction();
        } else {
            if (ball != nullptr) ball->OnBallHitByGoalKeeper();
            GameplayCallbacks::OnGoalKeeperHitBall.NotifyAction(kick);
        }
    } else {
        BallPhysicsController* ball = kick->ballPhysicsController().Get();
        if (kick->lastPositionResolve == PositionResolve::Undefined && ball != nullptr)
            ball->DisableKinematicMovement();
        const FailureReaction* match = nullptr;
        if (const engine::Transform* model = KeeperTransform()) {
            // The failure ranges are relative to the keeper, so the destination is brought into
            // his local space first. If no range holds it, the point halfway is tried: a ball 4 to
            // the side misses a range of 1 to 3, but its half, 2, falls inside, and he still makes
            // an attempt.
            const Vector3 local = model->InverseTransformPoint(destination);
            match = GetFailureReaction(local);
            if (match == nullptr) match = GetFailureReaction(local * 0.5f);
        }
        if (match != nullptr) {
            // A copy: the table is scene data and this runs across frames.
            const FailureReaction failure = *match;
            const float duration = failure.Reaction.reactionDuration;
            // The wall's touch counts once the ball has had time to bounce off it.
            auto wallHit = std::make_shared<bool>(false);
            std::vector<engine::RoutineHandle> wallDelays;
            ScopedListener<> wall(GameplayCallbacks::OnBallHitWall, [this, wallHit, &wallDelays] {
                wallDelays.push_back(
                    StartRoutine(CoroutineUtils::DelayedExpression(0.35f, [wallHit] { *wallHit = true; })));
            });

            const engine::Transform* model = KeeperTransform();
            const Vector3 dir = SidewaysTowards(model != nullptr ? model->position().x : 0.0f, destination.x);
            // He steps for whatever time the reaction does not need: with 1.2 s to the goal and a
            // 0.7 s reaction, 0.5 s. A remainder no longer than one frame brings no step.
            const float stepTime = timeToGoal - duration;
            if (stepTime > engine::Time::deltaTime()) co_await StepPass(kick, stepTime, dir);
            timeToGoal -= duration;
            elapsed += duration;

            wall.Stop();
            // Delays still running are dropped, so a touch in the last 0.35 s of the step does not
            // count and he dives as if there had been none.
            for (engine::RoutineHandle& delay : wallDelays) StopIfRunning(*this, delay);
            if (*wallHit) {
                // After a counted wall touch he returns to idle and makes no dive.
                if (engine::Animator* animator = KeeperAnimator()) animator->SetTrigger(idleTriggerHash);
            } else {
                if (engine::Transform* turned = KeeperTransform()) turned->LookAt(Vector3::Zero());
                if (IKCharUpdater* ik = KeeperIK()) ik->SetLookAtActive(true);
                if (failure.playGruntSound) PlayGrunt();
                SetAnimationSpeed(1.0f, 0.0f);
                if (engine::Animator* animator = KeeperAnimator())
                    animator->SetInteger(reactionHash, failure.Reaction.AnimationParamValue);
                // Without a skill value this lasts until the flight ends.
                const float limit = NeededTime(duration, _keeperReactionFactor);
                float waited = 0.0f;
                // A 0.7 s reaction at factor 0.5 is held for up to 1.4 s, in fixed steps. The
                // flight's end breaks it off, and this is the way out when the limit is infinite.
                while (waited <= limit && !flightEnded) {
                    co_await engine::NextFixedStep{};
                    waited += engine::Time::fixedDeltaTime();
                    timeToGoal -= engine::Time::fixedDeltaTime();
                }
            }
        }
    }

    StopIfRunning(*this, lookBack_);
    // A routine of its own, so the turn back to the kick spot can come after this one has ended;
    // StopKeeperRoutines cancels it for the next shot. The position is captured by value for the
    // same reason.
    lookBack_ = StartRoutine(CoroutineUtils::DelayedExpression(0.3f, [this, kickPosition] {
        if (engine::Transform* model = KeeperTransform()) model->LookAt(kickPosition);
    }));
    // Holds back the clean-up below until the ball is due at the goal plane or its flight is
    // reported over.
    while (timeToGoal > 0.0f && !flightEnded) {
        co_await engine::NextFixedStep{};
        timeToGoal -= engine::Time::fixedDeltaTime();
    }

    // The next shot needs a skill value of its own.
    _keeperStepSpeed = 0.0f;
    // Reached only when the routine runs to its end; one that is stopped midway skips this
    // clean-up.
    _keeperReactionFactor = 0.0f;
    engine::Time::SetTimeScale(1.0f);
    SetAnimationSpeed(1.0f, 0.0f);
    ResetIk();
    reached.Stop();
}

engine::Routine GoalKeeperController::StepPass(std::shared_ptr<KickEventData> kick, float stepDuration,
                                               engine::Vector3 stepDir) {
    // The side-step clip plays at the speed he moves, so a step speed of 2 doubles both the ground
    // covered and the clip's pace.
    SetAnimationSpeed(_keeperStepSpeed, 0.0f);
    if (engine::Animator* animator = KeeperAnimator()) {
        const engine::Transform* model = KeeperTransform();
        const bool right = model != nullptr && model->position().x < kick->ballDestinationGatePlanePosition.x;
        animator->SetTrigger(right ? sideRightHash : sideLeftHash);
        animator->SetBool(sideStepActiveHash, true);
    }
    float stepped = 0.0f;
    while (true) {
        const float dt = engine::Time::deltaTime();
        if (engine::Transform* model = KeeperTransform()) {
            // Speed times frame time keeps the distance independent of the frame rate. The facing
            // is renewed after each move because the direction to the kick spot changes with it.
            model->SetPosition(model->position() + stepDir * (_keeperStepSpeed * dt));
            model->LookAt(kick->kickPosition);
        }
        stepped += dt;
        // The test follows the move, so at least one frame of movement happens and the last may
        // run over: for 0.05 s at 0.02 s a frame he moves three times, covering 0.06 s.
        if (!(stepped < stepDuration)) break;
        co_await engine::EndOfFrame{};
    }
    if (engine::Animator* animator = KeeperAnimator()) {
        animator->SetTrigger(readyHash);
        animator->SetBool(sideStepActiveHash, false);
    }
    SetAnimationSpeed(1.0f, 0.0f);
}

void GoalKeeperController::ResetIk() {
    IKCharUpdater* ik = KeeperIK();
    if (ik == nullptr) return;
    // The hands are let go by zero weights while IK itself stays on; the next turn's set-up is
    // what switches it off.
    ik->SetSmoothSpeedMultiplier(IKSpeedOnDisable);
    for (IKGoalToObjectMap* hand : {&ik->leftHand, &ik->rightHand}) {
        hand->PositionWeight = 0.0f;
        hand->RotationWeight = 0.0f;
    }
    ik->SetLookAtActive(true, 0.15f);
}

void GoalKeeperController::PlayGrunt() const {
    if (InGameSoundManager* sounds = InGameSoundManager::instance()) sounds->PlayGoalKeeperGruntSound();
}

// ---------------------------------------------------------------- animator speed and side steps

void GoalKeeperController::SetAnimationSpeed(float targetAnimationSpeed, float duration) {
    // A ramp still running would overwrite the new speed at its next frame, so it is stopped
    // first.
    StopIfRunning(*this, animationTimeRoutineRef);
    engine::Animator* animator = KeeperAnimator();
    if (animator == nullptr) return;
    // A duration of 0, or one no longer than a frame, takes effect at once, without a routine.
    if (duration <= engine::Time::deltaTime()) {
        animator->SetSpeed(targetAnimationSpeed);
        return;
    }
    animationTimeRoutineRef = StartRoutine(AnimationSpeedRoutine(targetAnimationSpeed, duration));
}

engine::Routine GoalKeeperController::AnimationSpeedRoutine(float targetAnimationSpeed, float duration) {
    const engine::Animator* first = KeeperAnimator();
    // The ramp starts from the speed in force now: from 1 to 2 over 0.5 s it passes 1.5 after 0.25
    // s.
    const float from = first != nullptr ? first->speed() : 1.0f;
    float t = 0.0f;
    while (t < duration) {
        co_await engine::EndOfFrame{};
        t += engine::Time::deltaTime();
        if (engine::Animator* animator = KeeperAnimator())
            animator->SetSpeed(engine::Mathf::Lerp(from, targetAnimationSpeed, t / duration));
    }
    // The last frame can overshoot the duration, so the exact target is set at the end.
    if (engine::Animator* animator = KeeperAnimator()) animator->SetSpeed(targetAnimationSpeed);
}

void GoalKeeperController::ShowReaction(int reaction, float /*reactionImpactTimer*/, float scaleAnimSpeed) {
    // Plays the reaction directly, with no search and no ball. The number stays set until another
    // call changes it.
    if (engine::Animator* animator = KeeperAnimator()) animator->SetInteger(reactionHash, reaction);
    SetAnimationSpeed(scaleAnimSpeed, 0.0f);
}

void GoalKeeperController::SideStepLeft() {
    // A request during a running step is ignored, not queued, so two steps never move the model at
    // once.
    if (!sideStep_.IsRunning() && currentKeeper) sideStep_ = StartRoutine(SideStepRoutine(-1));
}

void GoalKeeperController::SideStepRight() {
    if (!sideStep_.IsRunning() && currentKeeper) sideStep_ = StartRoutine(SideStepRoutine(1));
}

engine::Routine GoalKeeperController::SideStepRoutine(int stepsCount) {
    constexpr float stepSeconds = 0.5f;
    // The sign gives the side and the size the number of steps: -2 is two steps to the left, and 0
    // does nothing.
    const float side = stepsCount > 0 ? 1.0f : -1.0f;
    for (int step = 0; step < std::abs(stepsCount); ++step) {
        if (engine::Animator* animator = KeeperAnimator())
            animator->SetTrigger(stepsCount > 0 ? sideRightHash : sideLeftHash);
        const engine::Transform* model = KeeperTransform();
        if (model == nullptr) co_return;
        // Read anew for each step, so every step starts from where the last one ended.
        const Vector3 from = model->localPosition();
        const Vector3 to = from + Vector3(side, 0.0f, 0.0f);
        float e = 0.0f;
        // Doubling the time maps the half second onto 0 to 1: after 0.25 s he is half a unit over.
        while (e < stepSeconds) {
            if (engine::Transform* moved = KeeperTransform())
                moved->SetLocalPosition(Vector3::Lerp(from, to, engine::Mathf::Clamp01(2.0f * e)));
            co_await engine::NextFrame{};
            e += engine::Time::deltaTime();
        }
        // The step ends a whole unit over, whatever the frame times were.
        if (engine::Transform* moved = KeeperTransform()) moved->SetLocalPosition(to);
    }
}
