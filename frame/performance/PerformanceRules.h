#pragma once

#include <string>
#include <vector>

#include "frame/performance/PerformanceOptionsEnum.h"

// Graphics devices whose name matches one of the patterns get this quality level on a first start.
struct GpuRule {
    std::vector<std::string> gpus;
    PerformanceOptionsEnum profileType = PerformanceOptionsEnum::BestQuality;
};

// The records below are kept as data only: the level is chosen from the graphics device name alone and
// nothing reads them yet.
struct ChipsetIdentifier {
    std::string name;
    std::string version;
};

struct ChipsetRule {
    std::string manufacturer;
    std::vector<ChipsetIdentifier> chipsets;
    PerformanceOptionsEnum profileType = PerformanceOptionsEnum::BestQuality;
};

struct GameProfileRule {
    PerformanceOptionsEnum profileType = PerformanceOptionsEnum::BestQuality;
    std::vector<std::string> generations_GPU;
};

struct GameProfileOverrideRule {
    PerformanceOptionsEnum profileType = PerformanceOptionsEnum::BestQuality;
    std::string deviceNameOverride;
};

struct DeviceRule {
    PerformanceOptionsEnum profileType = PerformanceOptionsEnum::BestQuality;
    std::string device;
};
