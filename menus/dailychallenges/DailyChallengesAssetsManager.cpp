/*
 * Picks a template name by type, testing for accuracy and curve and leaving the rest to power. The
 * results refer to the manager's own strings, so they must not outlive it.
 */
#include "menus/dailychallenges/DailyChallengesAssetsManager.h"

const std::string& DailyChallengesAssetsManager::TryGetEventWidget(DailyChallengeType challengeType) const {
    if (challengeType == DailyChallengeType::Accuracy) return accuracyButton;
    if (challengeType == DailyChallengeType::Curve) return curveButton;
    return powerButton;
}

const std::string& DailyChallengesAssetsManager::TryGetRule(DailyChallengeType challengeType) const {
    if (challengeType == DailyChallengeType::Accuracy) return accuracyRules;
    if (challengeType == DailyChallengeType::Curve) return curveRules;
    return powerRules;
}
