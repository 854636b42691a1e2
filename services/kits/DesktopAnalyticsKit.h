#pragma once

#include "services/kits/IAnalyticsKit.h"

// The mobile analytics service on a desktop: events go to the event log only.
class DesktopAnalyticsKit : public IAnalyticsKit {
public:
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
};
