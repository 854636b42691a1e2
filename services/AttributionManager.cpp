// Stand-in until the later subsystem lands; it replaces this file with the real implementation.
#include "services/AttributionManager.h"

#include "engine/core/Log.h"

void AttributionManager::OnAwake() {
    if (!CheckedConversionData) OnConversionDataFail("no attribution service on this platform");
}

void AttributionManager::OnConversionDataFail(const std::string& error) {
    engine::Log::Info("Attribution: no conversion data (" + error + ")");
    CheckedConversionData = true;
}
