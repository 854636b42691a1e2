#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The mobile analytics service's client kit: events with typed parameters.
class IAnalyticsKit {
public:
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t, double> value;
    };

    virtual ~IAnalyticsKit() = default;

    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};
