#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "minigames/TargetTypeDefinition.h"

class KickEventData;
class MinigameTargetsLevel;
class TargetElement;
struct ShotResultData;

// Keeps each kind of target of the targets level topped up to its caps: new targets on random anchors whose
// paths keep clear of the targets present, never while a shot is in flight, and a hit target taken out of
// play when its hit animation ends. Anchor draws come from the minigame's seeded source.
class MinigameTargetsSpawner : public engine::Behaviour {
public:
    engine::Ref<MinigameTargetsLevel> level;

    std::map<TargetType, TargetAnchorSet> anchorSetsByType;
    std::map<TargetType, TargetTypeDefinition> definitionsByType;
    std::vector<engine::Ref<TargetElement>> activeTargetElements;
    bool blockedDuringShot = false;
    float elapsedTime = 0.0f;
    float lastDestroyed = -99999.0f;

    // Up to this many anchors are tried for one new target per frame.
    static constexpr int MaxSpawnTries = 50;
    // A removed target's object lives this long hidden (scaled seconds).
    static constexpr float DestroyDelaySeconds = 1.0f;

    // Fills the maps from the level; false (logged) when a type comes twice.
    bool PopulateDictionaries();
    bool IsTargetFarEnough(const TargetAnchor& anchor, const TargetElement& prototype) const;
    static bool IsOverlapDiscs(engine::Vector3 c1, float r1, engine::Vector3 c2, float r2);
    static bool IsOverlapDiscPolygon(const std::vector<engine::Ref<engine::Transform>>& points,
                                     engine::Vector3 c1, float r1, engine::Vector3 c2,
                                     engine::Vector3 reference);
    TargetElement* InstantiateTargetObject(const TargetTypeDefinition& definition, TargetAnchor& anchor);
    void RegisterTargetDespawn(TargetElement* target);
    // The live targets of a type.
    int CountOfType(TargetType type) const;
    // The unplaced copy of a kind's template the spacing test reads its extents from.
    TargetElement* Prototype(TargetType type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SpawnRandomElementsOfType(TargetTypeDefinition definition, int framesToWait);
    engine::Routine DestroyLater(engine::Ref<engine::GameObject> target);
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kick);
    void OnShotResult(const ShotResultData& shot);
    void OnPositionSelected(std::shared_ptr<KickEventData> kick);
    engine::RandomSource& Anchors();

    std::map<TargetType, engine::Ref<TargetElement>> prototypes_;
    engine::Ref<engine::Transform> prototypeHolder_;
    engine::RandomSource fallbackAnchors_{0u};
};
