#include "services/SnsManager.h"

void SnsManager::OnAwake() {
    StartRoutine(Initialize());
}

engine::Routine SnsManager::Initialize() {
    co_await engine::NextFrame{};
    isInitialized_ = true;
}
