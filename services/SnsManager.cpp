// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "services/SnsManager.h"

void SnsManager::OnAwake() {
    ISnsSignIn::SetInstance(this);
    StartRoutine(Initialize());
}

engine::Routine SnsManager::Initialize() {
    co_await engine::NextFrame{};
    isInitialized_ = true;
}
