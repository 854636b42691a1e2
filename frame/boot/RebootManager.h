#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

// Restarts the game without leaving the process when OnRebootGame is raised: the raise has reset every
// persistent manager; this then drops every listener, brings the curtain in, forfeits a running match,
// clears the scenes behind an empty one, destroys the core managers and loads the first scene again, which
// replays the start-up. A reboot runs once however often it is asked for.
//
// A component of the first scene; it survives scene loads until the reboot destroys it.
class RebootManager : public engine::Behaviour {
public:
    static constexpr const char* EmptyTransitionSceneName = "Empty-Transition";
    // The tag of the main camera, whose object stays on while the scenes are cleared.
    static constexpr const char* MainCameraTag = "MainCamera";
    static constexpr float ForfeitWaitSeconds = 0.25f;

    // A reboot is running; static, so it outlives the scene reload.
    static inline bool isReboot = false;

    // Scene data: the object of the first scene that holds the core managers.
    engine::Ref<engine::GameObject> coreManagersContainer;

    // The listener on OnRebootGame.
    void RebootGame();
    // A match is running: the match scene's Initialiser holds a model whose match is not finished.
    static bool IsIngame();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RebootGameAsync();
    engine::Routine RebootSequence();
    engine::Routine ClearActiveScenes();
    engine::Routine DeactivateScene(engine::Scene scene, engine::Ref<engine::GameObject> mainCam);
};
