#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "frame/spine/SceneSingleton.h"

class KickEventData;

// Stand-in until the match cameras land (virtual cameras, dollies, the keeper's view): at each turn it puts
// the main camera behind the ball, facing the goal, and keeps which side's view the turn asked for. A soft
// reboot keeps its object on while it clears the scene, so the curtain stays visible.
class CameraController : public SceneSingleton<CameraController> {
public:
    // Scene data.
    engine::Ref<engine::Camera> mainCamera;
    float distanceBehindBall = 6.0f;  // metres back from the ball, away from the goal
    float height = 2.0f;
    float lookAtHeight = 1.0f;  // the point on the goal line the camera faces

    // The opponent kicks: the view is the local keeper's side (only kept by this stand-in).
    void SetOpponentPerspective(bool opponent) { isOpponentPerspective = opponent; }
    bool IsOpponentPerspective() const { return isOpponentPerspective; }
    // Places the camera for a turn whose spot has been chosen.
    void PlaceBehindBall(const KickEventData& kick);

    bool isOpponentPerspective = false;

protected:
    void OnAwake() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPositionSelected(std::shared_ptr<KickEventData> kick);
};
