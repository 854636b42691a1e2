#pragma once

#include <optional>
#include <string>

#include "match/ball/BallGearModels.h"

// Stands in for the gear catalogue until the gear models come: the starter ball alone, a primitive white
// sphere. Its template is registered on first use.
class StandInBallGearModels : public BallGearModels {
public:
    static constexpr const char* StarterBallTemplate = "BallModel_Primitive";

    StandInBallGearModels();

    std::optional<std::string> GearPreview(const std::string& gearId) const override;
    engine::Task<std::optional<std::string>> LoadModelTemplate(const std::string& reference) override;

    // The primitive ball model, as a template; registering it again changes nothing.
    static void RegisterTemplate();
};
