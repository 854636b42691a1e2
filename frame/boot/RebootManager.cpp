/*
 * Carries out the soft reboot as a chain of routines: RebootGame starts RebootGameAsync, which
 * empties the listener lists and brings in the curtain, whose callback starts RebootSequence. That
 * one ends a running match, has ClearActiveScenes empty the engine of scenes, destroys the
 * managers and loads scene 0. The static isReboot flag spans the whole chain: RebootGame sets it,
 * and the Awake of the rebuilt manager clears it.
 */
#include "frame/boot/RebootManager.h"

#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "frame/boot/GameFlowLinks.h"
#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"

void RebootManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (isReboot) {
        // The first scene rebuilt by a reboot: the curtain brought in before it can go.
        if (PopupFactory* factory = PopupFactory::instance()) factory->HideSceneTransition();
        isReboot = false;
    }
    GlobalCallbacks::OnRebootGame.Register<&RebootManager::RebootGame>(this);
}

void RebootManager::OnDestroy() {
    GlobalCallbacks::OnRebootGame.Unregister<&RebootManager::RebootGame>(this);
}

bool RebootManager::IsIngame() {
    return GameFlowLinks::Current().IsIngame();
}

void RebootManager::RebootGame() {
    // Further requests are dropped until the rebuilt manager's Awake clears the flag.
    if (isReboot) return;
    isReboot = true;
    StartRoutine(RebootGameAsync());
}

engine::Routine RebootManager::RebootGameAsync() {
    // Lets the raise of OnRebootGame that led here finish before the listener lists are emptied.
    co_await engine::NextFrame{};
    GlobalCallbacks::UnregisterAll();
    PopupFactory* factory = PopupFactory::instance();
    if (factory == nullptr) {
        StartRoutine(RebootSequence());
        co_return;
    }
    // Must follow UnregisterAll, which would drop these listeners again.
    factory->RegisterSceneTransitionListeners();
    // The curtain calls back later, when this manager may be gone; the Ref lets the callback check
    // first.
    const engine::Ref<RebootManager> self(this);
    factory->ShowSceneTransition(
        [self] {
            if (RebootManager* manager = self.Get()) manager->StartRoutine(manager->RebootSequence());
        },
        false);
}

engine::Routine RebootManager::RebootSequence() {
    if (IsIngame()) {
        engine::Time::SetTimeScale(0.0f);
        GameFlowLinks::Current().ForfeitMatch();
        // Waits in real time because the time scale is 0 here; a wait in game time would not end.
        co_await engine::WaitRealtime{ForfeitWaitSeconds};
        engine::Time::SetTimeScale(1.0f);
    }
    engine::Routine clearing = ClearActiveScenes();
    co_await std::move(clearing);
    co_await engine::NextFrame{};
    if (engine::GameObject* container = coreManagersContainer.Get()) engine::Destroy(container);
    // This routine runs on the object destroyed here, so the load of scene 0 follows in the same
    // step, with no await in between.
    engine::Destroy(gameObject());
    engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
}

engine::Routine RebootManager::ClearActiveScenes() {
    co_await engine::NextFrame{};
    // Held preloads that never activated are scenes of the engine too; they go with the others, or they would
    // linger under their names after the reboot.
    std::vector<engine::Scene> loaded;
    // The list is taken before the empty scene is created, so that scene is not in it and survives
    // the unloading below.
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        loaded.push_back(engine::SceneManager::GetSceneAt(i));
    const engine::Scene empty = engine::SceneManager::CreateScene(EmptyTransitionSceneName);
    engine::SceneManager::SetActiveScene(empty);
    co_await engine::NextFrame{};

    const engine::Ref<engine::GameObject> mainCam(engine::GameObject::FindWithTag(MainCameraTag));
    for (const engine::Scene& scene : loaded) {
        engine::Routine deactivating = DeactivateScene(scene, mainCam);
        co_await std::move(deactivating);
    }
    co_await engine::NextFrame{};

    for (const engine::Scene& scene : loaded) {
        // Frames have passed since the list was taken, and a scene may have gone in the meantime.
        if (!scene.IsValid()) continue;
        const engine::AsyncOperationPtr unload = engine::SceneManager::UnloadSceneAsync(scene);
        while (unload && !unload->isDone()) co_await engine::NextFrame{};
    }
    // "Empty-Transition" stays until the first scene is loaded in single mode.
}

engine::Routine RebootManager::DeactivateScene(engine::Scene scene, engine::Ref<engine::GameObject> mainCam) {
    if (scene.isLoaded()) {
        const engine::GameObject* camera = mainCam.Get();
        const engine::GameObject* cameraRig = GameFlowLinks::Current().CameraControllerObject();
        for (engine::GameObject* root : scene.GetRootGameObjects()) {
            // The cameras stay on, so the curtain remains visible while the scene goes.
            if (camera != nullptr && (root == camera || root == cameraRig)) continue;
            SceneObjectExtensions::SetActiveFast(root, false);
        }
    }
    // Awaited for unloaded scenes too, so clearing three scenes spreads their deactivation over at
    // least three frames.
    co_await engine::NextFrame{};
}
