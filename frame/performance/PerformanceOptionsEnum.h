#pragma once

#include <optional>
#include <string_view>

// The three quality levels. The values are what the preference "performance_option" stores; the options
// screen lists them as low, medium and high. GamePerformanceOptionsManager names this type as its own.
enum class PerformanceOptionsEnum : int { BestPerformance = 10, Balanced = 20, BestQuality = 30 };

// nullopt for any number that is not one of the three levels.
inline std::optional<PerformanceOptionsEnum> PerformanceOptionFromValue(int value) {
    switch (value) {
        case 10:
            return PerformanceOptionsEnum::BestPerformance;
        case 20:
            return PerformanceOptionsEnum::Balanced;
        case 30:
            return PerformanceOptionsEnum::BestQuality;
        default:
            return std::nullopt;
    }
}

inline std::optional<PerformanceOptionsEnum> ParsePerformanceOption(std::string_view name) {
    if (name == "BestPerformance") return PerformanceOptionsEnum::BestPerformance;
    if (name == "Balanced") return PerformanceOptionsEnum::Balanced;
    if (name == "BestQuality") return PerformanceOptionsEnum::BestQuality;
    return std::nullopt;
}
