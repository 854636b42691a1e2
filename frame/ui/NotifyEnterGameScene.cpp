/*
 * Uses a coroutine to raise the scene event one frame after being enabled.
 */
#include "frame/ui/NotifyEnterGameScene.h"

#include "frame/spine/GlobalCallbacks.h"

void NotifyEnterGameScene::OnEnable() {
    StartRoutine(NotifyNextFrame());
}

engine::Routine NotifyEnterGameScene::NotifyNextFrame() {
    co_await engine::NextFrame{};
    GlobalCallbacks::OnEnterGameScene.NotifyAction();
}
