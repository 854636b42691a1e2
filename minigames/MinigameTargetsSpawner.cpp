/*
 * Keeps the level stocked with targets at random anchors, within limits on number, spacing and
 * time since the last despawn. OnEnable indexes the level's data by type, listens for shot events
 * and starts one endless routine per definition. Each routine tries a spawn per frame while no
 * shot blocks it, measuring with an inactive prototype before making the real target. The routines
 * share activeTargetElements, the elapsedTime clock and blockedDuringShot. RegisterTargetDespawn
 * takes a target off the list and destroys it after a delay.
 */
#include "minigames/MinigameTargetsSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "match/field/MatchStreams.h"
#include "match/model/GameplayCallbacks.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/TargetElement.h"

// Of two entries with the same type the first stays, since emplace does not overwrite. The false
// result then makes OnEnable stop before it registers handlers or starts spawning.
bool MinigameTargetsSpawner::PopulateDictionaries() {
    anchorSetsByType.clear();
    definitionsByType.clear();
    const MinigameTargetsLevel* targets = level.Get();
    if (targets == nullptr) {
        engine::Log::Error("MinigameTargetsSpawner: no level to spawn for");
        return false;
    }
    bool valid = true;
    for (const TargetAnchorSet& set : targets->spawnAnchorSets)
        if (!anchorSetsByType.emplace(set.type, set).second) {
            engine::Log::Error("MinigameTargetsSpawner: two anchor sets of one target type");
            valid = false;
        }
    for (const TargetTypeDefinition& definition : targets->targetDefinitions)
        if (!definitionsByType.emplace(definition.type, definition).second) {
            engine::Log::Error("MinigameTargetsSpawner: two definitions of one target type");
            valid = false;
        }
    return valid;
}

void MinigameTargetsSpawner::OnEnable() {
    MinigameTargetsLevel* targets = level.Get();
    if (!PopulateDictionaries() || targets == nullptr) return;
    GameplayCallbacks::OnTrajectoryCreated.Register<&MinigameTargetsSpawner::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnShotResult.Register<&MinigameTargetsSpawner::OnShotResult>(this);
    GameplayCallbacks::OnPositionSelected.Register<&MinigameTargetsSpawner::OnPositionSelected>(this);
    // The highest kind first, one frame apart.
    std::stable_sort(targets->targetDefinitions.begin(), targets->targetDefinitions.end(),
                     [](const TargetTypeDefinition& a, const TargetTypeDefinition& b) {
                         return static_cast<int>(a.type) > static_cast<int>(b.type);
                     });
    // Waits of 1, 2, 3 frames and so on give the highest type the first try at the places under
    // the shared total limit.
    int frames = 1;
    for (const TargetTypeDefinition& definition : targets->targetDefinitions)
        StartRoutine(SpawnRandomElementsOfType(definition, frames++));
}

void MinigameTargetsSpawner::OnDisable() {
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&MinigameTargetsSpawner::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnShotResult.Unregister<&MinigameTargetsSpawner::OnShotResult>(this);
    GameplayCallbacks::OnPositionSelected.Unregister<&MinigameTargetsSpawner::OnPositionSelected>(this);
}

void MinigameTargetsSpawner::Update() {
    // Clock for the respawn wait; lastDestroyed is a reading of it, so both must use the same time
    // base.
    elapsedTime += engine::Time::deltaTime();
}

// Holds back new targets once a trajectory exists; those already present stay.
void MinigameTargetsSpawner::OnTrajectoryCreated(std::shared_ptr<KickEventData>) {
    blockedDuringShot = true;
}

void MinigameTargetsSpawner::OnShotResult(const ShotResultData&) {
    blockedDuringShot = false;
}

// Also lifts the block, so a kick without a shot result holds up spawning no longer than until the
// next position is selected.
void MinigameTargetsSpawner::OnPositionSelected(std::shared_ptr<KickEventData>) {
    blockedDuringShot = false;
}

engine::RandomSource& MinigameTargetsSpawner::Anchors() {
    return MatchStreams::Of(MatchRandomStream::Targets, fallbackAnchors_);
}

