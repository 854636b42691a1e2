#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "minigames/TargetTypeDefinition.h"

class MinigameTargetsSpawner;

// A target of the targets minigame: it shows its points, draws its anchor's closed path as dots and links
// that fade in, goes round that path, and when hit flashes, fades and grows to three times its size before
// it hands itself back to its spawner.
class TargetElement : public engine::Behaviour {
public:
    // Scene data (the template's).
    engine::Ref<engine::Transform> movementRoot;
    std::vector<engine::Ref<engine::Transform>> targetExtents;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    engine::Ref<engine::Transform> scaleElement;
    engine::Ref<engine::Label> pointText;
    float startAnimationDurationInSeconds = 0.3f;
    float endAnimationDurationInSeconds = 0.3f;
    engine::Ref<engine::Transform> trajectoryContainer;
    std::string trajectoryPointPrefab;  // templates of a path dot and a path link
    std::string trajectoryLinkPrefab;
    float lengthFactor = 15.7f;

    // Set by Init.
    TargetTypeDefinition definition;
    engine::Ref<MinigameTargetsSpawner> spawner;
    engine::Ref<TargetAnchor> anchor;
    float movementSpeed = 0.0f;
    int currentMovementIndex = 0;
    int nextMovementIndex = 0;
    engine::RoutineHandle movementCoroutine;
    std::array<std::string, 2> commonNames{"_Color", "_BaseColor"};
    std::vector<engine::Ref<engine::SpriteRenderer>> trajectoryPointVisuals;
    std::vector<engine::Ref<engine::SpriteRenderer>> trajectoryLinkVisuals;

    void Init(MinigameTargetsSpawner* owner, const TargetTypeDefinition& kind, TargetAnchor* spawnAnchor);
    void RegisterHit();
    void ChangeColor(float alpha);
    void DrawTrajectory();
    // The anchor's path, or the target's own position without an anchor.
    std::vector<engine::Vector3> GetTrajectory() const;
    // Where the target's centre is now.
    engine::Vector3 Centre() const;
    // The length of an extent point's position relative to its parent (the target's radius there).
    static float ExtentRadius(const engine::Ref<engine::Transform>& extent);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Routine MoveRound();
    engine::Routine FadeInTrajectory();
    engine::Routine FadeOnHit();
    engine::Routine ScaleOnHit();
    engine::Routine FadeTrajectoryOnHit();
    void SetPathAlpha(std::size_t index, float dotAlpha, float linkAlpha);

    bool hit_ = false;
};
