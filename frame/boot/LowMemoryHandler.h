#pragma once

#include "engine/platform/Device.h"
#include "frame/spine/PersistentSingleton.h"

// Frees what nothing holds any more when the system warns of low memory.
class LowMemoryHandler : public PersistentSingleton<LowMemoryHandler> {
public:
    void OnLowMemory();

protected:
    // Listens from its start for as long as it lives; the token drops the listener with the handler.
    void OnAwake() override;
    void ResetInstance() override {}

private:
    engine::Device::ListenerToken lowMemoryListener_;
};