int MinigameTargetsSpawner::CountOfType(TargetType type) const {
    int count = 0;
    for (const auto& target : activeTargetElements)
        if (const TargetElement* element = target.Get(); element && element->definition.type == type) ++count;
    return count;
}

// Gives one cached copy per type that serves for measuring in IsTargetFarEnough and never joins
// activeTargetElements. A cached reference whose object is gone is replaced by a new copy.
TargetElement* MinigameTargetsSpawner::Prototype(TargetType type) {
    if (auto found = prototypes_.find(type); found != prototypes_.end() && found->second)
        return found->second.Get();
    const auto definition = definitionsByType.find(type);
    if (definition == definitionsByType.end()) return nullptr;
    if (!prototypeHolder_) {
        engine::GameObject* holder = engine::GameObject::Create("TargetPrototypes", transform());
        holder->SetActive(false);
        prototypeHolder_ = holder->transform();
    }
    engine::GameObject* copy =
        engine::Templates::Instantiate(definition->second.elementPrefab, prototypeHolder_.Get());
    TargetElement* prototype = copy ? copy->GetComponent<TargetElement>() : nullptr;
    if (prototype == nullptr) {
        engine::Log::Error("MinigameTargetsSpawner: the template \"" + definition->second.elementPrefab +
                           "\" holds no target");
        return nullptr;
    }
    prototypes_[type] = prototype;
    return prototype;
}

// Takes the definition by value, so the routine keeps its own copy across the waits, whatever
// happens to the level's vector.
engine::Routine MinigameTargetsSpawner::SpawnRandomElementsOfType(TargetTypeDefinition definition,
                                                                  int framesToWait) {
    for (int i = 0; i < framesToWait; ++i) co_await engine::EndOfFrame{};
    const float wait = static_cast<float>(definition.waitTimeAfterDespawnInMs) / 1000.0f;
    while (true) {
        // The total limit counts targets of all types, the second limit just this one.
        // lastDestroyed is shared too: a despawn of one type delays the others, each by its own
        // wait. With a wait of 1500 ms and a despawn at 10.0, spawning can resume at 11.5.
        if (!blockedDuringShot &&
            static_cast<int>(activeTargetElements.size()) < definition.maxTotalTargets &&
            CountOfType(definition.type) < definition.maxTargetsOfType &&
            elapsedTime - lastDestroyed >= wait) {
            const auto set = anchorSetsByType.find(definition.type);
            TargetElement* prototype = Prototype(definition.type);
            const std::vector<TargetAnchor*> anchors =
                set != anchorSetsByType.end() ? set->second.SpawnAnchors() : std::vector<TargetAnchor*>{};
            if (!anchors.empty() && prototype != nullptr) {
                TargetAnchor* chosen = nullptr;
                // Draws with repetition, so an anchor can come up twice and a free one be missed.
                // Capping the tries keeps a crowded level from looping within one frame; a later
                // frame tries again.
                for (int attempt = 0; attempt < MaxSpawnTries && chosen == nullptr; ++attempt) {
                    TargetAnchor* candidate = anchors[static_cast<std::size_t>(
                        Anchors().Range(0, static_cast<int>(anchors.size())))];
                    if (IsTargetFarEnough(*candidate, *prototype)) chosen = candidate;
                }
                if (chosen != nullptr)
                    if (TargetElement* target = InstantiateTargetObject(definition, *chosen))
                        activeTargetElements.emplace_back(target);
            }
        }
        co_await engine::EndOfFrame{};
    }
}

// Touching counts as overlap: radii 1 and 2 at distance 3 give true.
bool MinigameTargetsSpawner::IsOverlapDiscs(engine::Vector3 c1, float r1, engine::Vector3 c2, float r2) {
    return engine::Vector3::Distance(c1, c2) <= r1 + r2;
}

