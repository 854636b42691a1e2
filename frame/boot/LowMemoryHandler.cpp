#include "frame/boot/LowMemoryHandler.h"

#include "engine/core/Log.h"

void LowMemoryHandler::OnAwake() {
    lowMemoryListener_ = engine::Device::AddLowMemoryListener([this] { OnLowMemory(); });
}

void LowMemoryHandler::OnLowMemory() {
    // Content bundles are already dropped as soon as no loaded asset holds them, and the engine keeps no
    // other cache of unreferenced assets to empty; the warning is recorded so it shows next to what follows.
    engine::Log::Warning("Low memory warning received");
}
