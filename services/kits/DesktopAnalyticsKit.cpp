#include "services/kits/DesktopAnalyticsKit.h"

#include <nlohmann/json.hpp>

#include "services/kits/KitEventLog.h"

void DesktopAnalyticsKit::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    KitEventLog::Record("analytics", "LogEvent", {{"name", name}, {"parameters", values}});
}