// Shifts the points by c2 - reference, then looks for one closer than r1 to c1. Along one axis,
// with reference 0 and c2 10, a point at 1 moves to 11; a disc at 12 with radius 2 is 1 away, so
// it overlaps.
bool MinigameTargetsSpawner::IsOverlapDiscPolygon(const std::vector<engine::Ref<engine::Transform>>& points,
                                                  engine::Vector3 c1, float r1, engine::Vector3 c2,
                                                  engine::Vector3 reference) {
    for (const auto& point : points) {
        const engine::Transform* node = point.Get();
        if (node == nullptr) continue;
        if (engine::Vector3::Distance(node->position() + (c2 - reference), c1) < r1) return true;
    }
    return false;
}

// Compares all pairs of points on both trajectories without regard to time, so a candidate is
// refused even if the two targets would pass there at different moments. With no living targets it
// returns true.
bool MinigameTargetsSpawner::IsTargetFarEnough(const TargetAnchor& anchor,
                                               const TargetElement& prototype) const {
    const std::vector<engine::Vector3> candidatePath = anchor.GetTrajectory();
    const bool candidateOne = prototype.targetExtents.size() == 1;
    const float candidateRadius =
        prototype.targetExtents.empty() ? 0.0f : TargetElement::ExtentRadius(prototype.targetExtents.front());
    for (const auto& ref : activeTargetElements) {
        const TargetElement* present = ref.Get();
        if (present == nullptr) continue;
        const bool presentOne = present->targetExtents.size() == 1;
        const float presentRadius = present->targetExtents.empty()
                                        ? 0.0f
                                        : TargetElement::ExtentRadius(present->targetExtents.front());
        for (const engine::Vector3& p : present->GetTrajectory()) {
            for (const engine::Vector3& q : candidatePath) {
                bool overlap = false;
                // One extent means a disc, another count a set of points. Two of the same sort are
                // compared as discs, using the radius of the first extent or 0 without one; mixed
                // pairs test the disc against the other's points.
                if (presentOne == candidateOne)
                    overlap = IsOverlapDiscs(p, presentRadius, q, candidateRadius);
                else if (presentOne)
                    overlap = IsOverlapDiscPolygon(prototype.targetExtents, p, presentRadius, q,
                                                   anchor.transform()->position());
                else
                    overlap = IsOverlapDiscPolygon(present->targetExtents, q, candidateRadius, p,
                                                   present->transform()->position());
                if (overlap) return false;
            }
        }
    }
    return true;
}

TargetElement* MinigameTargetsSpawner::InstantiateTargetObject(const TargetTypeDefinition& definition,
                                                               TargetAnchor& anchor) {
    engine::GameObject* object = engine::Templates::Instantiate(definition.elementPrefab, transform());
    TargetElement* target = object ? object->GetComponent<TargetElement>() : nullptr;
    if (target == nullptr) {
        engine::Log::Error("MinigameTargetsSpawner: the template \"" + definition.elementPrefab +
                           "\" holds no target");
        if (object != nullptr) engine::Destroy(object);
        return nullptr;
    }
    // The pose comes first, so activation and Init find the target at its anchor.
    object->transform()->SetPosition(anchor.transform()->position());
    object->transform()->SetRotation(anchor.transform()->rotation());
    object->SetActive(true);
    target->Init(this, definition, &anchor);
    return target;
}

void MinigameTargetsSpawner::RegisterTargetDespawn(TargetElement* target) {
    if (target == nullptr) return;
    lastDestroyed = elapsedTime;
    // Drops the target at once, so it no longer counts towards limits or spacing during the delay
    // before destruction; dead references go with it.
    std::erase_if(activeTargetElements,
                  [target](const engine::Ref<TargetElement>& ref) { return !ref || ref.Get() == target; });
    engine::GameObject* object = target->gameObject();
    object->SetActive(false);
    StartRoutine(DestroyLater(object));
}

// The Ref is checked after the wait because the object may be destroyed before the delay ends.
engine::Routine MinigameTargetsSpawner::DestroyLater(engine::Ref<engine::GameObject> target) {
    co_await engine::WaitSeconds{DestroyDelaySeconds};
    if (engine::GameObject* object = target.Get()) engine::Destroy(object);
}
