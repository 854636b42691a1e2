#pragma once

#include <string>

#include "frame/spine/PersistentSingleton.h"
#include "online/models/DailyChallengeRecords.h"

// The templates of the daily challenges' list rows and rules contents, one of each per challenge type.
class DailyChallengesAssetsManager : public PersistentSingleton<DailyChallengesAssetsManager> {
public:
    using DailyChallengeType = DailyChallenges::DailyChallengeType;

    // Scene data: template names.
    std::string accuracyButton;
    std::string curveButton;
    std::string powerButton;
    std::string accuracyRules;
    std::string curveRules;
    std::string powerRules;

    // The template of the type (power for any other value); empty when none is set.
    const std::string& TryGetEventWidget(DailyChallengeType challengeType) const;
    const std::string& TryGetRule(DailyChallengeType challengeType) const;

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
};
